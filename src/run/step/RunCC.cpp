// Chronocoulometry: the potential steps of chronoamperometry with the charge as the value.
// With a current range the instrument sends currents and the charge is their integral;
// with a charge range (sensitivity index 12 to 15) its integrator measures the charge and
// sends the integrator's output, after two words of which the second is its offset. On the
// most sensitive charge range the instrument resets the integrator when its output runs
// out of range and marks that point's word in its lowest bit.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/step/StepSampling.h"

#include <algorithm>
#include <cstdio>

float g_fCcCapCal = 1.0f;

namespace {

struct ChargeRange {
    float scale; // C/V
    int switches[3];
};
constexpr ChargeRange kChargeRanges[4] = {
    {1e-6f, {0, 0, 0}}, {1e-7f, {0, 0, 1}}, {1e-8f, {0, 1, 1}}, {1e-9f, {1, 1, 1}}};

bool ChargeMode(const CRunEngine& e) { return e.m_nSensIndex >= 12 && e.m_nSensIndex <= 15; }

} // namespace

void CRunEngine::SetUpIntegrator()
{
    m_wAcqMode = std::min(m_wAcqMode + 10, 12);
    const ChargeRange& r = kChargeRanges[m_nSensIndex - 12];
    m_fSensInUse = r.scale;
    for (int k = 0; k < 3; ++k) m_wGainSwitch[k] = r.switches[k];
    SetInputConfig(10, r.switches[0], r.switches[1], r.switches[2]);
    m_wAcqOption[1] = m_wAcqMode == 12 && m_nSensIndex == 12 ? 1 : 0;
}

void CRunEngine::RunCC(DC* dc)
{
    const bool charge = ChargeMode(*this);
    const int total = PlanStepRun(2);
    const float I = m_fSampleInterval;
    m_wAcqOption[1] = 0;
    LayOutLivePlot(dc);
    if (!StartStepRun(dc, charge)) return;
    const int mode = m_wAcqMode;
    const bool marked = m_wAcqOption[1] == 1;

    // The integrator's offset: the second of the two words before the first point.
    double Z = 0;
    if (charge) {
        m_link.ReadUInt16();
        Z = engine::Volts(*this, m_link.ReadUInt16(), 1);
    }
    const double S = m_fSensInUse, K = g_fCcCapCal != 0 ? g_fCcCapCal : 1.0f;
    // Reset tracking: base, countdown, previous voltage, and the charges so far (the
    // tracking carries their last increment; the stored values may be inverted).
    double B = 0, P = 0, prev1 = 0, prev2 = 0;
    int N = 0;
    double Q = 0;
    for (int i = 0; i < total; ++i) {
        const float x = static_cast<float>((i + 1) * double(I));
        m_pfX[i] = x;
        double v = 0;
        bool reset = false;
        if (mode <= 5) {
            v = engine::Volts(*this, steprun::ReadValue(*this, dc, mode), 1);
        } else {
            const double w = ReadWord(dc);
            v = engine::Volts(*this, w, 1) - Z;
            reset = marked && (vnk::TruncUnchecked(w + 0.001) & 1) != 0;
        }
        if (m_bStopped) break;
        engine::CheckOverflow(*this, dc, static_cast<float>(v), 1);

        if (mode <= 5) {
            Q += -v * S * I;
        } else if (!marked) {
            Q = -v * S / K;
        } else {
            if (reset) {
                Q += (P < 0 ? -0.06 : 0.06) * S / K;
                B = (i >= 2 ? (prev1 - prev2) / 2 : 0.0) + Q;
                Z = 0;
                N = 2;
            }
            if (N > 0) {
                --N;
                if (i > 2) Q += prev1 - prev2;
            } else {
                Q = -v * S / K + B;
            }
            P = v;
        }
        m_fCharge = static_cast<float>(Q);
        prev2 = prev1;
        prev1 = m_fCharge;
        const float y = m_bCathodicPositive ? m_fCharge : -m_fCharge;
        m_pfY[i] = y;
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.6fs  Q = %+.3eC      ", double(x),
                      double(y));
        StatusLine(dc, m_nStatusY, m_szStatus);
        const bool polled = (mode >= 3 && mode <= 5) || mode == 12;
        if (EndStepPoint(dc, i, y, polled)) break;
    }
    m_nSamplingPoints = m_nStepPoints;
    m_nReadLimitMs = 0;
}
