// The numeric data section of a data listing: the lead block, one line per written point
// with the technique's columns, the running charge and time, the segment markers and the
// parts after the point loop. Every index into the data set's copies is bounded: counts that
// do not fit the arrays give fewer lines, never a read outside them.
#include "datafile/ListingWriter.h"
#include "platform/ExponentText.h"
#include "platform/NumericCast.h"
#include "technique/TechniqueTraits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Writes the numeric part of a listing: titles first, then one line per written point, then tables
// that follow the loop. WriteData picks the layout from the technique and the format options, and
// hands image, Fourier and battery data to other methods of the writer. Charge and time are summed
// over the skipped points as well as the written ones, while the segment counters decide when a
// heading is due and, for sweep-step data, how long a point lasts. XDecimals runs before the loop,
// because its result has to be in place when X values are formatted.
int SListingWriter::XDecimals(long step) const
{
    // The result is a count of digits after the leading one. The floor may exceed 7 when many
    // significant figures are asked for, so the upper bound of the clamp below is raised with it;
    // std::clamp needs its low bound not above its high one.
    const int least = std::max(L.m_fmt.nSigFigures - 1, 0);
    double largest = 0, closest = 0;
    // Steps like the point loop, so only the X values that get written decide the precision.
    for (long i = 0; i < n(); i += step) {
        const double x = X(i);
        if (!std::isfinite(x)) continue;
        largest = std::max(largest, std::fabs(x));
        const double gap = i + step < n() ? std::fabs(double(X(i + step)) - x) : 0;
        if (std::isfinite(gap) && gap > 0 && (closest == 0 || gap < closest)) closest = gap;
    }
    // Also covers a single point, equal X values and all zeros, where log10 would have nothing
    // valid to work on.
    if (!(largest > 0) || !(closest > 0)) return least;
    // A gap a little under a power of ten (0.0999 from single-precision times) counts as it.
    const int magnitude = int(std::floor(std::log10(largest)));
    // With X up to 10 and gaps of 0.001 the magnitude is 1 and the resolution -3, giving 4 digits,
    // as in 1.0001e1. The 0.05 lifts gaps from about 0.89 of a power of ten up to that power.
    const int resolution = int(std::floor(std::log10(closest) + 0.05));
    // Single precision holds no more than eight significant digits.
    return std::clamp(magnitude - resolution, least, std::max(least, 7));
}

