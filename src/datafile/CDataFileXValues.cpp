// End of the data-file walk: the technique check and the X values of files that do not store
// them, regenerated from the run's parameters.
#include "datafile/CDataFile.h"
#include "platform/NumericCast.h"
#include "technique/SweepSteps.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace {
// Decides at the end of the walk whether the X array stays as it is, and otherwise computes it
// from the run parameters. EndOfWalk first checks the technique, against this list only when no
// techniqueAvailable hook is set, and returns early where X is not to be rebuilt. The rest goes to
// GenerateX, which writes the x values of curve k at k times the point count. Sweeps that turn at
// limits are stepped by Bouncer; the other x values are running sums of a step. A false result
// from GenerateX becomes an error and a 0 from EndOfWalk.
bool OfferedTechnique(int32_t t)
{
    return (t >= 0 && t <= 29) || (t >= 32 && t <= 34) || (t >= 37 && t <= 42);
}

// A sweep's potentials from `start` between the window limits, as the run stepped them.
struct Bouncer {
    // x is the current potential. Callers store x before calling Move, so the first point is the
    // start potential itself.
    double x, step, low, high;
    bool up;
    SweepSteps steps;
    void Move()
    {
        int dir = up ? 1 : 0;
        steps.Step(x, dir, low, high, step);
        up = dir == 1;
    }
};
} // namespace

int CDataFile::EndOfWalk()
{
    if (!m_pOut && m_nModel != 0) {
        bool ok = m_hooks.techniqueAvailable ? m_hooks.techniqueAvailable(m_nTechnique) != 0
                                             : OfferedTechnique(m_nTechnique);
        if (!ok) {
            // A refused technique is reported but does not make the function return 0: with
            // technique 0 and no points, the code below has nothing to generate.
            ShowError(DFE_INVALID_TECHNIQUE);
            m_nPoints = 0;
            m_nTechnique = 0;
        }
    }
    if (m_bFourierSpectrum || m_pOut) return 1;
    const int t = m_nTechnique;
    const int32_t N = m_nPoints;
    if (t == TECH_IMP || t == TECH_IMPT || t == TECH_IMPE) return 1;
    if (t == TECH_PAC) {
        // The x values read for the first curve also serve the second channel.
        if (m_bDualChannel)
            for (int32_t i = 0; i < N && int64_t(N) + i < m_nDataLength; ++i)
                m_pfX[N + i] = m_pfX[i];
        return 1;
    }
    // The stored flag counts for these two techniques only; for others it is cleared, so that X is
    // generated.
    if (t != TECH_CV && t != TECH_SCV) m_bXStored = 0;
    if (m_bXMathOperation || m_bPointsRemoved || m_bXStored) return 1;
    if (!GenerateX()) {
        m_strErrorDetail = "The potentials or times of " + ErrorFileName() +
                           " cannot be rebuilt from its parameters.";
        ShowError(DFE_NOT_PROPER);
        return 0;
    }
    return 1;
}

