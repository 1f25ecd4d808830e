/*
 * Builds specs in memory from a simulated redox cell, a Gaussian peak or a constant, then copies a
 * spec into a CDataFile and saves it. The two voltammogram builders reset one cell to the starting
 * potential and sweep it through the points in order. Fields a builder leaves alone keep
 * SFileSpec's defaults, and nothing is saved until WriteDataFile.
 */
#include "support/CvFiles.h"

#include "cells/CellRedox.h"
#include "datafile/CDataFile.h"

#include <algorithm>
#include <cmath>

namespace vnk::test {

SFileSpec FlatIt(float value, int points, int minute)
{
    SFileSpec s;
    s.technique = 4;
    s.interval = 0.1f;
    for (int j = 0; j < points; ++j) {
        s.x.push_back(0.1f * float(j));
        s.y.push_back(value);
    }
    s.when[4] = minute;
    return s;
}

SFileSpec CoupleCv(double scanRate, int segments)
{
    SFileSpec s;
    s.technique = 0;
    s.initE = -0.1f, s.lowE = -0.1f, s.highE = 0.5f, s.initPN = 1;
    s.interval = 0.001f;
    s.scanRate = float(scanRate);
    s.segments = float(segments);
    RedoxOptions o;
    o.cdl = 0;
    CellRedox cell(o);
    cell.Reset(-0.1);
    const int up = 600;
    const int n = segments > 1 ? 2 * up : up;
    for (int k = 0; k < n; ++k) {
        // Turns at k = 600 (0.5 V). Two segments end at k = 1199, -0.099 V, one point short of the
        // start; a single one ends at 0.499 V.
        const double e = -0.1 + 0.001 * (k < up ? k : 2 * up - k);
        const double i = cell.SweepTo(e, 0.001 / scanRate);
        s.x.push_back(float(e));
        s.y.push_back(float(-i));
    }
    return s;
}

SFileSpec RestCv(double scanRate)
{
    SFileSpec s;
    s.technique = 0;
    s.initE = 0, s.lowE = -0.5f, s.highE = 0.5f, s.initPN = 0;
    s.interval = 0.001f;
    s.scanRate = float(scanRate);
    s.segments = 2;
    RedoxOptions o;
    o.cdl = 0;
    CellRedox cell(o);
    cell.Reset(0);
    for (int k = 0; k <= 1500; ++k) {
        // Both ends are included, so there are 1501 points: k = 500 is -0.5 V and k = 1500 is 0.5
        // V.
        const double e = k <= 500 ? 0.0 - 0.001 * k : -0.5 + 0.001 * (k - 500);
        const double i = cell.SweepTo(e, 0.001 / scanRate);
        s.x.push_back(float(e));
        s.y.push_back(float(-i));
    }
    return s;
}

SFileSpec SquareWaveScan(float initE, float finalE, float initPN, double e0)
{
    SFileSpec s;
    s.technique = 8;
    s.initE = initE, s.finalE = finalE, s.incrE = 0.004f, s.initPN = initPN;
    s.highE = std::max(initE, finalE), s.lowE = std::min(initE, finalE);
    s.interval = 0.004f;
    s.curves = 3;
    const double sign = finalE > initE ? 1 : -1;
    // Rounded because float potentials seldom divide exactly by 0.004: 0 to 0.4 V gives 100 steps,
    // the first point lying one step past initE.
    const int n = int(std::lround(std::fabs(double(finalE) - initE) / 0.004));
    std::vector<float> first, second;
    for (int i = 0; i < n; ++i) {
        const double e = initE + sign * 0.004 * (i + 1);
        const double g = std::exp(-std::pow((e - e0) / 0.03, 2));
        s.x.push_back(float(e));
        first.push_back(float(sign * 1e-6 * g));
        second.push_back(float(-sign * 2e-6 * g));
        s.y.push_back(first.back() - second.back());
    }
    // y now holds 3n values against n in x, which is what curves = 3 tells the writer.
    s.y.insert(s.y.end(), first.begin(), first.end());
    s.y.insert(s.y.end(), second.begin(), second.end());
    return s;
}

bool WriteDataFile(const std::string& path, const SFileSpec& spec)
{
    const int curves = std::max(1, spec.curves);
    // The shorter of x and one curve of y sets the point count: 100 x and 300 y in 3 curves give
    // 100.
    const int n = int(std::min(spec.x.size(), spec.y.size() / size_t(curves)));
    // An empty spec still gets room for one value.
    CDataFile f(std::max(1, n * curves));
    f.m_nFileId = kDataFileId;
    f.m_bShowMessages = false;
    f.m_bReading = 0;
    f.m_nTechnique = spec.technique;
    f.m_nPoints = n;
    f.m_bXStored = 1;
    f.m_fInitE = spec.initE, f.m_fHighE = spec.highE, f.m_fLowE = spec.lowE;
    f.m_fFinalE = spec.finalE, f.m_fIncrE = spec.incrE;
    f.m_fInitPN = spec.initPN;
    f.m_fSampleInterval = spec.interval;
    f.m_fScanRate = spec.scanRate;
    f.m_fSegments = spec.segments;
    f.m_fRdeRate = spec.rdeRate;
    f.m_nPlotMode = spec.peakShape;
    f.m_nSegmentParam2 = spec.firstSegment;
    f.m_nYear = spec.when[0], f.m_nMonth = spec.when[1], f.m_nDay = spec.when[2];
    f.m_nHour = spec.when[3], f.m_nMinute = spec.when[4], f.m_nSecond = spec.when[5];
    std::copy_n(spec.x.begin(), n, f.m_pfX);
    std::copy_n(spec.y.begin(), size_t(n) * size_t(curves), f.m_pfY);
    return f.OpenForWriteAndSave(path) == 1;
}

} // namespace vnk::test
