// Text import: the data rows of both layouts, the probe image rows, and the finishing steps
// that arrange the curves as the document keeps them. Rows past the arrays' room, image
// positions past 512 and segment numbers outside 1..12 are not stored.
#include "datafile/CDataFile.h"
#include "datafile/TextImportHelpers.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace textimport;

namespace {

// Reads the rows of a text file into the X and Y arrays, or into the image arrays for probe scans,
// and then packs the curves. While rows are read, each y column has a fixed place a third of the
// array apart, because the row count is not yet known; FinishTextImport then moves curve k to k
// times the row count. The technique number, the channel flag and the parameters must be set
// before ParseTextData runs, as they choose the columns and the finishing steps. FinishTextImport
// is also the last step of the plain column import, which fills the arrays itself.
constexpr int kSide = 512;
constexpr size_t kMaxNumberRun = 256;

bool IsNumberChar(char c)
{
    // The exponent letter and both signs count as part of a number, so "0.1, 2e-6" splits into 0.1
    // and 2e-6 and not into three pieces.
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// Up to k numbers of a data row; the count found.
int RowNumbers(const std::string& l, double* out, int k)
{
    int found = 0;
    size_t p = 0;
    while (found < k && p < l.size()) {
        while (p < l.size() && !IsNumberChar(l[p])) ++p;
        if (p >= l.size()) break;
        size_t e = p;
        while (e < l.size() && IsNumberChar(l[e])) ++e;
        // A run longer than 256 characters is converted from its first 256 only, but p moves past
        // the whole run, so the tail is not taken for the next column.
        out[found++] = Number(l, p, std::min(e - p, kMaxNumberRun));
        p = e;
    }
    return found;
}

bool In(int t, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

} // namespace

void CDataFile::ParseTextData(bool legacy)
{
    const int t = m_nTechnique;
    const long N = m_nDataLength;
    const bool dual = m_bDualChannel != 0;
    // K is the number of columns kept, x included. A single channel SWV row has 4: the potential
    // and three currents.
    int K = legacy ? (t == TECH_IMP ? 3 : 2) : (dual ? 3 : 2);
    if (!legacy) {
        if (t == TECH_SWV) K = dual ? 3 : 4;
        if (In(t, {TECH_ACV, TECH_SHACV, TECH_IMP, TECH_IMPT, TECH_IMPE})) K = 4;
        if (t == TECH_SECM) K = dual ? 4 : 3;
    }
    long i = 0;
    long holdStart = -1; // rows before the hold section of chronopotentiometry
    int lastSegment = 0;
    const bool secm = t == TECH_SECM && !legacy;
    long r = -1, c = -1;
    double prevX = 0, prevY = 0, sum1 = 0, sum2 = 0;
    if (secm) {
        // The points along a scan line follow from distance and increment; the 0.001 keeps a
        // quotient such as 9.9999 from being cut to 9. The number of lines is not known yet and is
        // counted from the rows.
        if (m_bXLongDirection == 0) {
            m_nPoints2 = m_fIncrDist != 0
                             ? int32_t(std::clamp(std::fabs(double(m_fXDist)) / m_fIncrDist + 0.001,
                                                  0.0, 1e9))
                             : 0;
            m_nPoints3 = 0;
        } else {
            m_nPoints3 = m_fIncrDist != 0
                             ? int32_t(std::clamp(std::fabs(double(m_fYDist)) / m_fIncrDist + 0.001,
                                                  0.0, 1e9))
                             : 0;
            m_nPoints2 = 0;
        }
    }

    const long capacity = N / 3;
    // Rows are fitting rows only after the "Fitting data" line: a fitted file's own rows
    // come first and stay the data.
    bool fitSection = false;
    // Only a false result with an empty line ends the loop, so text that arrives together with the
    // false result is still handled.
    while (!m_bLineTooLong) {
        if (!ReadLine() && m_strLine.empty()) break;
        const std::string& l = m_strLine;
        if (!legacy && Contains(l, "Summary")) break;
        if (!legacy && Contains(l, "Hold Time/sec, Current/A")) {
            holdStart = i;
            continue;
        }
        if (t == TECH_SSF && Contains(l, "Segment")) {
            const int32_t w = Integer(l, 8, 10);
            if (w >= 1 && w <= 12) {
                // Holds the row at which segment w starts; the starts are turned into ends after
                // the loop.
                m_anStepPoints[w - 1] = int32_t(i);
                lastSegment = w;
            }
            continue;
        }
        if (!legacy && t == TECH_IMP && Contains(l, "Fitting data")) {
            m_bSourceFit = 1;
            fitSection = true;
            // Fitting rows restart at index 0 and overwrite the x values. Their y columns start
            // halfway into each third: with N = 60 the data columns begin at 0, 20 and 40 and the
            // fitting columns at 10, 30 and 50.
            i = 0;
            // The rows before it are replaced: only the fitting rows' room counts.
            m_nRowsLeftOut = 0;
            m_nRowRoomShare = 6;
            continue;
        }
        if (l.empty() ||
            !(std::isdigit(static_cast<unsigned char>(l[0])) || l[0] == '-' || l[0] == '+'))
            continue;
        // The count from RowNumbers is not used: a column missing from the row is stored as 0.
        double v[4] = {0, 0, 0, 0};
        RowNumbers(l, v, K);
        const bool fit = fitSection;
        if (secm) {
            if (i >= capacity) {
                ++m_nRowsLeftOut;
                continue;
            }
            if (m_bXLongDirection == 0) {
                m_pfX[i] = ToFloat(v[0]);
                ++c;
                // A change of y starts the next image row. Points with y = 0, 0, 10, 10 land in
                // rows 0, 0, 1, 1 and columns 0, 1, 0, 1, and m_nPoints3 ends at 1, the index of
                // the last row.
                if (v[1] != prevY) {
                    prevY = v[1];
                    ++m_nPoints3;
                    c = 0;
                }
                r = m_nPoints3;
            } else {
                // The same with the axes exchanged: a change of x starts the next image column,
                // and r goes to -1 so that the increment below makes it 0.
                if (v[0] != prevX) {
                    prevX = v[0];
                    ++m_nPoints2;
                    r = -1;
                }
                ++r;
                m_pfY[i] = ToFloat(v[1]);
                c = m_nPoints2;
            }
            if (r >= 0 && r < kSide && c >= 0 && c < kSide) {
                m_pfImage[r * kSide + c] = ToFloat(v[2]);
                sum1 += v[2];
                if (K == 4) {
                    m_pfImage2[r * kSide + c] = ToFloat(v[3]);
                    sum2 += v[3];
                }
            }
            ++i;
            continue;
        }
        // Room of the reading layout: a third of the arrays (a sixth for fitting rows).
        if (i >= (fit ? N / 6 : capacity)) {
            ++m_nRowsLeftOut;
            continue;
        }
        m_pfX[i] = ToFloat(v[0]);
        m_pfY[(fit ? N / 6 : 0) + i] = ToFloat(v[1]);
        if (K >= 3) m_pfY[(fit ? N / 2 : N / 3) + i] = ToFloat(v[2]);
        if (K >= 4) m_pfY[(fit ? 5 * N / 6 : 2 * N / 3) + i] = ToFloat(v[3]);
        ++i;
    }
    if (secm) {
        // Set to 1 when the image values do not add up to a positive sum; written as a negated
        // comparison, it also takes a NaN sum this way.
        m_nYAxisOption1 = !(sum1 >= 1e-12) ? 1 : 0;
        m_nYAxisOption2 = !(sum2 >= 1e-12) ? 1 : 0;
        // Until here the counter was the index of the last line, so one is added to make it a
        // count, held to the 512 lines the image has.
        if (m_bXLongDirection == 0) m_nPoints3 = std::min<int32_t>(m_nPoints3 + 1, kSide);
        else m_nPoints2 = std::min<int32_t>(m_nPoints2 + 1, kSide);
        m_nPoints2 = std::min<int32_t>(m_nPoints2, kSide);
        m_nPoints3 = std::min<int32_t>(m_nPoints3, kSide);
    }
    m_nPoints = int32_t(i);
    if (t == TECH_SSF) {
        // The start of the next segment is the end of this one. Starts 0, 100, 250 with 400 rows
        // become ends 100, 250, 400, the form GenerateX steps through.
        for (int k = 0; k < 11; ++k) m_anStepPoints[k] = m_anStepPoints[k + 1];
        if (lastSegment >= 1) m_anStepPoints[lastSegment - 1] = m_nPoints;
    }
    FinishTextImport(legacy, holdStart, fitSection);
}

void CDataFile::FinishTextImport(bool legacy, long holdStart, bool fitSection)
{
    const int t = m_nTechnique;
    const long N = m_nDataLength;
    long n = m_nPoints;

    if (!legacy && (t == TECH_CP || t == TECH_ICHRG) &&
        (m_afStepTime[2] > 0 || m_afStepTime[3] > 0) && holdStart >= 0) {
        // Rows before the marker are the points, the rows after it the hold currents.
        m_bExtraCurve = 1;
        m_nExtraPoints = int32_t(n - holdStart);
        m_nPoints = int32_t(holdStart);
        m_nLastPoint = m_nPoints;
        n = m_nPoints;
    }
    m_fSweepSegments = m_fSegments;
    // Copied before the steps below may replace m_fSampleInterval, so it keeps the interval that
    // came in.
    m_fSampleInterval3 = m_fSampleInterval;
    m_nSegmentParam2 = 1;
    // Clamped before the cast because converting a float beyond the integer range is undefined;
    // 2e9 still fits 32 bits.
    m_nSegmentParam3 = int32_t(std::clamp(double(m_fSegments), -2e9, 2e9));
    const long whole = long(std::clamp(double(m_fSegments), -2e9, 2e9));

    // clang-format off
    switch (t) {
    case 0: case 1:
        m_nPlotMode = 1;
        m_nSegmentParam1 = 1;
        break;
    case 3:
        m_nPlotMode = 1;
        m_nSegmentParam1 = legacy ? 0 : 1;
        break;
    case 2:
        m_nSegmentParam1 = 1;
        m_nPlotMode = m_bPolarography ? 2 : 1;
        if (legacy) m_fSampleInterval = m_fIncrE;
        break;
    case 4: case 5:
        // A step count of 0 gives one step of all the points.
        m_nSchemePoints = int32_t(whole > 0 ? n / whole : n);
        break;
    case 7: case 13:
        m_nPlotMode = 2;
        break;
    case 9: case 10:
        if (legacy) m_fPulsePeriod = std::trunc(m_fPulsePeriod + 1.0f);
        else m_nPlotMode = 0;
        break;
    default:
        m_nPlotMode = 0;
        break;
    }
    // clang-format on

    if (legacy && In(t, {TECH_CV, TECH_LSV, TECH_SCV, TECH_TAFEL, TECH_CA, TECH_CC, TECH_DPV,
                         TECH_NPV, TECH_SWV, TECH_ACV, TECH_SHACV, TECH_HMV}))
        for (long k = 0; k < n; ++k) m_pfX[k] = ToFloat(double(m_pfX[k]) / 1000);

    const bool intervalFromX =
        legacy ? In(t, {TECH_SCV, TECH_DPV, TECH_NPV, TECH_SWV, TECH_ACV, TECH_HMV, TECH_DNPV})
               : In(t, {TECH_SCV, TECH_DPV, TECH_NPV, TECH_SWV, TECH_ACV, TECH_DNPV});
    // Runs after the division by 1000 above, so it sees converted x values. The sign is kept: 0.5
    // followed by 0.496 gives -0.004.
    if (intervalFromX && n >= 2) m_fSampleInterval = m_pfX[1] - m_pfX[0];

    const bool keepLimits =
        legacy ? (t == TECH_CV || t == TECH_CA)
               : In(t, {TECH_CV, TECH_CA, TECH_CP, TECH_PSA, TECH_CPCR, TECH_ISTEP, TECH_ICHRG});
    // These techniques have no limits of their own, so the window is spanned by Init E and Final
    // E. Equal potentials count as a negative start.
    if (!keepLimits) {
        if (m_fFinalE > m_fInitE) {
            m_fHighE = m_fFinalE;
            m_fLowE = m_fInitE;
            m_fInitPN = 1;
        } else {
            m_fHighE = m_fInitE;
            m_fLowE = m_fFinalE;
            m_fInitPN = 0;
        }
    }

    // Curves into place: curve k at [k n, (k + 1) n), the x values copied beside them.
    auto block = [&](long from) {
        // Returns a copy, since the place a curve moves to can overlap the one it comes from.
        // Positions past the arrays read as 0, and a negative n gives an empty block.
        std::vector<float> b(size_t(std::max<long>(n, 0)));
        for (long k = 0; k < n; ++k) b[size_t(k)] = (from + k < N) ? m_pfY[from + k] : 0.f;
        return b;
    };
    auto place = [&](const std::vector<float>& b, long curve) {
        for (long k = 0; k < n && curve * n + k < N; ++k) {
            m_pfY[curve * n + k] = b[size_t(k)];
            m_pfX[curve * n + k] = m_pfX[k];
        }
    };
    const bool dual = m_bDualChannel != 0;
    if (legacy) {
        if (t == TECH_TAFEL) {
            for (long k = 0; k < n; ++k) m_pfY[k] = ToFloat(std::pow(10.0, double(m_pfY[k])));
        } else if (t == TECH_SWV && m_bOsteryoung) {
            // The rows are three runs one after the other: 300 rows make n = 100, and rows 200 to
            // 299 are turned round in x and y alike so that the pairs stay together.
            n = m_nPoints = int32_t(m_nPoints / 3);
            std::reverse(m_pfX + 2 * n, m_pfX + 3 * n);
            std::reverse(m_pfY + 2 * n, m_pfY + 3 * n);
        } else if (t == TECH_SWV || t == TECH_ACV || t == TECH_SHACV) {
            // The older layout has a single current column here, so curves 1 and 2 start as copies
            // of curve 0.
            const std::vector<float> c0 = block(0);
            place(c0, 1);
            place(c0, 2);
        } else if (t == TECH_IMP) {
            place(block(N / 3), 1);
        } else if (t == TECH_TPA) {
            n = m_nPoints = int32_t(m_nPoints / 3);
            const double cycle = double(m_afStepTime[0]) + m_afStepTime[1] + m_afStepTime[2];
            // Only the last third is kept, moved to the front. Without a potential increment x is
            // scaled by the cycle length: steps of 0.05, 0.05 and 0.1 s turn an x of 5 into 1 s.
            for (long k = 0; k < n; ++k) {
                m_pfY[k] = m_pfY[2 * n + k];
                m_pfX[k] = m_fIncrE != 0 ? m_pfX[2 * n + k] : ToFloat(m_pfX[2 * n + k] * cycle);
            }
        }
    } else if ((t == TECH_SWV && !dual) || t == TECH_ACV || t == TECH_SHACV) {
        const std::vector<float> c1 = block(N / 3), c2 = block(2 * N / 3);
        place(c1, 1);
        place(c2, 2);
    } else if (t == TECH_SWV) {
        place(block(N / 3), 3);
    } else if (t == TECH_IMP) {
        const std::vector<float> c1 = block(N / 3);
        if (fitSection) {
            // All blocks must be read before the first place call. With N = 60 and n = 8, curve 1
            // goes to 8..15 and would overwrite part of the fitting column at 10..17.
            const std::vector<float> f0 = block(N / 6), f1 = block(N / 2);
            place(c1, 1);
            place(f0, 2);
            place(f1, 3);
        } else {
            place(c1, 1);
        }
    } else if (t == TECH_IMPT || t == TECH_IMPE) {
        place(block(N / 3), 1);
    } else if (t != TECH_SSF && dual) {
        place(block(N / 3), 1);
    }
    if (m_hooks.snapSensitivity)
        m_hooks.snapSensitivity(t, m_fSensitivity, m_nSensitivityIndex, m_fSens2, m_nSens2Index);
    m_bImportOk = 1;
}
