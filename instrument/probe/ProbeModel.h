#pragma once
// The probe above a substrate: a disk tip of radius a in an insulating sheath of RG = rg / a
// over a substrate whose surface may tilt and whose map holds conducting and insulating
// regions. The tip current follows the analytic approximations of positive feedback (over a
// conductor) and negative feedback (over an insulator) as functions of L = d / a, normalised
// to the bulk current far from the surface. A pure function of the tip's position.
#include "CellModel.h"

#include <complex>

struct StageModel;

// Normalised tip currents at L = d / a for a tip of the given RG.
double InsulatorFeedback(double L, double rg);
double ConductorFeedback(double L, double rg);

struct ProbeSubstrate {
    enum Kind { Insulator, Conductor, Disk } kind = Insulator;
    double tipRadiusUm = 5;
    double rg = 10;
    double bulkAmps = 1e-9;      // anodic tip current far from the surface
    double surfaceZUm = 25102.5; // stage Z of the surface below the start (60 um under the tip)
    double tiltX = 0, tiltY = 0; // surface Z change per um of X and Y
    double tiltOriginXUm = 25042.5, tiltOriginYUm = 25042.5; // where the tilt changes nothing
    // The conducting disk of the Disk map, in stage coordinates (um).
    double diskXUm = 25072.5, diskYUm = 25062.5, diskRadiusUm = 10;
    // A terrace: beyond stage X stepXUm the surface stands stepHeightUm nearer the tip,
    // rising over one tip radius.
    double stepXUm = 25062.5, stepHeightUm = 0;
    // The solution resistance between tip and reference far from the surface, and the tip's
    // capacitance in series with it.
    double bulkOhms = 50000, tipFarads = 1e-9;

    // The share of the tip's face over conductor at (x, y): 0 .. 1, blended over one tip
    // radius at the disk's edge.
    double ConductingShare(double x, double y) const;
    // The gap under the tip at stage position (x, y, z), at least 1 % of a.
    double Gap(double x, double y, double z) const;
    // The normalised tip current and the tip and substrate currents (A) at a position.
    double Normalised(double x, double y, double z) const;
    double TipAmps(double x, double y, double z) const;
    double SubstrateAmps(double x, double y, double z) const;
    // The tip-reference impedance at f (Hz): the solution resistance, which rises as the tip
    // nears an insulator and falls over a conductor as the feedback current does the
    // opposite, in series with the tip's capacitance.
    std::complex<double> Impedance(double x, double y, double z, double f) const;
};

// The tip's stage position (um): stepper plus piezo on each axis.
void TipPosition(const StageModel& stage, double& x, double& y, double& z);

// The probe as the instrument's cell: channel 1 (and the probe input 3) carry the tip
// current, the second current channel the substrate's, the reference input -E; with the
// cell off channel 1 reads the dummy.
class ProbeCell : public CellModel {
public:
    explicit ProbeCell(ProbeSubstrate substrate) : m_substrate(substrate) {}
    double ChannelVolts(const InstrumentState& state, int channel, double t) const override;
    void Reset(double) override {}
    double Advance(double, double) override { return 0; }
    double MeanCurrent() const override { return 0; }
    const ProbeSubstrate& Substrate() const { return m_substrate; }
    // The tip current where the stage holds the tip: what the impedance records ride on.
    double SteadyAmps(const InstrumentState& state, double e) const override;
    // The impedance under the tip where the stage holds it.
    std::complex<double> Impedance(const InstrumentState& state, double f,
                                   double eDc) const override;

private:
    ProbeSubstrate m_substrate;
};
