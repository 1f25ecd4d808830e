/*
 * Builds the caption texts for the 3D plots from the document's fields. Both comments start with
 * the date line and the technique and file lines, then append one "name = value" line per
 * parameter. Every appended line brings its own leading line break, so optional lines can be left
 * out without leaving gaps.
 */
#include "document/Doc3DCaptions.h"

#include "document/CRoDoc.h"

#include <algorithm>
#include <cstdio>

namespace plot3d {
namespace {
std::string G(double v)
{
    char buf[32];
    // %g keeps six significant digits, so a float 0.1 widened to double prints as 0.1 and not
    // 0.100000001.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The technique and file lines: while Print Multiple Files runs, the data set's technique and
// the printed file; otherwise the setup set's technique and the data title.
std::string TechAndFile(const CRoDoc& d)
{
    const bool printing = d.m_bPrintingFiles != 0;
    return "\nTech: " + (printing ? d.m_strDataTechName : d.m_strTechName) +
           "\nFile: " + (printing ? d.m_strPrintFileName : d.m_strDataTitle);
}
} // namespace

std::string DateLine(const int32_t t[6])
{
    static const char* const kMonths[] = {"Jan.", "Feb.", "Mar.",  "Apr.", "May",  "June",
                                          "July", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
    // Data that carry no date (files of older versions may not) get an empty date line.
    if (std::all_of(t, t + 6, [](int32_t v) { return v == 0; })) return {};
    // Months count from 1, so 5 picks kMonths[4]; a value outside 1 to 12 prints "month?" and
    // never indexes the table.
    const char* month = t[1] >= 1 && t[1] <= 12 ? kMonths[t[1] - 1] : "month?";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d, %d   %2.2d:%2.2d:%2.2d", month, int(t[2]), int(t[0]),
                  int(t[3]), int(t[4]), int(t[5]));
    return buf;
}

std::string TitleText(const CRoDoc& d) { return d.m_strHeader; }

std::string ImageComment(const CRoDoc& d)
{
    // With no date the text begins with the line break before "Tech:". The extra one at the end
    // leaves a blank line above the parameters.
    std::string s = DateLine(d.m_anDataDateTime) + TechAndFile(d) + "\n";
    s += "\nProbe E (V) = " + G(d.m_fDataProbeE);
    if (d.m_bDataI2On) s += "\nSubt. E (V) = " + G(d.m_fDataSubstrateE);
    s += d.m_bAutoSens ? std::string("\nAuto Sens")
                       : "\nSensitivity (A/V) = " + G(d.m_fDataSensitivity);
    s += "\nX Distance (um) = " + G(d.m_fDataXDist);
    s += "\nY Distance (um) = " + G(d.m_fDataYDist);
    s += "\nIncr. Dist. (um) = " + G(d.m_fDataIncrDist);
    s += "\nIncr. Time (s) = " + G(d.m_fDataIncrTime);
    s += std::string("\nLong Move = ") + (d.m_bXLongDirection == 0 ? "X" : "Y");
    s += "\nMax Incr (um) = " + G(d.m_fDataMaxIncr);
    s += "\nQuiet Time (s) = " + G(d.m_fDataQuietTime);
    if (d.m_nProbeMode == 3) {
        s += "\nFrequency (Hz) = " + G(d.m_fDataFrequency);
        s += "\nAmplitude (V) = " + G(d.m_fDataAmplitude);
    }
    return s;
}

std::string ZplotComment(const CRoDoc& d)
{
    std::string s = DateLine(d.m_anDataDateTime) + TechAndFile(d);
    s += "\nInit E (V) = " + G(d.m_fDataInitE);
    s += "\nHigh Freq (Hz) = " + G(d.m_fDataHighFreq);
    s += "\nLow Freq (Hz) = " + G(d.m_fDataLowFreq);
    // Modes 0 to 2 name the method directly; with any other value the FT flag decides.
    switch (d.m_nDataImpMode) {
    case 0: s += "\nImp FT"; break;
    case 1: s += "\nImp SF"; break;
    case 2: s += "\nImp GS"; break;
    default: s += d.m_bDataImpFT ? "\nImp FT" : "\nImp SF"; break;
    }
    s += "\nAmplitude (V) = " + G(d.m_fDataAmplitude);
    // A rate below 10 rpm is left out even when rotation was on.
    if (d.m_bDataRdeDuringRun && d.m_fDataRdeRate >= 10)
        s += "\nRDE Rate (rpm) = " + G(d.m_fDataRdeRate);
    s += "\nQuiet Time (s) = " + G(d.m_fDataQuietTime);
    const double lo = d.m_fDataLowFreq, hi = d.m_fDataHighFreq;
    // The cycles of each frequency band the scan reaches, 1-10 Hz downwards.
    const struct {
        const char* label;
        double upper, lower;
    } kBands[] = {{"\nCycles (.1-1Hz) = ", 1, 0.1},
                  {"\nCycles (.01-.1Hz) = ", 0.1, 0.01},
                  {"\nCycles (.001-.01Hz) = ", 0.01, 0.001}};
    // Band k prints cycle element k + 1. A scan from 1000 down to 0.05 Hz passes for k = 0 and 1,
    // printing elements 1 and 2, while k = 2 fails because 0.05 is not below 0.01. A scan that
    // stops at 1 Hz gets no cycle line.
    for (int k = 0; k < 3; ++k)
        if (lo < kBands[k].upper && hi > kBands[k].lower)
            s += kBands[k].label + G(d.m_afDataCycles2[k + 1]);
    if (lo < 0.001) s += "\nCycles (.0001-.001Hz) = " + G(d.m_afDataCycles2[4]);
    return s;
}
} // namespace plot3d
