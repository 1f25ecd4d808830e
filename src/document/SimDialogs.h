#pragma once
// The simulation dialogs as a service of the document: the GUI installs the Qt dialogs;
// without them (tests of the core, no display) every dialog is cancelled.
#include "sim/ApproachTheory.h"
#include "sim/CvFitParams.h"
#include "sim/SimSetup.h"

class CSimDialogs {
public:
    virtual ~CSimDialogs() = default;
    // Dialog 239 "Digital Simulation" on a copy of the set-up; IDOK (1) stores the edits in
    // it, IDCANCEL (2) leaves it as it was.
    virtual int RunDigitalSim(vnk::sim::SimSetup& /*setup*/) { return 2; }
    // Dialog 783 "CV Fitting Parameter" on the fitter's values; IDOK stores the edits.
    virtual int RunCvFitParams(vnk::sim::CvFitParams& /*params*/) { return 2; }
    // Dialog 827 "Probe Approach Curve Simulation and Fitting".
    virtual int RunApproachParams(vnk::sim::ApproachParams& /*params*/) { return 2; }

    static CSimDialogs& Get();
    // Installs the dialogs (null: the cancelling fallback); returns the previous ones.
    static CSimDialogs* Install(CSimDialogs* dialogs);
};
