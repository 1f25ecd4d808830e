#include "ProbeModel.h"
#include "PhysicalConstants.h"

#include "InstrumentState.h"
#include "StageModel.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"

#include <algorithm>
#include <cmath>

namespace {
using phys::kPi;
}

// Negative feedback over an inert insulator, as published analytically.
double InsulatorFeedback(double L, double rg)
{
    const double k = 2.08 / std::pow(rg, 0.358);
    const double num = k * (L - 0.145 / rg) + 1.585;
    const double den = k * (L + 0.0023 * rg) + 1.57 + std::log(rg) / L +
                       2.0 / (kPi * rg) * std::log(1 + kPi * rg / (2 * L));
    return num / den;
}

// Positive feedback over a conductor held at the diffusion limit, as published analytically.
double ConductorFeedback(double L, double rg)
{
    const double u = 1 - 2 / kPi * std::acos(1 / rg);
    const double alpha = std::log(2.0) + std::log(2.0) * u -
                         std::log(2.0) * (1 - std::pow(2 / kPi * std::acos(1 / rg), 2));
    const double beta = 1 + 0.639 * u - 0.186 * (1 - std::pow(2 / kPi * std::acos(1 / rg), 2));
    return alpha + kPi / (4 * beta * std::atan(L)) +
           (1 - alpha - 1 / (2 * beta)) * 2 / kPi * std::atan(L);
}

double ProbeSubstrate::ConductingShare(double x, double y) const
{
    switch (kind) {
    case Insulator: return 0;
    case Conductor: return 1;
    case Disk: {
        const double r = std::hypot(x - diskXUm, y - diskYUm);
        return std::clamp((diskRadiusUm - r) / (2 * tipRadiusUm) + 0.5, 0.0, 1.0);
    }
    }
    return 0;
}

double ProbeSubstrate::Gap(double x, double y, double z) const
{
    const double rise = stepHeightUm * std::clamp((x - stepXUm) / tipRadiusUm + 0.5, 0.0, 1.0);
    const double surface =
        surfaceZUm + tiltX * (x - tiltOriginXUm) + tiltY * (y - tiltOriginYUm) - rise;
    return std::max(surface - z, 0.01 * tipRadiusUm);
}

double ProbeSubstrate::Normalised(double x, double y, double z) const
{
    const double L = Gap(x, y, z) / tipRadiusUm;
    const double share = ConductingShare(x, y);
    return share * ConductorFeedback(L, rg) + (1 - share) * InsulatorFeedback(L, rg);
}

double ProbeSubstrate::TipAmps(double x, double y, double z) const
{
    return bulkAmps * Normalised(x, y, z);
}

double ProbeSubstrate::SubstrateAmps(double x, double y, double z) const
{
    // The substrate regenerates what the tip collects beyond the hindered diffusion.
    const double L = Gap(x, y, z) / tipRadiusUm;
    const double share = ConductingShare(x, y);
    return -bulkAmps * share * (ConductorFeedback(L, rg) - InsulatorFeedback(L, rg));
}

std::complex<double> ProbeSubstrate::Impedance(double x, double y, double z, double f) const
{
    const double ohms = bulkOhms / std::max(Normalised(x, y, z), 1e-3);
    const double w = 2 * kPi * std::max(f, 1e-6);
    return {ohms, -1 / (w * tipFarads)};
}

void TipPosition(const StageModel& stage, double& x, double& y, double& z)
{
    double* out[3] = {&x, &y, &z};
    for (int i = 0; i < 3; ++i)
        *out[i] = stage.stepper[i].positionNm / 1000.0 + stage.piezo[i].positionUm;
}

std::complex<double> ProbeCell::Impedance(const InstrumentState& s, double f, double) const
{
    double x = 0, y = 0, z = 0;
    TipPosition(s.stage, x, y, z);
    return m_substrate.Impedance(x, y, z, f);
}

double ProbeCell::SteadyAmps(const InstrumentState& s, double) const
{
    double x = 0, y = 0, z = 0;
    TipPosition(s.stage, x, y, z);
    return m_substrate.TipAmps(x, y, z);
}

double ProbeCell::ChannelVolts(const InstrumentState& s, int channel, double) const
{
    double x = 0, y = 0, z = 0;
    TipPosition(s.stage, x, y, z);
    // clang-format off
    switch (channel) {
    case 0: case 3:
        return CurrentOutputVolts(s, s.cellOn ? m_substrate.TipAmps(x, y, z) : AppliedPotential(s) / kDummyCellOhms);
    case 9: return -AppliedPotential(s); // the reference input: the potentiostat holds E
    case 2: return SecondCurrentVolts(s, s.cellOn ? m_substrate.SubstrateAmps(x, y, z) : 0.0);
    default: return 0.0;
    }
    // clang-format on
}
