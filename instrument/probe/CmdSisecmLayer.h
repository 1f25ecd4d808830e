#pragma once
// The adsorbed layer of a surface-interrogation run, on the redox couple's cell.
//
// The run's substrate phase (input selector 2, command 10) drives the couple as usual; a
// share of what it oxidises stays on the substrate as an adsorbed species, up to a
// saturated coverage:
//     dG/dt = kShare * max(i_f, 0) / (n F) * (1 - G / Gmax),   Gmax = kCoverage * area.
// The probe phase (selector 0) then generates the titrant wherever the probe oxidises the
// couple (the fraction g = 1 / (1 + exp(-f (E - E0))) of the mediator converted at its
// surface); the titrant consumes the layer, and the regenerated mediator adds a positive
// feedback current at the probe that decays as the layer is used up:
//     dG/dt = -kTitration * g * G,   i_fb = n F kTitration * g * G   (anodic).
// A probe step beyond E0 so gives the couple's Cottrell decay plus an exponential decay of
// time constant 1 / kTitration that holds the charge n F G of the layer; a probe sweep a
// wave on top of the couple's peak. Cell off (command 1) or on (command 2) ends the run.
//
// With the substrate disconnected (switch 93 off) its potential relaxes from where the
// substrate phase left it towards the couple's rest potential, with time constant
// kOcpRelaxS on the instrument clock (InstrumentState::RelaxClock, which the control "ocp
// hold" stops until "ocp release"); the open-circuit reading (command 7, input 3) reads
// minus it.
#include "cells/CellRedox.h"

#include <memory>

struct InstrumentState;

class SurfaceLayer {
public:
    enum Role { kNone, kSubstrate, kProbe };

    static constexpr double kShare = 0.5;     // share of the substrate's product adsorbed
    static constexpr double kCoverage = 1e-9; // saturated coverage (mol/cm2)
    static constexpr double kTitration = 2.0; // titration rate (1/s)
    static constexpr double kOcpRelaxS = 1.0; // open-circuit relaxation (s)

    explicit SurfaceLayer(const RedoxOptions& o) : m_o(o) {}
    void SetRole(Role r) { m_role = r; }
    Role GetRole() const { return m_role; }
    // Moves the layer over dt (s) with the electrode at e and the couple's faradaic current;
    // the layer's own current (anodic A): the feedback at the probe, else 0.
    double Advance(double e, double dt, double faradaic);
    double Adsorbed() const { return m_adsorbed; }
    double Saturated() const;
    // The substrate's open-circuit potential at relaxation time clockS (s).
    double OpenCircuit(double clockS) const;
    // The substrate was disconnected at clockS, with the layer where it is now.
    void Disconnect(double clockS);

private:
    RedoxOptions m_o;
    Role m_role = kNone;
    double m_adsorbed = 0; // mol
    double m_lastE = 0;    // the electrode's potential at its last step
    double m_disconnectS = -1;
};

// The cell's layer, or none (no redox couple, or no surface-interrogation run going).
std::shared_ptr<SurfaceLayer> SurfaceLayerOf(const InstrumentState& st);
// Cell off or on: the surface-interrogation run is over.
void EndSurfaceInterrogation(InstrumentState& st);
