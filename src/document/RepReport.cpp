/*
 * Makes a text report with one line for each numbered data file. WriteRepReport reads each file
 * into an SRepFileData, and RepReportLine writes its name, date and time and then adds the fields
 * of a CRepAnalysis. That class passes over the data once per segment or current: it sets up the
 * engine, fills the engine's arrays with transformed points, then fits lines or searches peaks and
 * formats the results. Bulk electrolysis is worked out straight from the file's values. The engine
 * is shared by the passes, so each pass must reset what the one before left.
 */
#include "document/RepReport.h"

#include "datafile/CDataFile.h"
#include "document/TechniqueId.h"
#include "platform/NumericCast.h"
#include "platform/SafeWrite.h"
#include "platform/TextFormat.h"
#include "technique/SquareWaveBlocks.h"
#include "technique/TechniqueTraits.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

const char* const kMonths[12] = {"Jan. ", "Feb. ", "Mar. ",  "Apr. ", "May ",  "June ",
                                 "July ", "Aug. ", "Sept. ", "Oct. ", "Nov. ", "Dec. "};

bool IsAmperometric(int t) { return IsAmperometricTechnique(t); }

// Copied point by point before the data-type transform.
bool IsVoltammetric(int t) { return IsVoltammetricTechnique(t); }

bool NotAnalysed(int t) { return t == TECH_SHACV || t == TECH_BE || t == TECH_QCM; }

// Used when the settings name no shape. In Analyse 0 labels the area "Ap", 1 labels it "Ah", and 2
// reports a wave by "Ew" and "iw" without an area.
int DefaultShape(const SRepFileData& f)
{
    // clang-format off
    switch (f.technique) {
    case TECH_CV: case TECH_LSV: case TECH_TAFEL: case TECH_SSF: return 1;
    case TECH_SCV: return f.polarographic ? 2 : 1;
    case TECH_NPV: case TECH_HMV: return 2;
    case TECH_TPA: return f.option != 0 ? 1 : 0;
    default: return 0;
    }
    // clang-format on
}

// One file's analysis on its own engine.
class CRepAnalysis {
public:
    // The point count is cut to what both arrays hold and never falls below 0. The engine is sized
    // for the whole arrays, with one element at least.
    CRepAnalysis(const SRepFileData& f, const SRepReportSettings& s)
        : m_f(f), m_s(s), m_n(std::max(0, std::min(f.points, Length(f)))),
          m_dp(std::max(1, Length(f)))
    {
        // Settings 1 to 3 mean shapes 0 to 2; other values select the technique's default.
        m_shape = s.peakShape >= 1 && s.peakShape <= 3 ? s.peakShape - 1 : DefaultShape(f);
    }

    std::string Fields()
    {
        if (!m_dp.IsValid()) return "";
        const int t = m_f.technique;
        std::string out;
        // CV counts its segments from 1, SWV makes passes 0 to 2 for its three currents, and the
        // rest make the single pass 0.
        int a = t == TECH_CV ? 1 : 0;
        // A sweep has a point at least; a damaged count past the points names no more.
        const int last = t == TECH_CV
                             ? std::min(vnk::TruncSymmetric(m_f.segments), std::max(1, m_n))
                         : t == TECH_SWV ? 2
                                         : a;
        // The body runs before the test, so a CV with a segment count of 0 still gets its first
        // segment analysed.
        do {
            out += Segment(a);
        } while (a++ < last);
        return out;
    }

private:
    static int Length(const SRepFileData& f) { return int(std::min(f.x.size(), f.y.size())); }
    // Reads outside the data give 0, so the block offsets used below need no checks of their own.
    float X(int i) const { return i >= 0 && size_t(i) < m_f.x.size() ? m_f.x[size_t(i)] : 0.0f; }
    float Y(int i) const { return i >= 0 && size_t(i) < m_f.y.size() ? m_f.y[size_t(i)] : 0.0f; }
    void Put(int i, double x, double y)
    {
        if (i < 0 || i >= m_dp.Length()) return;
        m_dp.m_pfX[i] = float(x);
        m_dp.m_pfY[i] = float(y);
    }

    // Called for each pass, because shape and polarity can differ between passes on the same file.
    void SetUp(int shape, float polarity)
    {
        m_dp.m_bCathodicPositive = m_s.cathodicPositive;
        m_dp.m_nTechnique = m_f.technique;
        m_dp.m_nPeakShape = shape;
        m_dp.m_nCurrentPeakPolarity = m_s.currentPeakPolarity;
        m_dp.m_fSearchRange = m_s.peakReals[0];
        m_dp.m_fMaxHalfWidth = m_s.peakReals[1];
        m_dp.m_fMinHeight = m_s.peakReals[2];
        m_dp.m_fScanPolarity = polarity;
        m_dp.m_fInterval = m_f.interval;
        m_dp.m_fScanRate = m_f.scanRate;
        m_dp.m_nPoints = m_n;
    }

