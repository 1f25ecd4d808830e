/*
 * Turns the state of the plot cursor into one line of text. ReadoutText first settles the cases
 * that need their own value order or extra values: generic plots, images, and the rows that show Y
 * before X. Whatever remains goes to XYFormat, which picks a format for the pair x, y from
 * technique, mode and the data flags. FillReadout then puts the numbers in. A null format ends as
 * an empty string, so a combination without a row shows nothing.
 */
#include "view/ReadoutText.h"

#include "technique/TechniqueId.h"
#include "view/NumberText.h"

#include <cstdio>
#include <cstring>

// Walks the format once, copying plain characters and handling one conversion at a time, so each
// snprintf call gets exactly one double. Because of this a format may mix "%s" with numeric
// conversions although the values are all doubles; "%s" never reaches snprintf.
std::string FillReadout(const char* format, std::initializer_list<double> values)
{
    std::string out;
    const double* v = values.begin();
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        // The test of *q must come first: strchr also finds the terminating zero, so without it
        // the scan would run past the end of the format.
        const char* q = p + 1;
        while (*q && !std::strchr("sfeg", *q)) ++q;
        // A '%' with no conversion letter after it ends the text here; what was filled so far is
        // still returned.
        if (!*q) break;
        // A format with more conversions than values shows 0 for the surplus ones, and surplus
        // values are ignored.
        const double value = v != values.end() ? *v++ : 0.0;
        char buf[64];
        if (*q == 's') {
            FormatExponentText(float(value), 3, 5, buf, sizeof buf);
        } else {
            // The spec runs from '%' through the conversion letter: for "%.4fV" it is "%.4f", and
            // the V is copied as plain text in the next round.
            const std::string spec(p, size_t(q - p + 1));
            std::snprintf(buf, sizeof buf, spec.c_str(), value);
        }
        out += buf;
        p = q + 1;
    }
    return out;
}

