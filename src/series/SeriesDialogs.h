#pragma once
// The members of the dialogs that more than one series opens, each dialog once: which field
// goes to which member and how. A series case names the dialog's list; a series that exchanges
// fewer of a dialog's members says which.
#include "series/SeriesBlocks.h"

namespace dlg {

using blocks::Bindings;

Bindings Scv342();
Bindings Tafel386();
Bindings Cc334();
Bindings Dpv148();
Bindings Npv173();
Bindings Swv250();
Bindings Acv134();
Bindings Shacv237();
Bindings Shacv529();
Bindings Hmv155();
Bindings Imp336();
Bindings Impt133();
Bindings Impe352();
Bindings Psa225();
Bindings Dpa194();
Bindings Tpa217();
Bindings Ddpa191();
Bindings Cpcr186();
Bindings Dnpv193();
Bindings Ocpt446();
Bindings Ssf343();
Bindings Step536();
// Multi-potential steps with six steps.
Bindings Step361();
Bindings Qcm376();
// Chronopotentiometry with its hold times and auxiliary recording (late: after the rules), with
// the field names or with the hold-time member names of the later dialogs.
Bindings Cp760();
Bindings CpWithHolds();
// The live dialogs of the impedance family, with the band element of the cycles below 10 Hz
// and of the sensitivity the series keeps them in.
Bindings Imp664();
Bindings Impt643(int cyclesElement, int sensElement);
Bindings Impe642(int cyclesElement, int sensElement);
Bindings Ca632(); // its auxiliary recording copied in after the rules
// The cyclic and linear sweep dialogs of the one-channel series: potentials, rate, timings and
// the first sensitivity (and the cyclic polarity), then the series' own members.
Bindings CvSweep(const Bindings& more);
Bindings LsvSweep(const Bindings& more);
// The chronoamperometry dialog of the one-channel series: limits, steps, timings, the first
// sensitivity and the polarity, then the series' own members.
Bindings CaSteps(const Bindings& more);
Bindings Be725();
Bindings Psa517(); // its current copied in after the rules
Bindings Ipad656();
Bindings Noise667();
Bindings Smpl728();
// Integrated pulsed amperometric detection (with its scales when the dialog has them).
Bindings Ipad515(bool scales);
// Special step functions: six steps and the sample widths of steps 2, 4 and 6.
Bindings Sstep439();
Bindings Imp525();
Bindings Cp530(); // its auxiliary recording copied in after the rules
Bindings Impt544();
Bindings Impe545();
Bindings Swg587();
Bindings Sonic666();
// Steps 1 to 6, or all twelve (7 to 12 in the second bank).
Bindings Istep512(bool twelve);

// The dialogs of the older two-channel series: pulse voltammetry without the sampling width,
// the pulsed amperometries with a running time and an external trigger, the short bulk
// electrolysis, stripping and open-circuit dialogs.
Bindings Dpv197();
Bindings Npv208();
Bindings Dpa195();
Bindings Ddpa192();
Bindings Tpa218();
Bindings Be181();
Bindings Psa211();
Bindings Ocpt341();
// The scanning-probe dialogs: imaging, approach curve, scan curve and patterned conditioning
// (its "Create New Pattern" flag comes back only).
Bindings Secm298();
Bindings Pac303();
Bindings Psc327();
Bindings Spc542();
Bindings Secm552();

} // namespace dlg