    std::string Segment(int a)
    {
        const int t = m_f.technique;
        const int n = m_n;
        int shape = m_shape;
        float polarity = m_f.polarity;
        // Every technique analyses its whole data unless it names a range of its own.
        int start = 0, end = n;
        if (t == TECH_CV) {
            const double interval = m_f.interval;
            double L = 0, span = 0;
            // A zero interval leaves L and span at 0. Each segment is then empty, and Analyse
            // skips the search.
            if (interval != 0) {
                L = (m_f.polarity != 0 ? double(m_f.highE) - m_f.initE
                                       : double(m_f.initE) - m_f.lowE) /
                    interval;
                // L is the length of the first segment in points and span that of a full sweep.
                // With initE 0, highE 0.5, lowE -0.5, interval 0.001 and polarity 1, L is about
                // 500 and span about 1000, so segment 2 covers points 500 to 1500 and segment 3
                // points 1500 to 2500.
                span = (double(m_f.highE) - m_f.lowE) / interval;
            }
            if (a == 1) {
                end = vnk::TruncSymmetric(L);
            } else {
                // The small addition keeps a quotient just under a whole number from losing a
                // point: 499.99998 truncates to 500 instead of 499.
                start = vnk::TruncSymmetric((a - 2) * span + L + 0.001);
                end = vnk::TruncSymmetric((a - 1) * span + L + 0.001);
            }
            start = std::max(0, start);
            end = std::min(end, n);
            // Even segments sweep the opposite way to the first, so the flag flips between 1 and
            // 0.
            if (a % 2 == 0) polarity = 1.0f - m_f.polarity;
        } else if (t == TECH_SWV) {
            // The forward and reverse currents take shape 1 even when the settings name another.
            if (a == 1 || a == 2) shape = 1;
            // The currents are searched by the signs they are stored with, whatever the file's
            // scan polarity says: the reverse current's is the other.
            const float p0 = swv::PeakDirection(X(0), X(n - 1));
            polarity = a == 2 ? 1.0f - p0 : p0;
        } else if ((t == TECH_ACV || t == TECH_SHACV) && shape == 0) {
            polarity = 0;
        }
        SetUp(shape, polarity);
        // The order is fixed: SetUp gives the engine its settings and point count, Transform fills
        // its arrays, and Analyse reads them.
        Transform(a, start, end);
        return Analyse(shape, start, end);
    }

    void Transform(int a, int start, int end)
    {
        const int t = m_f.technique;
        const int n = m_n;
        // Limiting the step length to the data keeps the step loops below inside it.
        const int m = std::max(0, std::min(m_f.stepPoints, n));
        if (IsVoltammetric(t)) {
            // The whole data go in, so the transforms see no false edges at the range's ends.
            for (int i = 0; i < n; ++i) Put(i, X(i), Y(i));
            if (m_s.dataType == 1) {
                m_dp.m_bSemiIntegral = 0;
                m_dp.SemiDerivative(0, n);
            } else if (m_s.dataType == 2) {
                m_dp.m_nDerivOrder = 1;
                m_dp.m_nDerivPoints = 15;
                m_dp.Derivative(0, n);
            }
        }
        switch (t) {
        case TECH_CA:
            // Diffusion current falls with the inverse square root of time, so this axis makes the
            // step a straight line for the regression.
            for (int i = 0; i < m; ++i) Put(i, 1.0 / std::sqrt(double(X(i))), Y(i));
            // The second step's time counts from the last point of the first, tau, less the term
            // of the first step. With tau 1 and t 1.25 the value is 2 - 0.894 = 1.106.
            if (m_f.segments > 1.1f)
                for (int i = m; i < 2 * m && i < n; ++i)
                    Put(i, 1.0 / std::sqrt(double(X(i)) - X(m - 1)) - 1.0 / std::sqrt(double(X(i))),
                        Y(i));
            break;
        case TECH_CC:
            // Diffusion charge grows with the square root of time, so charge is fitted against
            // that root.
            for (int i = 0; i < m; ++i) Put(i, std::sqrt(double(X(i))), Y(i));
            // The second step uses sqrt(tau) + sqrt(t - tau) - sqrt(t), and its charge counts from
            // the end of the first step. With tau 1 and t 1.25 the value is 1 + 0.5 - 1.118 =
            // 0.382.
            if (m_f.segments > 1.1f)
                for (int i = m; i < 2 * m && i < n; ++i)
                    Put(i,
                        std::sqrt(double(X(m - 1))) + std::sqrt(double(X(i)) - X(m - 1)) -
                            std::sqrt(double(X(i))),
                        double(Y(i)) - Y(m - 1));
            break;
        case TECH_SWV:
            // Difference, forward, and reverse from its last point.
            for (int i = 0; i < n; ++i) {
                // Y holds the three currents as blocks of n values, all read against the same n
                // potentials.
                if (a == 0) Put(i, X(i), Y(swv::kDifferenceBlock * n + i));
                else if (a == 1) Put(i, X(i), Y(swv::kForwardBlock * n + i));
                else Put(i, X(n - 1 - i), Y(swv::kReverseBlock * n + n - 1 - i));
            }
            break;
        case TECH_DPA:
            // The second reading of each point lies n places after the first, and the analysis
            // works on their difference.
            for (int i = start; i < end; ++i) Put(i, X(i), double(Y(i)) - Y(i + n));
            break;
        case TECH_SHACV:
        case TECH_BE:
        case TECH_QCM: break;
        default:
            // Voltammetric data are already in the engine; copying them again would undo the
            // semi-derivative or derivative.
            if (!IsVoltammetric(t))
                for (int i = start; i < end; ++i) Put(i, X(i), Y(i));
            break;
        }
    }

