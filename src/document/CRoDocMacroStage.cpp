// The macro language's stage lines: each builds one stage driver, as the stage driver panel
// would, gives it the document's model and macro speed, and lets it report through its own
// boxes. The line never ends the macro.
#include "document/CRoDoc.h"

#include "macro/MacroKeywords.h"
#include "stage/CStageDriverDlg703.h"

int CRoDoc::MacroStage(const SMacroKeyword& entry, float v)
{
    if (m_bMacroTest) return 1;
    CStageDriverDlg703 driver;
    driver.m_nModel = m_nModel;
    switch (entry.action) {
    case EMacroAction::StageMove:
    case EMacroAction::StageGoto: {
        const int axis = entry.nArg;
        driver.ReadStepperPosition(axis);
        driver.m_fSpeed = m_fStageSpeed;
        driver.m_bMaxSpeed = 0;
        const double distance =
            entry.action == EMacroAction::StageGoto ? double(v) - StepperPosition(axis) : double(v);
        driver.MoveStepper(axis, distance);
        break;
    }
    case EMacroAction::StageHome: driver.HomeAxis(entry.nArg + 1, 0); break;
    case EMacroAction::StageReset:
        driver.m_nResetAxis = entry.nArg;
        driver.m_bQuiet = 1;
        driver.ResetAxis();
        break;
    default: break;
    }
    return 1;
}
