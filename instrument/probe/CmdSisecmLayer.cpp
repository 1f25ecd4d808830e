#include "CmdSisecmLayer.h"
#include "PhysicalConstants.h"

#include "InstrumentState.h"

#include <algorithm>
#include <cmath>

namespace {
using phys::kFaraday;
} // namespace

double SurfaceLayer::Saturated() const { return kCoverage * m_o.area; }

double SurfaceLayer::Advance(double e, double dt, double faradaic)
{
    m_lastE = e;
    if (!(dt > 0)) return 0;
    const double nF = m_o.n * kFaraday;
    if (m_role == kSubstrate) {
        const double top = Saturated();
        if (faradaic > 0 && top > 0)
            m_adsorbed =
                std::min(top, m_adsorbed + kShare * faradaic / nF * (1 - m_adsorbed / top) * dt);
        return 0;
    }
    if (m_role != kProbe || m_adsorbed <= 0) return 0;
    const double f = nF / phys::RT(m_o.tempC);
    const double g = 1.0 / (1.0 + std::exp(std::clamp(-f * (e - m_o.e0), -200.0, 200.0)));
    const double before = m_adsorbed;
    m_adsorbed *= std::exp(-kTitration * g * dt);
    return nF * (before - m_adsorbed) / dt; // the charge the titration regenerated, over dt
}

double SurfaceLayer::OpenCircuit(double clockS) const
{
    if (m_disconnectS < 0) return m_lastE;
    const double rest = CoupleRestPotential(m_o);
    return rest + (m_lastE - rest) * std::exp(-std::max(0.0, clockS - m_disconnectS) / kOcpRelaxS);
}

void SurfaceLayer::Disconnect(double clockS) { m_disconnectS = clockS; }

std::shared_ptr<SurfaceLayer> SurfaceLayerOf(const InstrumentState& st)
{
    const auto redox = CoupleOf(st);
    return redox ? redox->Surface() : nullptr;
}

void EndSurfaceInterrogation(InstrumentState& st)
{
    if (const auto redox = CoupleOf(st)) redox->AttachSurface(nullptr);
}
