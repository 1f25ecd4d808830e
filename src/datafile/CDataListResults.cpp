// The results section of a data listing: peaks found by the automatic search, the Cottrell
// and Anson regressions of the step techniques and the totals of bulk electrolysis.
#include "datafile/ListingWriter.h"
#include "platform/NumericCast.h"
#include "technique/ReversedScan.h"
#include "technique/SquareWaveBlocks.h"
#include "technique/TechniqueTraits.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Linear search through the list, so it suits the short technique sets below; an empty list gives
// false.
bool In(int t, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

// The format must hold exactly one floating-point conversion, since v is the sole argument. Text
// beyond 95 characters is cut off by snprintf instead of overrunning buf.
std::string Printf(const char* format, double v)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The index range of CV segment s: [from, to), capped at n.
void CvSegment(const CDataFile& d, int s, bool addTenth, int n, long& from, long& to)
{
    const double si = d.m_fSampleInterval;
    // Without a sample interval the limits would be divided by zero, so the segment is reported as
    // empty.
    if (si == 0) {
        from = to = 0;
        return;
    }
    const double add = addTenth ? 0.1 : 0.0;
    // L counts the points from the initial potential to the first vertex: the low one when
    // m_fInitPN is 0, the high one otherwise. With an initial potential of 0.5, limits 0 and 1 and
    // an interval of 0.25, L is 2 (before the added tenth).
    const double L = (d.m_fInitPN == 0 ? (double(d.m_fInitE) - d.m_fLowE) / si
                                       : (double(d.m_fHighE) - d.m_fInitE) / si) +
                     add;
    // Points of a full sweep between the two limits. In the same example w is 4, which gives
    // segment 1 as [0, 2), segment 2 as [2, 6) and segment 3 as [6, 10).
    const double w = (double(d.m_fHighE) - d.m_fLowE) / si;
    if (s == 1) {
        from = 0;
        to = addTenth ? vnk::TruncWithin2e9(L + 0.1) : vnk::TruncWithin2e9(L);
    } else {
        // The small addend stops a quotient such as 5.9999 from being truncated to one point too
        // few. The same expression with s raised by one gives the end, so each segment after the
        // first starts where its predecessor stopped.
        from = vnk::TruncWithin2e9((s - 2) * w + L + 0.001);
        to = vnk::TruncWithin2e9((s - 1) * w + L + 0.001);
    }
    // The order of these three lines matters: the end is capped first, then the start is forced
    // into 0..n, and last the end is lifted to the start. The caller thus gets 0 <= from <= to <=
    // n even when the potentials give a negative length.
    to = std::min<long>(to, n);
    from = std::clamp<long>(from, 0, n);
    to = std::max(to, from);
}

} // namespace