    std::string Analyse(int shape, int start, int end)
    {
        const int t = m_f.technique;
        const int n = m_n;
        if (t == TECH_CA || t == TECH_CC) {
            // The file's own points per step, however large or negative a damaged file makes
            // them: the ranges are worked in 64 bits, and one outside the data is no fit.
            const int64_t m = m_f.stepPoints;
            std::string out;
            const int fits = m_f.segments >= 1.999f ? 2 : 1;
            for (int k = 0; k < 2; ++k) {
                if (k == 1 && !(m_f.segments >= 1.1f)) break;
                // The fit leaves out the first fifth of each step: with 100 points per step the
                // ranges are 20 to 100 and 120 to 200.
                const int64_t from = 2 * m / 10 + k * m;
                const int64_t to = std::min<int64_t>((k + 1) * m, n);
                // Cleared for each step, so a range outside the data prints zeros and not the
                // previous step's line.
                m_dp.m_fSlope = m_dp.m_fIntercept = m_dp.m_fCorrelation = 0;
                if (from >= 0 && from < to) m_dp.LinearRegression(int(from), int(to));
                if (k < fits)
                    out += vnk::FormatText("Slp = %.3e\t", double(m_dp.m_fSlope)) +
                           vnk::FormatText("Int = %.3e\t", double(m_dp.m_fIntercept)) +
                           vnk::FormatText("Cor = %.5f\t", double(m_dp.m_fCorrelation));
            }
            return out;
        }
        if (t == TECH_BE) {
            // Without a point there is no last charge to report.
            if (n < 1) return "";
            const double q = Y(n - 1);
            std::string out = vnk::FormatText("Total Q (C) = %.3e\t", q);
            // The net charge takes off a constant current over the whole time. A total of 0.5 C
            // with 1e-4 A over 1000 s leaves 0.4 C. The current is the file's residue value when
            // the correction is set, otherwise the last one recorded.
            if (m_f.residueCorrection >= 0.00001f) {
                const double r = m_f.residueCurrent;
                out += vnk::FormatText("Residue i (A) = %.3e\t", r) +
                       vnk::FormatText("Net Q (C) = %.3e\t", q - r * X(2 * n - 1));
            } else {
                const double i = Y(2 * n - 1);
                out += vnk::FormatText("End i (A) = %.3e\t", i) +
                       vnk::FormatText("Net Q (C) = %.3e\t", q - double(X(2 * n - 1)) * i);
            }
            return out;
        }
        if (NotAnalysed(t)) return "";
        // This choice sets the search routine, the position label and the area unit together, so
        // they cannot disagree.
        const bool timePeaks = IsAmperometric(t) || (t == TECH_TPA && m_f.option == 0);
        // Removes the peaks of the previous pass, which would otherwise be reported again when
        // this range is empty.
        m_dp.m_nPeaks = 0;
        if (start < end) {
            if (timePeaks) m_dp.FindCurrentPeaks(start, end);
            else m_dp.FindPeaks(start, end);
        }
        // Areas over potential become charges through the scan rate; over time they are charges.
        const bool sweep = t == TECH_CV || t == TECH_LSV;
        const char* unit = sweep || timePeaks ? "C" : "VA";
        std::string out;
        for (int r = 0; r < m_dp.m_nPeaks && r < CDataProc::kMaxPeaks; ++r) {
            // Row 0 of the table holds positions, row 1 heights and row 4 areas; an entry of zero
            // height is not reported.
            const double height = m_dp.m_afPeakTable[1][r];
            if (height == 0) continue;
            const double position = m_dp.m_afPeakTable[0][r];
            if (shape == 2) {
                out += vnk::FormatText("Ew (V) = %.3f\t", position) +
                       vnk::FormatText("iw (A) = %.3e\t", height);
                continue;
            }
            out += timePeaks ? vnk::FormatText("tp (s) = %.2f\t", position)
                             : vnk::FormatText("Ep (V) = %.3f\t", position);
            out += vnk::FormatText("ip (A) = %.3e\t", height);
            double area = m_dp.m_afPeakTable[4][r];
            // An area of 2e-7 VA at 0.1 V/s becomes 2e-6 C.
            if (sweep && m_f.scanRate != 0) area /= double(m_f.scanRate);
            out +=
                vnk::FormatText(shape == 0 ? "Ap (%s) = %.3e\t" : "Ah (%s) = %.3e\t", unit, area);
        }
        return out;
    }

