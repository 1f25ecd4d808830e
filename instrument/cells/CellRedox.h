#pragma once
// A redox couple O + n e- = R at a planar electrode: semi-infinite linear diffusion of R
// (equal diffusion coefficients, so c_O + c_R is the bulk concentration everywhere), solved
// by backward Euler on a grid that expands away from the electrode, with Butler-Volmer
// kinetics at the surface (standard rate constant k0, cathodic transfer coefficient alpha,
// so the oxidation goes with 1 - alpha; a large k0 is the Nernstian couple), a double-layer
// capacitance and an uncompensated resistance. The bulk holds R only, so a positive-going
// sweep oxidises it. The time step is at most 2 ms and, in a sweep unit, at most 0.05 mV of
// the sweep (SolverSteps), so the peaks stay within 0.1 mV of the continuous solution at
// every scan rate a real-time or stored sweep runs at.
//
// Sign: Advance returns the anodic current (oxidation positive); the instrument puts
// v = +I_anodic / S on the current output (see the protocol header).
#include "CellModel.h"

#include <memory>
#include <vector>

class SurfaceLayer;

struct RedoxOptions {
    double e0 = 0.2;            // formal potential (V)
    double n = 1;               // electrons
    double conc = 1e-6;         // bulk concentration of O and R together (mol/cm3; 1e-6 = 1 mM)
    double diff = 1e-5;         // diffusion coefficient (cm2/s)
    double area = 0.0707;       // electrode area (cm2)
    double cdl = 1e-6;          // double-layer capacitance (F)
    double ru = 0;              // uncompensated resistance (ohm)
    double tempC = 25;          // temperature (C)
    double collection = 0.3;    // share of electrode 1's product that reaches electrode 2
    double restRatio = 0;       // bulk c_O / c_R of the solution (0: R with a trace of O, which
                                // rests 0.15 V below E0)
    double volume = 0.1;        // solution volume of bulk electrolysis (cm3)
    double massTransfer = 0.01; // stirred mass-transfer coefficient of bulk electrolysis (cm/s)
    double k0 = 1e4;            // standard heterogeneous rate constant (cm/s; large = reversible)
    double alpha = 0.5;         // cathodic transfer coefficient
};

// Where the couple rests with the cell off: the Nernst potential of the bulk ratio, or
// 0.15 V below E0 with no ratio given (the reduced form and a trace of the oxidised one).
double CoupleRestPotential(const RedoxOptions& o);

// Substeps of a move of de volts over dt seconds: none longer than 2 ms nor wider than
// 0.05 mV, unless that would make them shorter than 0.1 us (a potential step).
int SolverSteps(double de, double dt);

class CellRedox : public CellModel {
public:
    explicit CellRedox(RedoxOptions o = {});
    // Brings the surface back to rest (bulk everywhere) at potential e.
    void Reset(double e) override;
    // Moves the applied potential linearly to e over dt seconds; the total anodic current
    // (faradaic + charging) at the end.
    double Advance(double e, double dt) override;
    double SweepTo(double e, double dt) override;
    double MeanCurrent() const override { return m_mean; }
    // Galvanostatic control: drives the anodic current `anodicAmps` (total, faradaic plus
    // charging) for dt seconds. The couple's flux and the double layer share the current at
    // the potential that balances them; when the couple
    // cannot carry it (the surface runs out of R, the transition time) the potential runs
    // to the compliance limit. Returns the electrode potential (with the iR drop).
    double AdvanceCurrent(double anodicAmps, double dt);
    // The anodic current at the instrument clock `now` (s) of the couple held at e since
    // `since` (s), stepped there from rest: the decay an i-t at e reads, for the commands that
    // take the DC current at a moment (the impedance records). Brought up to date from the
    // last call while the hold goes on.
    double HeldCurrent(double e, double since, double now);
    // The applied (or, under current control, the measured) potential.
    double Potential() const { return m_e; }
    double LastCurrent() const { return m_last; }
    double LastFaradaic() const { return m_faradaic; }
    const RedoxOptions& Options() const { return m_o; }
    // CoupleRestPotential of the couple's options: every open-circuit reading rests there.
    double RestPotential() const override;
    double BulkReduced() const;
    // The couple held at a DC potential, its surface at the Nernst ratio (CellImpedance.cpp).
    std::complex<double> Impedance(const InstrumentState& state, double f,
                                   double eDc) const override;
    StepLoad Load() const override { return {m_o.ru, m_o.cdl}; }
    CellRedox* Couple() override { return this; }
    // The current channel reads the last current; the potential inputs read -E.
    double ChannelVolts(const InstrumentState& state, int channel, double t) const override;
    // The adsorbed layer of a surface-interrogation run (CmdSisecmLayer.h): its current adds
    // to the couple's, and it holds the open-circuit potential while attached.
    void AttachSurface(std::shared_ptr<SurfaceLayer> layer) { m_surface = std::move(layer); }
    const std::shared_ptr<SurfaceLayer>& Surface() const { return m_surface; }

private:
    // One backward-Euler step of dt: solves the grid for a surface at 0 (into m_d) and its
    // response to a unit surface concentration (m_u), and the surface fluxes of both.
    void Solve(double dt, double& g0, double& gu);
    // The surface concentration of R the kinetics give at eTrue for the fluxes of Solve.
    double Surface(double eTrue, double g0, double gu) const;
    void Step(double eTrue, double dt);
    void StepCurrent(double amps, double dt);
    double Move(double e, double dt, int steps);

    RedoxOptions m_o;
    std::vector<double> m_x, m_c;            // grid (cm) and reduced-form concentration
    std::vector<double> m_a, m_b, m_cc, m_d; // tridiagonal scratch
    std::vector<double> m_u;                 // response to a unit surface concentration
    double m_eTrue = 0;                      // potential without the iR drop (current control)
    double m_e = 0;                          // applied potential now
    double m_last = 0;                       // total anodic current (A)
    double m_faradaic = 0;
    double m_mean = 0; // mean total current over the last Advance
    // The hold HeldCurrent last brought up to date (any other move of the couple ends it).
    bool m_holding = false;
    double m_holdE = 0, m_holdSince = 0, m_holdAt = 0;
    std::shared_ptr<SurfaceLayer> m_surface;
};