// Each pass of the main loop chooses a range and a polarity, copies the values into the buffers of
// p, then searches or fits them and emits the text. That order must stay, because peakLines prints
// whatever the latest search left in p.
void SListingWriter::WriteResults()
{
    const int t = L.m_nTechnique;
    const int nn = n();
    if (nn < 5 || L.m_bProcFourier) return;
    // These two file layouts are kept free of results lines; the test needs InFile(), so a listing
    // that goes elsewhere still gets them.
    if (InFile() && ((L.m_fmt.bDigiSimFormat && (t == TECH_CV || t == TECH_LSV)) ||
                     (L.m_fmt.b3ColumnImpedance && IsImpedanceTechnique(t))))
        return;
    if (In(t, {TECH_TAFEL, TECH_IMP, TECH_CP, TECH_PSA, TECH_IMPT, TECH_CPCR, TECH_SECM, TECH_PAC,
               TECH_PSC, TECH_OCPT, TECH_IMPE, TECH_STEP, TECH_QCM, TECH_ISTEP, TECH_SPC, TECH_ECN,
               TECH_ICHRG}))
        return;
    if (d.m_bXStored) { // reversed by hand: as the results column beside the plot says
        Emit(kReversedScanResults);
        Emit();
        return;
    }

    // The loads below store at the data's own indices, so the buffers need room for nn values; 16
    // is the lower limit.
    auto proc = std::make_unique<CDataProc>(std::max(nn, 16));
    if (!proc->IsValid()) return;
    CDataProc& p = *proc;
    p.m_bCathodicPositive = L.m_bCathodicPositive;
    p.m_nTechnique = t;
    p.m_nPeakShape = L.m_nPeakShape;
    p.m_fSearchRange = L.m_afPeakParam[0];
    p.m_fMaxHalfWidth = L.m_afPeakParam[1];
    p.m_fMinHeight = L.m_afPeakParam[2];
    p.m_fScanPolarity = d.m_fInitPN;
    p.m_fInterval = d.m_fSampleInterval;
    p.m_fScanRate = d.m_fScanRate;

    const long m = L.m_nStepPoints;
    // The segment count is a float, so it is compared with a margin instead of with 1 exactly.
    const bool twoSteps = double(d.m_fSegments) > 1.1;
    const bool swv = t == TECH_SWV, cv = t == TECH_CV;
    // The count is clamped before the conversion to int, which would be undefined for a value out
    // of range. A CV has at least one pass, and square wave has three: difference, forward and
    // reverse.
    const int passes = cv    ? std::max(1, int(std::clamp(double(d.m_fSegments), 0.0, 1e6)))
                       : swv ? 3
                             : 1;
    const bool timePosition = IsTimeTrace(t, d.m_fIncrE);
    const bool chargeArea = In(t, {TECH_CV, TECH_LSV}) || IsTimeTrace(t, d.m_fIncrE);

    // Captures by reference, so it sees the peak count, table and shape as they are at the call.
    // The first flag forces the potential label, the second the charge label, whatever the
    // technique says.
    auto peakLines = [&](bool alwaysEp, bool alwaysCharge) {
        if (p.m_nPeaks <= 0) {
            Emit();
            return;
        }
        for (int k = 0; k < std::min<int>(p.m_nPeaks, CDataProc::kMaxPeaks); ++k) {
            const float pos = p.m_afPeakTable[0][k], height = p.m_afPeakTable[1][k];
            // A zero height marks an entry with nothing to report; it is passed over without even
            // the empty line that closes a printed peak.
            if (height == 0) continue;
            const int shape = p.m_nPeakShape;
            // Shapes 0 and 1 share their lines except for the half width, printed for 0 alone, and
            // the area's label. Shape 2 has just position and current, and a further shape value
            // prints nothing.
            if (shape == 0 || shape == 1) {
                if (L.m_bReportPeakPotential)
                    Emit(timePosition && !alwaysEp ? Printf("tp = %.2fs", pos)
                                                   : Printf("Ep = %.3fV", pos));
                if (L.m_bReportHalfPeak) Emit(Printf("Eh = %.3fV", p.m_afPeakTable[2][k]));
                if (L.m_bReportHalfPeak && shape == 0)
                    Emit(Printf("Ehw = %.3fV", p.m_afPeakTable[3][k]));
                if (L.m_bReportPeakCurrent)
                    Emit("ip = " + CDataListDlg::FormatExp(height, 3) + "A");
                if (L.m_bReportPeakArea) {
                    const bool charge = alwaysCharge || chargeArea;
                    // The integral over potential is in volt-amperes; dividing by the scan rate in
                    // V/s turns it into coulombs. An area of 2e-6 VA at 0.1 V/s is printed as 2e-5
                    // C.
                    const double area = charge && d.m_fScanRate != 0
                                            ? double(p.m_afPeakTable[4][k]) / d.m_fScanRate
                                            : double(p.m_afPeakTable[4][k]);
                    Emit(std::string(shape == 0 ? "Ap = " : "Ah = ") +
                         CDataListDlg::FormatExp(float(area), 3) + (charge ? "C" : "VA"));
                }
                Emit();
            } else if (shape == 2) {
                if (L.m_bReportPeakPotential) Emit(Printf("Ew = %.3fV", pos));
                if (L.m_bReportPeakCurrent)
                    Emit("iw = " + CDataListDlg::FormatExp(height, 3) + "A");
                Emit();
            }
        }
    };

    // CV passes count from 1 because s is also the segment number given to CvSegment and printed
    // in the heading; the others count from 0.
    for (int s = cv ? 1 : 0; s < (cv ? passes + 1 : passes); ++s) {
        long from = std::clamp<long>(L.m_nFirstPoint, 0, nn);
        long to = std::clamp<long>(L.m_nLastPoint, from, nn);
        float polarity = d.m_fInitPN;
        if (cv) {
            CvSegment(d, s, true, nn, from, to);
            if (s > 1 && from >= nn) break; // the segments beyond the data are empty
            // Odd segments run in the initial direction and even ones the opposite way, so 0
            // becomes 1 and 1 becomes 0 for them.
            polarity = (s % 2) ? d.m_fInitPN : float(1 - double(d.m_fInitPN));
        } else if (swv) {
            from = 0;
            to = nn;
            // The configured shape applies to the difference current alone. The change stays in p
            // for the third pass too.
            if (s >= 1) p.m_nPeakShape = 1;
            // The currents are searched by the signs they are stored with, whatever the data's
            // scan polarity says: the reverse current's is the other.
            const float p0 = swv::PeakDirection(X(0), X(nn - 1));
            polarity = s == 2 ? 1.0f - p0 : p0;
        } else if ((t == TECH_ACV || t == TECH_SHACV) && L.m_nAcvMode == 0) {
            polarity = 0;
        }
        p.m_fScanPolarity = polarity;
        // Cleared on each pass, so that a technique for which no search is run prints no peaks of
        // an earlier pass.
        p.m_nPeaks = 0;

        // Values to search.
        if (t == TECH_CA || t == TECH_CC) {
            const long first = std::min<long>(std::max<long>(m, 0), nn);
            const float te = X(m - 1);
            for (long i = 0; i < first; ++i) {
                const double ti = X(i);
                // Neither the root's reciprocal nor the root of a negative time can be used, so
                // such a point gets abscissa 0 and keeps its ordinate.
                if (ti <= 0) {
                    p.m_pfX[i] = 0;
                    p.m_pfY[i] = Y(i);
                    continue;
                }
                // Linearises the first step: current against 1/sqrt(t), or charge against sqrt(t).
                // At t = 0.04 s the abscissa is 5 for CA and 0.2 for CC.
                p.m_pfX[i] = float(t == TECH_CA ? 1 / std::sqrt(ti) : std::sqrt(ti));
                p.m_pfY[i] = Y(i);
            }
            if (twoSteps)
                for (long i = first; i < std::min<long>(2 * m, nn); ++i) {
                    // Second-step points need the time since the step began, dt, as well as the
                    // total time. With te = 0.16 and t = 0.25, dt is 0.09, which gives about 3.33
                    // - 2 = 1.33 for CA and 0.4 + 0.3 - 0.5 = 0.2 for CC.
                    const double ti = X(i), dt = ti - te;
                    if (ti <= 0 || dt <= 0) {
                        p.m_pfX[i] = 0;
                        p.m_pfY[i] = Y(i);
                        continue;
                    }
                    if (t == TECH_CA) {
                        p.m_pfX[i] = float(1 / std::sqrt(dt) - 1 / std::sqrt(ti));
                        p.m_pfY[i] = Y(i);
                    } else {
                        p.m_pfX[i] = float(std::sqrt(double(te)) + std::sqrt(dt) - std::sqrt(ti));
                        // The charge is counted from the last point of the first step, so the
                        // second line shows what the second step alone changed.
                        p.m_pfY[i] = float(double(Y(i)) - Y(m - 1));
                    }
                }
        } else if (swv) {
            // Difference, forward, and reverse from its last point.
            const long fwd = swv::kForwardBlock * long(nn), rev = swv::kReverseBlock * long(nn);
            for (long i = 0; i < nn; ++i) {
                if (s == 0) {
                    p.m_pfX[i] = X(i);
                    p.m_pfY[i] = Y(swv::kDifferenceBlock * long(nn) + i);
                } else if (s == 1) {
                    p.m_pfX[i] = X(i);
                    p.m_pfY[i] = Y(fwd + i);
                } else {
                    // Potential and current are turned round together, keeping the pairs intact:
                    // with nn = 100, entry 0 takes point 99. The inverted polarity set above for
                    // pass 2 belongs to this order.
                    p.m_pfX[i] = X(nn - 1 - i);
                    p.m_pfY[i] = Y(rev + nn - 1 - i);
                }
            }
        } else if (t == TECH_DPA) {
            for (long i = from; i < to; ++i) {
                p.m_pfX[i] = X(i);
                // The two currents of a point lie nn apart, and their difference is what gets
                // searched.
                p.m_pfY[i] = float(double(Y(nn + i)) - Y(i));
            }
        } else if (!In(t, {TECH_SHACV, TECH_BE, TECH_LVDT, TECH_ZCCC})) {
            for (long i = from; i < to; ++i) {
                p.m_pfX[i] = X(i);
                p.m_pfY[i] = Y(i);
            }
        }

        // Search and output.
        if (t == TECH_CA || t == TECH_CC) {
            // The first fifth of each step is left out of the fit. With m = 1000 the ranges are
            // [200, 1000) and [1200, 2000), cut to the data by the clamps below.
            const long ranges[2][2] = {{2 * m / 10, std::min(m, long(nn))},
                                       {m + 2 * m / 10, std::min(2 * m, long(nn))}};
            const int count = double(d.m_fSegments) < 1.1 ? 1 : 2;
            const int shown = double(d.m_fSegments) < 1.999 ? 1 : 2;
            for (int r = 0; r < count; ++r) {
                const long a = std::clamp<long>(ranges[r][0], 0, nn);
                const long b = std::clamp<long>(ranges[r][1], a, nn);
                if (p.LinearRegression(int(a), int(b)) != DP_OK) {
                    // Zeros replace the results after a failed fit; otherwise the reverse block
                    // could show the numbers of the forward one.
                    p.m_fSlope = p.m_fIntercept = p.m_fCorrelation = 0;
                }
                if (r >= shown) continue;
                Emit(r == 0 ? "Forward:" : "Reverse:");
                Emit("Slp = " + CDataListDlg::FormatExp(p.m_fSlope, 3));
                Emit("Int = " + CDataListDlg::FormatExp(p.m_fIntercept, 3));
                Emit(Printf("Cor = %.5f", p.m_fCorrelation));
                Emit();
            }
            continue;
        }
        if (t == TECH_BE) {
            // The last value of the first block is the total charge and the last of the second
            // block the final current: Y(99) and Y(199) for nn = 100.
            Emit("Total Q = " + CDataListDlg::FormatExp(Y(nn - 1), 4) + "C");
            if (double(d.m_fHoldTime) >= 1e-5)
                Emit("Residue i = " + CDataListDlg::FormatExp(d.m_fSpare1, 4) + "A");
            else Emit("End i = " + CDataListDlg::FormatExp(Y(2L * nn - 1), 4) + "A");
            Emit();
            continue;
        }
        if (IsTimeTrace(t, d.m_fIncrE)) p.FindCurrentPeaks(int(from), int(to));
        else if (!In(t, {TECH_SHACV, TECH_BE, TECH_LVDT, TECH_ZCCC}))
            p.FindPeaks(int(from), int(to));
        // Every pass gets its heading, one that found nothing over an empty line: scripts
        // that read the listing count and find the passes by them.
        if (cv) Emit("Segment " + std::to_string(s) + ":");
        if (swv) Emit(s == 0 ? "Difference:" : s == 1 ? "Forward:" : "Reverse:");
        peakLines(false, false);
    }

    if (cv && L.m_bSecondChannel) {
        Emit("Current 2:");
        Emit();
        // The second channel's potentials and currents start at index nn in both arrays. They are
        // copied down to from..to, so the segment limits apply to the buffers directly.
        p.m_nPeakShape = L.m_nPeakShape;
        for (int s = 1; s <= passes; ++s) {
            long from, to;
            CvSegment(d, s, false, nn, from, to);
            if (s > 1 && from >= nn) break;
            p.m_fScanPolarity = (s % 2) ? d.m_fInitPN : float(1 - double(d.m_fInitPN));
            for (long i = from; i < to; ++i) {
                p.m_pfX[i] = X(nn + i);
                p.m_pfY[i] = Y(nn + i);
            }
            p.m_nPeaks = 0;
            p.FindPeaks(int(from), int(to));
            Emit("Segment " + std::to_string(s) + ":");
            // This channel's peaks are labelled with potential and charge unconditionally.
            peakLines(true, true);
        }
    }
}
