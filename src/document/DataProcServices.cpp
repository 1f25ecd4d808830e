/*
 * Holds the process-wide pointer to the DataProc dialogs and the rules that pick a dialog, X scale
 * or derivative window from plain values.
 */
#include "document/DataProcServices.h"
#include "platform/IsOneOf.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <initializer_list>

namespace {

CDataProcDialogs*& Installed()
{
    // Function-local statics are built on first use, so Get() works before anything is installed.
    static CDataProcDialogs none;
    static CDataProcDialogs* p = &none;
    return p;
}

using vnk::IsOneOf;
} // namespace

CDataProcDialogs& CDataProcDialogs::Get() { return *Installed(); }

CDataProcDialogs* CDataProcDialogs::Install(CDataProcDialogs* dialogs)
{
    static CDataProcDialogs none;
    CDataProcDialogs* old = Installed();
    // Null installs the do-nothing dialogs, so the pointer is never null. Nothing is owned here:
    // the caller's object must outlive its installation.
    Installed() = dialogs ? dialogs : &none;
    return old;
}

int PointModifyDialogId(int32_t t)
{
    if (t == TECH_CV || t == TECH_TAFEL) return 167;
    if (IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV, TECH_BE, TECH_IMP, TECH_IMPT, TECH_IMPE}))
        return 166;
    return 169;
}

int32_t FourierOpeningXScale(int32_t t, int32_t stored)
{
    if (IsOneOf(t, {TECH_CV, TECH_LSV, TECH_SCV, TECH_CA, TECH_CC, TECH_IT, TECH_BE, TECH_IMPT,
                    TECH_SMPL, TECH_FTACV}))
        return 1;
    if (IsOneOf(t, {TECH_TAFEL, TECH_DPV, TECH_NPV, TECH_SWV, TECH_ACV, TECH_SHACV, TECH_IMPE}))
        return 2;
    return stored;
}

int32_t FourierClickedXScale(int32_t t, int32_t clicked)
{
    if (clicked == 1 &&
        IsOneOf(t, {TECH_TAFEL, TECH_DPV, TECH_NPV, TECH_SWV, TECH_ACV, TECH_SHACV, TECH_IMPE}))
        return 2;
    if (clicked == 2 && IsOneOf(t, {TECH_CA, TECH_CC, TECH_BE, TECH_IMPT})) return 1;
    return clicked;
}

int32_t DerivativeWindowFor(int32_t order, int32_t points)
{
    // Order 5 with 5 points gives 7; order 3 with 5 points stays 5.
    return order >= points ? points + 2 : points;
}
