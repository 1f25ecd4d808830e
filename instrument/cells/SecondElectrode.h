#pragma once
// Working electrode 2 of the bipotentiostat, in the same cell as electrode 1. Its potential
// comes from its own converter (command 5; the electrode holds minus the potential the word
// decodes to, the direct mode of word 2 the potential itself), or follows electrode 1 (switch
// 86, "E2 follows the scan") or follows it at a distance (switch 87, "Diff Scan": E1 plus the
// converter's potential). Its current, with the redox couple, is its own diffusion-limited
// response at its potential plus a collector term: a share N (--collection, default 0.3) of
// what electrode 1 makes is carried to electrode 2, which converts it back as far as its
// potential allows (the reduced form above E0 is oxidised, the oxidised form below E0 is
// reduced), so a collector held below E0 mirrors electrode 1's anodic wave cathodically.
// The channel-2 current output follows the channel-1 convention: v = +I_anodic / S2, with S2
// = 10^-(c+1) A/V for the range code c of command 121 and the x10 stages of command 122.
// The auxiliary voltage input (channel 2 in its voltage role) carries electrode 1's
// potential through an external follower: v = +E1.
#include "CellRedox.h"

#include <memory>

struct InstrumentState;

double SecondElectrodeDacPotential(const InstrumentState& st);
// Electrode 2's potential while electrode 1 is at e1.
double SecondElectrodePotential(const InstrumentState& st, double e1);
double SecondCurrentVolts(const InstrumentState& st, double anodicAmps);

class SecondElectrode {
public:
    // A copy of the couple's options, at rest at e.
    SecondElectrode(const RedoxOptions& o, double e);
    // Moves electrode 2 to e over dt while electrode 1 makes generatorFaradaic (anodic A);
    // electrode 2's total anodic current.
    double Advance(double e, double dt, double generatorFaradaic);

private:
    CellRedox m_cell;
    RedoxOptions m_o;
};