bool CDataFile::GenerateX()
{
    const int t = m_nTechnique;
    const int32_t N = m_nPoints;
    const bool two = m_bDualChannel || m_bAuxRecording || m_bQcmOn;
    float* X = m_pfX;
    // Curves written below must lie inside the array.
    auto put = [&](int k, int32_t i, double v) {
        // Multiplied in 64 bits: curve 3 of a billion points would start at 3e9, past the 32-bit
        // range.
        int64_t at = int64_t(k) * N + i;
        if (at < m_nDataLength) X[at] = float(v);
    };

    if (t >= 0 && t <= 3) {
        // A cyclic or linear sweep run at more than 1 mV a point took its first reading a
        // step (or half of one) past Init E; the file keeps how far, in a float that other
        // writers leave as they please: anything but a number within one step is no offset.
        const double step = SweepSteps::StepOf(m_fSampleInterval);
        // Rounding to 1e-6 removes the float's noise, so that a stored 0.001 is 0.001 again as a
        // double.
        double first = t <= 1 ? std::round(double(m_fSpare2) * 1e6) / 1e6 : 0.0;
        // The negated comparison also turns a NaN into 0. With a step of 0.002 an offset of 0.002
        // stays and 0.005 is dropped; the 1e-9 allows for rounding at the limit.
        if (!(std::fabs(first) <= step + 1e-9)) first = 0.0;
        Bouncer b{double(m_fInitE) + first,
                  step,
                  m_fLowE,
                  m_fHighE,
                  vnk::TruncOr<int32_t>(m_fInitPN, 0) == 1,
                  {}};
        for (int32_t i = 0; i < N; ++i) {
            put(0, i, b.x);
            if (two) put(1, i, b.x);
            b.Move();
        }
        return true;
    }
    if (t == TECH_SISECM) {
        if (m_nScanDirection == 0) {
            double a = m_afSweepInitE[0], e = m_afSweepFinalE[0];
            m_fLowE = float(std::min(a, e));
            m_fHighE = float(std::max(a, e));
            Bouncer b{a, SweepSteps::StepOf(m_fSampleInterval3), m_fLowE, m_fHighE, a <= e, {}};
            for (int32_t i = 0; i < N; ++i) {
                put(0, i, b.x);
                b.Move();
            }
        } else if (m_nScanDirection == 1) {
            double x = 0;
            for (int32_t i = 0; i < N; ++i) {
                // Added before storing, so the first point lies one interval after zero: 0.5, 1,
                // 1.5 for an interval of 0.5.
                x += double(m_afStepTime[0]);
                put(0, i, x);
            }
        }
    } else if (t == TECH_SSF) {
        int s = 0;
        double x = m_afSweepInitE[0];
        double step = m_afSweepInitE[0] <= m_afSweepFinalE[0] ? double(m_fSampleInterval)
                                                              : -double(m_fSampleInterval);
        for (int32_t i = 0; i < N; ++i) {
            // m_anStepPoints holds segment ends, and the loop passes over empty segments. With
            // ends 100 and 150, points 0 to 99 belong to segment 0 and 100 to 149 to segment 1.
            while (i >= m_anStepPoints[s]) {
                if (++s >= 12) return false; // segment ends must cover every point
                // Even segments are sweeps that start from their own potential; odd ones restart x
                // at 0 and advance by m_fRunTime.
                if (s % 2 == 0) {
                    x = m_afSweepInitE[s / 2];
                    step = m_afSweepInitE[s / 2] <= m_afSweepFinalE[s / 2]
                               ? double(m_fSampleInterval)
                               : -double(m_fSampleInterval);
                } else {
                    x = 0;
                    step = m_fRunTime;
                }
            }
            x += step;
            put(0, i, x);
        }
    } else {
        // Unless a case below changes it, x runs from 0 in sample intervals.
        double x = 0, step = m_fSampleInterval;
        // clang-format off
        switch (t) {
        case 4: case 5: case 11: case 12: case 15: case 16: case 18: case 20: case 21: case 25:
        case 26: case 29: case 30: case 31: case 32: case 33: case 36: case 37: case 38: case 42:
        case 43: break;
        case 40: step = m_fPulsePeriod; break;
        case 41: x = m_fInitE; break;
        case 19:
            // With no increment x keeps the default run; otherwise it starts at the third step
            // potential and moves towards Final E.
            if (m_fIncrE == 0) break;
            x = m_afStepE[2];
            step = m_fFinalE > m_afStepE[2] ? std::fabs(double(m_fIncrE)) : -std::fabs(double(m_fIncrE));
            break;
        default:
            x = m_fInitE;
            // The increment's own sign is ignored and the direction comes from the two potentials:
            // from 0.5 to 0 in steps of 0.004 the points are 0.496, 0.492 and so on.
            step = m_fInitE < m_fFinalE ? std::fabs(double(m_fIncrE)) : -std::fabs(double(m_fIncrE));
            break;
        }
        // clang-format on
        const int32_t half = vnk::TruncOr<int32_t>(m_fTotalPoints, 0) / 2;
        for (int32_t i = 0; i < N; ++i) {
            // The second of two segments runs back. With 1000 total points, point 499 is the
            // turning point and point 500 lies one interval below it.
            if (t == TECH_FTACV && m_fSegments == 2 && i >= half) x -= double(m_fSampleInterval);
            else x += step;
            // clang-format off
            switch (t) {
            case 8: case 9: case 10:
                for (int k = 0; k < 4; ++k) put(k, i, x);
                break;
            case 40: case 12: case 42:
                put(0, i, x);
                put(1, i, x);
                break;
            case 41: case 43: case 30: put(0, i, x); break;
            case 18:
                put(0, i, x);
                if (m_bDpaSecondCurve) put(1, i, x);
                break;
            case 20:
                put(0, i, x), put(1, i, x);
                if (m_bDdpaSecondPair) put(2, i, x), put(3, i, x);
                break;
            case 31:
                if (m_nSstepSweeps >= 1 && m_nSstepSweeps <= 3)
                    for (int k = 0; k < m_nSstepSweeps; ++k) put(k, i, x);
                break;
            case 37:
                put(0, i, x);
                if (m_nNoiseMode == 2) put(1, i, x);
                break;
            case 25:
                if (!m_bSourceFit) put(0, i, x);
                // Copies X[i] and not x, because for a fitted source the first curve keeps the
                // values it already has.
                if (m_bDualChannel || m_nProbeMode == 3 || m_nProbeMode == 4) put(1, i, X[i]);
                break;
            default:
                put(0, i, x);
                if (two) put(1, i, x);
                break;
            }
            // clang-format on
        }
    }
    // X of the values after the points.
    if (m_nVersion >= 25) {
        const int32_t M = m_nExtraPoints;
        // The values after the points end at the count or the arrays' end (a damaged count
        // may be near the largest integer).
        const int32_t end = int32_t(std::min<int64_t>(int64_t(N) + std::max(M, 0), m_nDataLength));
        if ((t == TECH_CP || t == TECH_ICHRG) && M > 0) {
            double x = 0;
            // The x values of these extra points start again from zero with their own interval,
            // not from the last point's x.
            for (int32_t j = N; j < end; ++j) {
                x += double(m_fSampleInterval2);
                X[j] = float(x);
            }
        } else if (t == TECH_SISECM && M > 0) {
            if (m_nSiMode == 0) {
                double a = m_afSweepInitE[1], e = m_afSweepFinalE[1];
                m_fLowE = float(std::min(a, e));
                m_fHighE = float(std::max(a, e));
                Bouncer b{a, SweepSteps::StepOf(m_fSampleWidth), m_fLowE, m_fHighE, a <= e, {}};
                for (int32_t j = N; j < end; ++j) {
                    X[j] = float(b.x);
                    b.Move();
                }
            } else if (m_nSiMode == 1) {
                double x = 0;
                for (int32_t j = N; j < end; ++j) {
                    x += double(m_afStepTime[1]);
                    X[j] = float(x);
                }
            }
        }
    }
    return true;
}