namespace {

const char* const kDefault = "E=%.4fV  i=%sA  ";
const char* const kAux = "E=%.4fV  V=%.4fV  ";

// Null for any other selection lets the caller decide between another format and no text.
const char* QcmSweep(int select)
{
    switch (select) {
    case 2: return "E=%.4fV  dF=%.2fHz  ";
    case 3: return "E=%.4fV  dM=%.3eg  ";
    case 8: return "E=%.4fV  dR=%.1f Ohm  ";
    default: return nullptr;
    }
}

// The format for the X, Y pair; nullptr for the image rows and for no row.
const char* XYFormat(const ReadoutInput& in)
{
    const int m = in.mode;
    // clang-format off
    switch (in.technique) {
    case 0: {
        // A second curve overrides both flags and reads as plain potential and current.
        if (in.secondCurve || (!in.auxRecording && !in.qcmData)) return kDefault;
        const char* f = in.auxRecording ? kAux : nullptr;
        // With both flags set the QCM row wins here, provided the selection has one: selection 2
        // gives dF, while selection 5 leaves the auxiliary row, or no text if nothing was recorded
        // there.
        if (in.qcmData && QcmSweep(in.dataSelect)) f = QcmSweep(in.dataSelect);
        return f;
    }
    case 1:
        if (in.secondCurve) return kDefault;
        // The order is the reverse of technique 0: the auxiliary row is taken before the QCM
        // selection is looked at.
        if (in.auxRecording) return kAux;
        if (in.qcmData) return QcmSweep(in.dataSelect);
        return in.dataSelect == 3 ? "E=%.4fV  P=%.4eW  " : kDefault;
    case 3: {
        static const char* const t[] = {"E=%.4fV  log(i/A)=%.4f  ", nullptr, "E=%.4fV  i=%sA  "};
        return m >= 0 && m <= 2 ? t[m] : nullptr;
    }
    case 4:
        if (m == 0) return "t=%ss  i=%sA  ";
        if (m == 1) return "x=%s  i=%sA  ";
        if (m == 2) {
            // Frequency data take precedence over the auxiliary voltage; with neither flag the
            // mode has no text.
            const char* f = in.auxRecording ? "t=%.2fs  V=%.4fV  " : nullptr;
            return in.qcmData ? "t=%.2fs  dF=%.2fHz  " : f;
        }
        if (m == 3) return in.qcmData ? "t=%.2fs  dM=%.3eg  " : nullptr;
        if (m == 6) return "t=%.2fs  dR=%.1f Ohm  ";
        return nullptr;
    case 5:
        return m == 0 ? "t=%ss  Q=%sC  " : m == 1 ? "x=%s  Q=%sC  " : nullptr;
    case 9: {
        static const char* const t[] = {"E=%.4fV  i=%sA  ", "E=%.4fV  i=%sA  ",
                                        "E=%.4fV  Phase=%.1f Degree  ", "E=%.4fV  Cap=%sF  ",
                                        "E=%.4fV  R=%sOhm  "};
        return m >= 0 && m <= 4 ? t[m] : nullptr;
    }
    case 11:
    case 38:
        // Below 1 s a fixed three-decimal time would lose its digits: 0.00012 would read 0.000,
        // but reads 1.20000e-04 in this form.
        if (m == 0) return in.x < 1 ? "t=%.5es  i=%sA  " : "t=%.3fs  i=%sA  ";
        if (m == 1) return in.auxRecording ? "t=%.2fs  V=%.4fV  " : "t=%.2fs  Q=%.3eC  ";
        if (m == 2) return in.qcmData ? "t=%.2fs  dF=%.2fHz  " : nullptr;
        if (m == 3) return in.qcmData ? "t=%.2fs  dM=%.3eg  " : nullptr;
        if (m == 8) return "t=%.2fs  dR=%.1f Ohm  ";
        return nullptr;
    case 12: {
        static const char* const t[] = {"t=%.2fs  Q=%sC  ", "t=%.2fs  i=%sA  ",
                                        "t=%.2fs  log i/A=%.4f  "};
        return m >= 0 && m <= 2 ? t[m] : nullptr;
    }
    case 14:
        return "x=%s  y=%s  ";
    case 15:
        // The modes tested here count only with the setup flag on; any other case falls through to
        // the time and potential row, whatever the mode.
        if (in.qcmDataSetup) {
            if (m == 5) return "t=%.2fs  dF=%.2fHz  ";
            if (m == 6) return "t=%.2fs  dM=%.3eg  ";
            if (m == 9) return "t=%.2fs  dR=%.1f Ohm  ";
        }
        return "t=%ss  E=%.4fV  ";
    case 16:
    case 26:
        switch (m) {
        case 0: return "t=%ss  E=%.4fV  ";
        case 1: return nullptr; // Y first
        case 2: return "E=%.4fV  dt/dE=%s  ";
        case 3: return "t=%.2fs  dF=%.2fHz  ";
        case 4: return "t=%.2fs  dM=%.3eg  ";
        case 7: return in.qcmDataSetup ? "t=%.2fs  dR=%.1f Ohm  " : nullptr;
        default: return nullptr;
        }
    case 17: return "t=%.0fs  y=%s  ";
    case 18:
    case 20:
    case 33: return "t=%.2fs  i=%sA  ";
    case 19: return in.incrE == 0 ? "t=%.2fs  i=%sA  " : kDefault;
    case 21:
    case 32:
    case 43: return "t=%ss  E=%.4fV  ";
    case 24: return "d=%.4fum  i=%sA  ";
    case 25:
        switch (in.probeMode) {
        case 0: return "dist=%.4fum  i=%sA  ";
        case 1: return "dist=%.4fum  E=%sV  ";
        case 2: return "dist=%.4fum  H=%sum  ";
        case 3: return "dist=%.4fum  y=%s  ";
        case 4:
            return m == 0 ? "dist=%.4fum  Height=%sum  " : m == 1 ? "dist=%.4fum  i=%sA  " : nullptr;
        default: return nullptr;
        }
    case 27:
        if (m < 0 || m > 14) return nullptr;
        // Even modes run over potential and odd ones over time, except 14, which is even but
        // belongs with the time rows. Mode 4 gives E and mode 5 gives t.
        if (m % 2 == 0 && m != 14)
            return in.plotType2 == 1 ? "E=%.4fV  V=%sV  " : "E=%.4fV  i=%sA  ";
        return in.plotType2 == 1 ? "t=%ss  V=%sV  " : "t=%ss  i=%sA  ";
    case 28: return "E=%.4fV  y=%s  ";
    case 30: {
        static const char* const t[] = {"t=%.2fs  dF=%.2fHz  ", "t=%.2fs  dM=%.3eg  ",
                                        "t=%.2fs  dR=%.1f Ohm  "};
        return m >= 0 && m <= 2 ? t[m] : nullptr;
    }
    case 37: {
        const char* i0 = "t=%.2fs  i=%sA  ";
        const char* e0 = "t=%.2fs  E=%sV  ";
        const char* li = "log Freq=%.2f  Log i=%s  ";
        const char* le = "log Freq=%.2f  Log E=%s  ";
        // Noise mode 2 holds both signals, so its mode numbers differ: the current spectrum is
        // mode 1 in noise mode 0 but mode 3 there.
        if (in.noiseMode == 0) return m == 0 ? i0 : m == 1 ? li : nullptr;
        if (in.noiseMode == 1) return m == 0 ? e0 : m == 1 ? le : nullptr;
        if (in.noiseMode == 2) {
            switch (m) {
            case 0: return i0;
            case 1: return e0;
            case 3: return li;
            case 4: return le;
            case 5: return "log Freq=%.2f  Log Z=%s  ";
            default: return nullptr;
            }
        }
        return nullptr;
    }
    case 39: {
        // The plot mode decides which setup value selects the X quantity. Mode 1 with
        // dataSelectSetup 1 reads as time; a mode other than 0 or 1 gives -1, which matches no
        // row.
        const int sel = m == 0 ? in.scanDirection : m == 1 ? in.dataSelectSetup : -1;
        return sel == 0 ? "E=%.3fV  i=%sA  " : sel == 1 ? "t=%.3fs  i=%sA  " : nullptr;
    }
    case 40:
        return m == 0 ? "Time=%.1fs  Distance=%.2fum  "
                      : m == 1 ? "Time=%.1fs  Voltage=%.6fV  " : nullptr;
    case 23:
    case 34:
        return nullptr;
    default:
        return kDefault;
    }
    // clang-format on
}

// Words the image position and its value or values. A single image uses v1 and, in probe mode 3,
// the data's own imageDataSelect; a two-curve setup can use v2 and reads imageDataSelectSetup
// instead.
std::string SecmText(const ReadoutInput& in)
{
    const double xu = in.xu, yu = in.yu, v1 = in.v1, v2 = in.v2;
    if (!in.secondCurveSetup) {
        switch (in.probeMode) {
        case 0: return FillReadout("X=%.4fum  Y=%.4fum  i=%sA  ", {xu, yu, v1});
        case 1: return FillReadout("X=%.4fum  Y=%.4fum  E=%.4fV  ", {xu, yu, v1});
        case 2: return FillReadout("X=%.4fum  Y=%.4fum  H=%.4fum  ", {xu, yu, v1});
        case 3: {
            static const char* const t[] = {
                "X=%.4fum  Y=%.4fum  Log Z/ohm =%.3e  ", "X=%.4fum  Y=%.4fum  Phase=%.2fdeg  ",
                "X=%.4fum  Y=%.4fum  Z=%.3eOhm  ", "X=%.4fum  Y=%.4fum  Z'=%.3eOhm  ",
                "X=%.4fum  Y=%.4fum  Z\"=%.3eOhm  "};
            const int s = in.imageDataSelect;
            return s >= 0 && s <= 4 ? FillReadout(t[s], {xu, yu, v1}) : std::string();
        }
        default: return {};
        }
    }
    switch (in.probeMode) {
    case 0:
        // Only one current is shown at a time, so the value passed must change with the label: v1
        // for i1, v2 for i2.
        if (in.imageDataSelectSetup == 0)
            return FillReadout("X=%.4fum  Y=%.4fum  i1=%.4eA    ", {xu, yu, v1});
        if (in.imageDataSelectSetup == 1)
            return FillReadout("X=%.4fum  Y=%.4fum  i2=%sA   ", {xu, yu, v2});
        return {};
    case 1: return FillReadout("X=%.4fum  Y=%.4fum  E1=%.4fV  E2=%.4fV  ", {xu, yu, v1, v2});
    case 2: return FillReadout("X=%.4fum  Y=%.4fum  H1=%.4fum  H2=%.4fum  ", {xu, yu, v1, v2});
    case 3: return FillReadout("X=%.4fum  Y=%.4fum  Z=%.3eOhm  ", {xu, yu, v1});
    default: return {};
    }
}

} // namespace

