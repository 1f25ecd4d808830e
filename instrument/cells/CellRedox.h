#pragma once
// A redox couple O + n e- = R at a planar electrode: semi-infinite linear diffusion of R
// (equal diffusion coefficients, so c_O + c_R is the bulk concentration everywhere), solved
// on a grid that expands away from the electrode, with Butler-Volmer
// kinetics at the surface (standard rate constant k0, cathodic transfer coefficient alpha,
// so the oxidation goes with 1 - alpha; a large k0 is the Nernstian couple), a double-layer
// capacitance charged through an uncompensated resistance. The bulk holds R (with a trace of O), so
// a positive-going sweep oxidises it. Time goes by the two-step backward differentiation formula
// (second order, and damping at a jump), started by a backward-Euler step after every jump of the
// potential (a move faster than the potentiostat's rise) or of the current under current control;
// the substeps start at 2 us after a jump and grow by 5 % a substep towards a twentieth of the
// time since it, none longer than 2 ms while a stream reads (0.5 s in a hold between streams),
// and in a sweep none wider than 0.05 mV of the sweep, so the current after a step keeps within
// 1 % of the exact one from the first millisecond (and a square wave's to 20 kHz) and the peaks
// of a sweep within 0.1 mV of the continuous solution at every scan rate a real-time or stored
// sweep runs at. A step solves the grid only as deep as the layer reaches, the bulk below.
//
// Sign: Advance returns the anodic current (oxidation positive); the instrument puts
// v = +I_anodic / S on the current output (see the protocol header).
#include "CellModel.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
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

class CellRedox : public CellModel {
public:
    explicit CellRedox(RedoxOptions o = {});
    // Brings the surface back to rest (bulk everywhere) at potential e.
    void Reset(double e) override;
    // The solution renewed: bulk everywhere, the electrode at the rest potential.
    void Renew() override;
    // The electrode at open circuit for dt: no current, the layer relaxing by diffusion and,
    // over minutes, natural convection, towards the bulk; stirring (Renew) or a new
    // instrument renews the solution at once.
    void Rest(double dt);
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
    // The anodic current at the instrument clock `now` (s) of the couple held at e (KeepUp:
    // what the cell was given before goes on, the time since the last call held at e): the
    // decay an i-t at e reads, for the commands that take the DC current at a moment (the
    // impedance records).
    double HeldCurrent(double e, double now);
    // The applied (or, under current control, the measured) potential.
    double Potential() const { return m_e; }
    double LastCurrent() const { return m_last; }
    double LastFaradaic() const { return m_faradaic; }
    const RedoxOptions& Options() const { return m_o; }
    // CoupleRestPotential of the couple's options: every open-circuit reading rests there.
    double RestPotential() const override;
    // The Nernst potential of the surface's concentrations: at open circuit the electrode
    // rests where the layer a run left relaxes to, the bulk's rest only once it is gone.
    double OpenCircuitPotential() const override;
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

protected:
    void Hold(double e, double dt) override;
    void Disconnected(double dt) override { Rest(dt); }

private:
    // One backward-Euler step of dt: solves the grid for a surface at 0 (into m_d) and its
    // response to a unit surface concentration (m_u), and the surface fluxes of both.
    void Solve(double dt, double& g0, double& gu);
    struct Elimination {
        std::vector<double> w, p, cc, u;
        double reach = 0; // the depth (cm) beyond which u is below kNegligible
    };
    const Elimination& EliminationFor(double dt);
    // The surface concentration of R the kinetics give at eTrue for the fluxes of Solve.
    double Surface(double eTrue, double g0, double gu) const;
    double NextSubstep(double left, double widest) const;
    // What the layer lacks of the bulk's R, per unit area (mol/cm2).
    double Deficit() const;
    double BeginStep(double h);
    void EndStep(double h, double s);
    void Step(double applied, double h);
    void StepCurrent(double amps, double h);
    double Move(double e, double dt, bool sweep);
    // The applied potential steps to e: the solver starts again from short substeps; the
    // charge (C) the double layer takes at once (none through Ru, where it flows after).
    double Jump(double e);
    void Restart();
    // The control changes (potential, current, open circuit): the solver starts again.
    enum class Control { Potential, Current };
    void Take(Control c);
    void RunCurrent(double anodicAmps, double dt);

    RedoxOptions m_o;
    double m_bulk;                            // BulkReduced
    std::vector<double> m_x, m_c;             // grid (cm) and reduced-form concentration
    std::vector<double> m_wl, m_wr;           // the grid's weights of the left and right cells
    std::vector<double> m_d;                  // the right-hand side, then the solution
    const std::vector<double>* m_u = nullptr; // response to a unit surface concentration
    // The grid's nodes from m_depth down hold the bulk (to kNegligible of it, in m_c and
    // m_cPrev): a step solves only as deep as its reach below them (m_solved nodes), the
    // bulk held beyond, which the rest of the grid would not change.
    size_t m_depth = 0, m_solved = 0;
    std::vector<double> m_cPrev; // the level before m_c (two-step formula)
    double m_hPrev = 0;          // the last substep (0: none since a jump)
    double m_since = 0;          // time since the last jump (s)
    double m_k1 = 1, m_k2 = 0;   // the present substep's weights of m_c, m_cPrev
    double m_eTruePrev = 0;      // m_eTrue before the last substep
    double m_amps = 0;           // the current under current control
    double m_jumpCharge = 0;     // a jump's charge for the next move's mean
    double m_eTrue = 0;          // potential without the iR drop (current control)
    double m_e = 0;              // applied potential now
    double m_last = 0;           // total anodic current (A)
    double m_faradaic = 0;
    double m_mean = 0;      // mean total current over the last Advance
    double m_layerAmps = 0; // the adsorbed layer's current at the last substep
    Control m_control = Control::Potential;
    double m_longest = 0; // the longest substep (a hold between streams takes longer ones)
    double m_openFor = 0; // time at open circuit since the cell was last driven (s)
    std::shared_ptr<SurfaceLayer> m_surface;
    std::unordered_map<uint64_t, Elimination> m_eliminations; // by the bits of the step
};