void SListingWriter::WriteData()
{
    const int t = L.m_nTechnique;
    const auto& f = L.m_fmt;
    const long nn = n();
    const long step = std::max<int32_t>(f.nPointInterval, 1);
    const bool battery = (t == TECH_CP || t == TECH_ICHRG) && f.bCpBatteryTest;
    const bool digiSim = InFile() && f.bDigiSimFormat && (t == TECH_CV || t == TECH_LSV);
    const bool bareImpedance = InFile() && f.b3ColumnImpedance && IsImpedanceTechnique(t);
    const bool lead = AnySection() && !bareImpedance;

    // Must come before the loop, since BatteryPoint and BatterySummary use the state without
    // testing it.
    if (battery) BatteryPrepare();

    if (lead) {
        if (digiSim) WriteDigiSimHeader();
        // The images take the place of the point loop, so nothing after this runs for these
        // techniques once the lead block is written.
        if (t == TECH_SECM || t == TECH_SPC) {
            WriteImages();
            return;
        }
        if (!digiSim) {
            Emit(L.BuildColumnTitles());
            Emit();
        }
        if ((t == TECH_CV || t == TECH_LSV) && f.bSegmentSeparator && !f.bDigiSimFormat)
            Emit("Segment 1:");
        if ((t == TECH_CA || t == TECH_CC) && f.bSegmentSeparator) Emit("Step 1:");
        // A segment of three points or fewer gets no heading; the markers inside the loop apply
        // the same limit.
        if (t == TECH_SSF && f.bSegmentSeparator && L.m_anSegmentEnd[1] - L.m_anSegmentEnd[0] > 3)
            Emit("Segment 1:");
        if (t == TECH_SISECM) Emit("Substrate:");
    }

    // Replaces the point loop and everything after it, but leaves the headings already written
    // above the table.
    if (L.m_bProcFourier) {
        WriteFourierTable();
        return;
    }

    // Time step of the running sums.
    const bool sweep = t == TECH_CV || t == TECH_LSV || t == TECH_TAFEL;
    const double si = d.m_fSampleInterval;
    // For sweeps the sample interval is a potential step, so time per point is step over scan
    // rate: 0.001 V at 0.1 V/s is 0.01 s. A zero scan rate gives zero time instead of a division
    // by zero.
    const double dtSweep = d.m_fScanRate != 0 ? si / d.m_fScanRate : 0.0;
    double Q = 0, T = 0;
    int segment = 1;    // CV segment counter
    int ssfSegment = 1; // working segment of sweep-step functions
    // Points from the initial potential to the first turning point, downwards to lowE when
    // m_fInitPN is 0 and upwards to highE otherwise. From 0.5 V to 0 V in 0.001 V steps this is
    // 500.1, later cut to 500.
    const double L1 = d.m_fInitPN == 0
                          ? (si != 0 ? (double(d.m_fInitE) - d.m_fLowE) / si + 0.1 : 0)
                          : (si != 0 ? (double(d.m_fHighE) - d.m_fInitE) / si + 0.1 : 0);
    // Points in one full sweep between the two limits, the length of each segment after the first.
    const double w = si != 0 ? (double(d.m_fHighE) - d.m_fLowE) / si : 0;

    // Reads ssfSegment by reference, so the time step changes as soon as the loop passes a marker.
    // Odd segments are sweeps, each with its own rate (segment 3 uses entry 1); even ones are
    // steps, where each point lasts m_fRunTime. The clamp keeps the entry within 0 to 5.
    auto dtAt = [&](long /*i*/) -> double {
        if (sweep) return dtSweep;
        if (t == TECH_SSF) {
            if (ssfSegment % 2) {
                const int k = std::clamp((ssfSegment - 1) / 2, 0, 5);
                return d.m_afSampleWidthN[k] != 0 ? si / d.m_afSampleWidthN[k] : 0.0;
            }
            return d.m_fRunTime;
        }
        return si;
    };
    const bool e1 = L.m_bE1On != 0;
    const bool second = L.m_bSecondChannel || L.m_bAuxRecording;
    m_nXDecimals = XDecimals(step);

    // With a step of 5, point 10 adds points 6 to 10, so thinning the listing does not thin the
    // integral. Each printed sum includes its own point.
    for (long i = 0; i < nn; i += step) {
        // Running sums over the points since the last written one.
        for (long j = (i == 0 ? 0 : i - step + 1); j <= i; ++j) {
            const double dt = dtAt(j);
            Q += double(Y(j)) * dt;
            T += dt;
        }
        const std::string q = E(float(Q));
        line.clear();
        // BatteryPoint emits its own lines, sometimes several or none, so this branch has no Emit.
        if (battery) {
            BatteryPoint(i);
        } else if (WriteSpecialPoint(i)) {
            Emit();
        } else {
            // clang-format off
            switch (t) {
            // The columns and their order have to stay in step with the titles from
            // BuildColumnTitles; a condition changed here alone would shift values under the wrong
            // heading.
            case 0: case 1:
                if (digiSim) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "%.3f, %+.3e", double(X(i)), double(Y(i)));
                    line = vnk::ThreeDigitExponent(buf);
                    break;
                }
                // A step of 0.001 prints three decimals; a finer one, such as 0.0005, needs the
                // fourth to keep neighbouring points apart.
                line = F(X(i), si > 0.000999 ? 3 : 4);
                if (e1) Col(E(Y(i)));
                // Y holds its curves one after another in blocks of nn values: with nn = 1000,
                // point 5 of the second curve is Y(1005) and of the fourth Y(3005).
                if (second) Col(E(Y(nn + i)));
                if (L.m_bQcm) Col(E(Y(nn + i)));
                if (L.m_bHasY2) Col(F(Y2(i), 1));
                if ((f.bCharge || f.bChargeResetEverySegment) && e1) Col(q);
                if (f.bTime) Col(E(float(T)));
                break;
            case 2: case 6: case 7: case 22: case 13:
                line = F(X(i), 3);
                if (e1) Col(E(Y(i)));
                if (L.m_bSecondChannel) Col(E(Y(nn + i)));
                break;
            case 3: {
                line = F(X(i), 3);
                Col(E(Y(i)));
                const double a = std::fabs(double(Y(i)));
                // Zero has no logarithm, so it is shown as that of 1e-20, which is -20.
                Col(E(float(std::log10(a == 0 ? 1e-20 : a))));
                if (f.bTime) Col(E(float(T)));
                break;
            }
            case 8:
                line = F(X(i), 3);
                if (!L.m_bSecondChannel) {
                    if (e1) {
                        Col(E(Y(i)));
                        Col(E(Y(nn + i)));
                        Col(E(Y(2 * nn + i)));
                    }
                } else {
                    Col(E(Y(i)));
                    Col(E(Y(3 * nn + i)));
                }
                break;
            case 11:
                line = EX(X(i));
                if (e1) Col(E(Y(i)));
                if (second) Col(E(Y(nn + i)));
                if (L.m_bQcm) Col(E(Y(nn + i)));
                if (L.m_bHasY2) Col(F(Y2(i), 1));
                if (f.bCharge && e1) Col(q);
                break;
            case 12:
                line = F(X(i), 3);
                Col(E(Y(i)));
                Col(E(Y(nn + i)));
                break;
            case 18:
                line = F(X(i), 3);
                if (L.m_bSecondChannel) {
                    Col(E(Y(i)));
                    Col(E(Y(nn + i)));
                } else if (L.m_bDpaAllCurrents) {
                    // The difference of the two sampled currents comes first, followed by the two
                    // values it is made from.
                    Col(E(float(double(Y(nn + i)) - Y(i))));
                    Col(E(Y(i)));
                    Col(E(Y(nn + i)));
                } else {
                    Col(E(Y(i)));
                }
                break;
            case 20:
                if (L.m_bDdpaAllCurrents) {
                    line = F(X(i), 3);
                    for (long k = 0; k < 4; ++k) Col(E(Y(k * nn + i)));
                    break;
                }
                [[fallthrough]];
            case 4: case 5: case 19: case 27: case 29: case 33:
            case 15: case 43: case 16: case 21: case 32: case 38:
                line = EX(X(i));
                if (e1) Col(E(Y(i)));
                if (second) Col(E(Y(nn + i)));
                if (L.m_bQcm) {
                    Col(q);
                    Col(E(Y(nn + i)));
                }
                if (L.m_bHasY2) Col(F(Y2(i), 1));
                if ((t == TECH_CA || t == TECH_STEP || t == TECH_SSF) && f.bCharge) Col(q);
                break;
            case 26:
                line = EX(X(i));
                if (e1) Col(E(Y(i)));
                if (second) Col(E(Y(nn + i)));
                if (L.m_bQcm) Col(E(Y(nn + i)));
                if (L.m_bHasY2) Col(F(Y2(i), 1));
                break;
            case 30:
                line = F(X(i), 3);
                Col(F(Y(i), 2));
                if (L.m_bHasY2) Col(F(Y2(i), 1));
                break;
            case 31:
                line = F(X(i), 3);
                Sep();
                // A curve with no width is left out, but the others keep their block: without the
                // second, the columns come from blocks 0 and 2.
                for (int k = 0; k < 3; ++k)
                    if (d.m_afSampleWidthN[2 * k + 1] > 0) {
                        line += E(Y(k * nn + i));
                        Sep();
                    }
                break;
            case 37:
                line = EX(X(i));
                Col(E(Y(i)));
                if (L.m_nOcpMode == 2) Col(E(Y(nn + i)));
                break;
            case 40: case 42:
                line = F(X(i), 3);
                Col(F(Y(i), 1));
                Col(F(Y(nn + i), 6));
                Sep();
                break;
            default:
                line = F(X(i), 3);
                if (e1) Col(E(Y(i)));
                if (second || L.m_bQcm) Col(E(Y(nn + i)));
                if (L.m_bHasY2) Col(F(Y2(i), 1));
                break;
            }
            // clang-format on
            Emit();
        }

        // Segment markers.
        if (!AnySection()) continue;
        if ((t == TECH_CV || t == TECH_LSV) && !digiSim) {
            // Index of the first point of the next segment. With L1 = 500.1 and w = 1000 the ends
            // are 500, 1500 and 2500; the small additions guard against a quotient just below a
            // whole number.
            const long e = segment == 1 ? vnk::TruncWithin2e9(L1)
                                        : vnk::TruncWithin2e9((segment - 1) * w + L1 + 0.001);
            // True for the last written point before the end: with e = 500 and a step of 5 that is
            // point 495. Ends close to the last point are passed over, so no heading stands
            // without data under it.
            if (e - step <= i && i < e && i < nn - step - 2) {
                ++segment;
                // Happens with or without the printed separator. Only the charge restarts; the
                // time runs on.
                if (f.bChargeResetEverySegment) Q = 0;
                if (f.bSegmentSeparator) {
                    Emit();
                    Emit("Segment " + std::to_string(segment) + ":");
                }
            }
        } else if (t == TECH_CA || t == TECH_CC) {
            const long steps = vnk::TruncWithin2e9(double(d.m_fSegments) + 0.001);
            const long m = L.m_nStepPoints;
            // Only the step ends near point i can mark it.
            for (long j = std::max<long>(1, i / std::max<long>(m, 1));
                 m > 0 && j < steps && j <= i / m + 1 + step / m; ++j)
                if (j * m - step <= i && i < j * m && f.bSegmentSeparator) {
                    Emit();
                    Emit("Step " + std::to_string(j + 1) + ":");
                }
        } else if (t == TECH_SSF) {
            if (i == long(L.m_anSegmentEnd[0]) - 1 && L.m_anSegmentEnd[0] > 3) {
                // Set even when no separators are wanted, because dtAt depends on it.
                ssfSegment = 2;
                if (f.bSegmentSeparator) {
                    Emit();
                    Emit("Segment 2:");
                }
            }
            for (int k = 1; k < 12; ++k) {
                // The end of entry k opens segment k + 2, so entry 1 leads to segment 3.
                const long ek = L.m_anSegmentEnd[k], ep = L.m_anSegmentEnd[k - 1];
                if (ek - step <= i && i < ek && ek - ep > 3 && i < nn - 1 - step) {
                    ssfSegment = k + 2;
                    if (f.bSegmentSeparator) {
                        Emit();
                        Emit("Segment " + std::to_string(k + 2) + ":");
                    }
                }
            }
        }
    }

    // After the point loop.
    if (battery) BatterySummary();
    // Battery listings have already printed these currents among their points, so only the plain
    // layout lists them here.
    if ((t == TECH_CP || t == TECH_ICHRG) && !battery && L.m_bHoldCurrents && si > 0) {
        const long hh = vnk::TruncWithin2e9(d.m_afStepTime[2] / si + 0.1);
        const long hl = vnk::TruncWithin2e9(d.m_afStepTime[3] / si + 0.1);
        if (hh != 0 || hl != 0) {
            Emit();
            Emit("Hold Time/sec, Current/A");
            double time = 0;
            // Bounded by the stated count and by the values really held, so a count too large
            // gives a shorter table.
            const long end = std::min<long>(nn + L.m_nExtraPoints, long(L.m_Y.size()));
            for (long p = nn; p < end; ++p) {
                time += si;
                line = F(float(time), 3);
                Col(CDataListDlg::FormatExp(Y(p), 3));
                Sep();
                Emit();
            }
        }
    }
    if (t == TECH_SISECM && AnySection()) {
        Emit("Probe:");
        if (L.m_nProbeStepMode == 0) {
            line = "Potential/V";
            Col("i/A");
            Emit();
        } else if (L.m_nProbeStepMode == 1) {
            line = "Time/sec";
            Col("i/A");
            Emit();
        }
        // The probe curve sits behind the nn substrate points and is thinned by the same step.
        const long end = std::min<long>(nn + L.m_nExtraPoints, long(L.m_Y.size()));
        for (long p = nn; p < end; p += step) {
            line = F(X(p), 3);
            Col(E(Y(p)));
            Emit();
        }
    }
    if (t == TECH_IMP && L.m_bFromFit) WriteImpedanceFit();
    if (t == TECH_FTACV) WriteFtacvTables();
}