// The order of the tests matters: a generic plot wins over its technique, and the special rows
// must be caught before XYFormat, whose formats are filled with x first and y second.
std::string ReadoutText(const ReadoutInput& in)
{
    if (in.genericXY) return FillReadout("X=%s  Y=%s  ", {in.x, in.y});
    const int t = in.technique, m = in.mode;
    if (t == TECH_SECM) return SecmText(in);
    if (t == TECH_SPC) {
        if (in.plotType > 0) return {};
        // Here v1 serves as a switch, not a reading: exactly 0 is Off, any other value On.
        return FillReadout(in.v1 == 0 ? "X=%.4fum  Y=%.4fum  E Off  "
                                      : "X=%.4fum  Y=%.4fum  E On  ",
                           {in.xu, in.yu});
    }
    if (t == TECH_TAFEL && m == 1) return FillReadout("log(i/A)=%.4f  E=%.4fV  ", {in.x, in.y});
    if ((t == TECH_PSA || t == TECH_OCPT) && m == 1)
        return FillReadout("dE/dt=%s  t=%ss  ", {in.y, in.x});
    // The frequency belongs to a locked point, so without the lock the row falls back to the X, Y
    // pair.
    if (t == TECH_IMP && in.cursorLock && m == 0)
        return FillReadout("Freq=%.3e  Z\"=%s  Z'=%s  ", {in.f, in.y, in.x});
    const char* f = XYFormat(in);
    // Formats from XYFormat get just these two values, so a third conversion added there would
    // print 0.
    return f ? FillReadout(f, {in.x, in.y}) : std::string();
}
