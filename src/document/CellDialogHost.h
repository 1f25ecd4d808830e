#pragma once
// How the Control menu's cell tools reach their dialogs. The document fills a plain record,
// the installed dialogs edit it and answer IDOK or IDCANCEL; without installed dialogs every
// tool answers Cancel and changes nothing.
#include "run/CFilterSelector.h"

#include <cstdint>

struct SOcpValues {
    float potential = 0; // V
};

struct SPrecondValues {
    int32_t enable = 0;
    float e[3] = {}; // V
    float t[3] = {}; // s
    int32_t electrode2 = 0;
    int32_t stir = 0;
    int32_t purge = 0;
    int32_t electrode2Allowed = 0;
};

struct SRdeValues {
    int32_t duringDeposition = 0;
    int32_t duringQuiet = 0;
    int32_t duringRun = 0;
    int32_t betweenRuns = 0;
    float rate = 0; // rpm
};

struct SOtherValues {
    int32_t fanDuringRun = 0;
    int32_t fanBetweenRuns = 0;
    int32_t staticProtection = -1; // 0 "Off at High Sensitivity", 1 "On All Times"
};

struct SCellControlValues {
    int32_t purgeBetweenRuns = 0;
    int32_t stabCapAuto = 0;
    int32_t stirBetweenRuns = 0;
    int32_t cellOnTime = 0; // s
    int32_t collectDrops = 0;
    int32_t dropsBeforeRun = 0;
    int32_t purgeTime = 0;  // s
    int32_t stirTime = 0;   // s
    float dropInterval = 0; // s
    float cellOnE = 0;      // V
    int32_t fourElectrodes = 0;
    int32_t cellOnBetweenRuns = 0;
    int32_t returnToInitE = 0;
    int32_t stirPurgeTogether = 0;
    int32_t internalDummyCell = 0;
    int32_t stirActiveHigh = 0;
    int32_t stabCapOn = 0;
    int32_t model = 0;
    int32_t technique = 0;
    // Panels of other instrument configurations: the reference crystal, electrode 2 held
    // without acquisition, and a second cell-on potential with an on switch for each.
    float crystalFrequency = 0; // Hz
    float electrode2E = 0;      // V
    int32_t electrode2On = 0;
    float cellOnE2 = 0; // V
    int32_t cellOnE1On = 0;
    int32_t cellOnE2On = 0;
};

// The filter dialog: the selector inputs it shows the effective filters with, and the five
// selections (0 automatic, 1 none, 2..8 a fixed cut-off).
struct SFilterValues {
    CFilterSelector selector;
    int32_t potential = 0, ie = 0, signal = 0, ie2 = 0, signal2 = 0;
};

struct SIrCompValues {
    int32_t model = 0;
    int32_t accessoryClass = 0;
    int32_t technique = 0;
    int32_t range = 0; // main current range of the document's parameters
    int32_t scale = 0; // x10 compensation scale (command 46)
    int32_t testDone = 0;
    int32_t nextRun = 0;
    int32_t always = 0;    // 0 "&Once", 1 "Al&ways"
    int32_t automatic = 1; // 1 "&Automatic", 0 "&Manual"
    int32_t testStage = 0; // out only
    float testE = 0, stepAmplitude = 0, compLevel = 0, overshoot = 0, manualR = 0;
    float r = 0, rc = 0, compLevelResult = 0, compR = 0, uncompR = 0;
};

class CCellDialogs {
public:
    virtual ~CCellDialogs() = default;
    virtual int RunOcp(SOcpValues&);
    virtual int RunPreconditioning(SPrecondValues&);
    virtual int RunRde(SRdeValues&);
    virtual int RunOtherControls(SOtherValues&);
    virtual int RunCellControl(SCellControlValues&);
    virtual int RunFilterSelection(SFilterValues&);
    virtual int RunIrCompensation(SIrCompValues&);

    static CCellDialogs& Get();
    static void Install(CCellDialogs* dialogs);
};