    // Both are references, so the file data and the settings must outlive the analysis.
    const SRepFileData& m_f;
    const SRepReportSettings& m_s;
    int m_n;
    int m_shape = 0;
    CDataProc m_dp;
};

bool ReadRepFile(const std::string& path, int dataLength, SRepFileData& out)
{
    CDataFile file(dataLength);
    file.m_bReading = 1;
    file.m_nFileId = kDataFileId;
    file.m_strPathName = path;
    if (!file.OpenAndRead()) return false;
    out.technique = file.m_nTechnique;
    out.points = file.m_nPoints;
    out.stepPoints = file.m_nSchemePoints;
    const int32_t when[6] = {file.m_nYear, file.m_nMonth,  file.m_nDay,
                             file.m_nHour, file.m_nMinute, file.m_nSecond};
    std::copy(when, when + 6, out.dateTime);
    // The whole arrays are copied, not just the point count, because SWV, DPA and BE read blocks
    // beyond the first n values. The copy also outlives the local file object.
    out.x.assign(file.m_pfX, file.m_pfX + file.m_nDataLength);
    out.y.assign(file.m_pfY, file.m_pfY + file.m_nDataLength);
    out.initE = file.m_fInitE;
    out.highE = file.m_fHighE;
    out.lowE = file.m_fLowE;
    out.scanRate = file.m_fScanRate;
    out.option = file.m_fIncrE;
    out.polarity = file.m_fInitPN;
    out.segments = file.m_fSegments;
    out.interval = file.m_fSampleInterval;
    out.sensitivity = file.m_fSensitivity;
    out.polarographic = file.m_bPolarography;
    // The bulk electrolysis correction and its current are taken from these two general file
    // fields.
    out.residueCorrection = file.m_fHoldTime;
    out.residueCurrent = file.m_fSpare1;
    return true;
}

} // namespace

std::string RepReportLine(const std::string& fileName, const SRepFileData& file,
                          const SRepReportSettings& settings)
{
    const int month = file.dateTime[1];
    std::string line = fileName + "\t";
    // A month outside 1 to 12 is left blank, and the day and year still follow.
    line += month >= 1 && month <= 12 ? kMonths[month - 1] : "";
    line += vnk::FormatText("%d, %d", file.dateTime[2], file.dateTime[0]);
    line += vnk::FormatText("\t%2.2d:%2.2d:%2.2d\t", file.dateTime[3], file.dateTime[4],
                            file.dateTime[5]);
    CRepAnalysis analysis(file, settings);
    // When the engine is not valid the fields are empty, and the line keeps its name, date and
    // time.
    line += analysis.Fields();
    return line + "\n";
}

bool WriteRepReport(const std::string& base, const std::vector<int>& numbers,
                    const SRepReportSettings& settings)
{
    std::string text;
    // The first file that cannot be read ends the list: with 1, 2 and 3 asked for and 2 missing,
    // the report holds only 1. It is still written, even with no lines at all.
    for (int k : numbers) {
        const std::string name = base + std::to_string(k) + ".bin";
        SRepFileData data;
        if (!ReadRepFile(name, settings.dataLength, data)) break;
        text += RepReportLine(name, data, settings);
    }
    // Written whole: a report that cannot be written keeps the older one and says why.
    return vnk::WriteFileOrTell(base + "Rep.txt", std::vector<uint8_t>(text.begin(), text.end()));
}
