/*
 * Routes each cell dialog request to the installed object, or to a fallback whose base class
 * methods answer IDCANCEL and leave the record untouched.
 */
#include "document/CellDialogHost.h"

#include "document/DocCellState.h"
#include "platform/Prompt.h"

int32_t g_nStaticProtection = 0;

namespace {
CCellDialogs* g_pInstalled = nullptr;
} // namespace

int CCellDialogs::RunOcp(SOcpValues&) { return vnk::IDCANCEL; }
int CCellDialogs::RunPreconditioning(SPrecondValues&) { return vnk::IDCANCEL; }
int CCellDialogs::RunRde(SRdeValues&) { return vnk::IDCANCEL; }
int CCellDialogs::RunOtherControls(SOtherValues&) { return vnk::IDCANCEL; }
int CCellDialogs::RunCellControl(SCellControlValues&) { return vnk::IDCANCEL; }
int CCellDialogs::RunFilterSelection(SFilterValues&) { return vnk::IDCANCEL; }
int CCellDialogs::RunIrCompensation(SIrCompValues&) { return vnk::IDCANCEL; }

CCellDialogs& CCellDialogs::Get()
{
    static CCellDialogs none;
    return g_pInstalled ? *g_pInstalled : none;
}

// Keeps the bare pointer without taking ownership, so the object must outlive its use here;
// nullptr brings the fallback back.
void CCellDialogs::Install(CCellDialogs* dialogs) { g_pInstalled = dialogs; }
