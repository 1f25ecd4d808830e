// Run Status (dialog 758): the options that govern every run, edited in one dialog.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/RunStatusValues.h"
#include "document/ShellGlobals.h"
#include "link/CInstrumentCommand.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <cstddef>

bool CRoDoc::DiscardIrTestIfRangeChanged()
{
    if (!m_bIrCompAuto || m_nIrCompRange == RunCurrentRange()) return false;
    ClearIrCompensation();
    m_fRunValue = 0;
    return true;
}

namespace {

using V = SRunStatusValues;

// One option of the dialog and where it is kept: a document member or a process-wide value.
template <class T> struct SOption {
    T V::*value;
    T CRoDoc::*member;
    T* global;
    T& Place(CRoDoc& d) const { return member ? d.*member : *global; }
};

const SOption<int32_t> kIntOptions[] = {
    {&V::nCurrentBiasMode, &CRoDoc::m_nCurrentBiasMode, nullptr},
    {&V::bE2ControlOn, &CRoDoc::m_bE2ControlOn, nullptr},
    {&V::nTriggerMode, nullptr, &g_nTriggerMode},
    {&V::bE2OffDuringQuiet, &CRoDoc::m_bE2OffDuringQuiet, nullptr},
    {&V::bCalibrateBeforeRun, nullptr, &g_bCalibrateBeforeRun},
    {&V::bCheckConnectionBeforeRun, nullptr, &g_bCheckConnectionBeforeRun},
    {&V::bOcpAsInitE, &CRoDoc::m_bOcpAsInitE, nullptr},
    {&V::bIrCompNextRun, &CRoDoc::m_bIrCompNextRun, nullptr},
    {&V::bSmoothAfterRun, nullptr, &g_bSmoothAfterRun},
    {&V::bPurgeBetweenRuns, nullptr, &g_bPurgeBetweenRuns},
    {&V::bStirBetweenRuns, nullptr, &g_bStirBetweenRuns},
    {&V::nDropsBeforeRun, &CRoDoc::m_nDropsBeforeRun, nullptr},
    {&V::nAbortMode, &CRoDoc::m_nAbortMode, nullptr},
    {&V::nQuietAbortMode, &CRoDoc::m_nQuietAbortMode, nullptr},
    {&V::bExtTriggerRun, nullptr, &g_bExtTriggerRun},
    {&V::nQuietDisplay, nullptr, &g_nQuietDisplay},
};

const SOption<float> kFloatOptions[] = {
    {&V::fManualBiasCurrent, &CRoDoc::m_fManualBiasCurrent, nullptr},
    {&V::fE2Control, &CRoDoc::m_fE2Control, nullptr},
    {&V::fAbortCurrentAbove, &CRoDoc::m_fAbortCurrentAbove, nullptr},
    {&V::fAbortCurrentBelow, &CRoDoc::m_fAbortCurrentBelow, nullptr},
    {&V::fAbortChargeAbove, &CRoDoc::m_fAbortChargeAbove, nullptr},
    {&V::fAbortChangeBelow, &CRoDoc::m_fAbortChangeBelow, nullptr},
    {&V::fQuietAbortCurrent, &CRoDoc::m_fQuietAbortCurrent, nullptr},
};

// Options into the dialog's values (toDialog) or back to where they are kept.
template <class T, std::size_t N>
void Move(const SOption<T> (&table)[N], CRoDoc& d, V& v, bool toDialog)
{
    for (const SOption<T>& o : table) {
        T& kept = o.Place(d);
        T& shown = v.*o.value;
        if (toDialog) shown = kept;
        else kept = shown;
    }
}

void Exchange(CRoDoc& d, V& v, bool toDialog)
{
    Move(kIntOptions, d, v, toDialog);
    Move(kFloatOptions, d, v, toDialog);
}

} // namespace

void CRoDoc::OnRunStatus()
{
    // Its OK sets the stirrer and the purge on the instrument: never under another run.
    if (IsBusy() || g_bSpecialViewMode) return;
    // An automatic iR compensation set up for another current range no longer fits.
    ClampScanRate();
    DiscardIrTestIfRangeChanged();
    SRunStatusValues v;
    Exchange(*this, v, true);
    v.nTechnique = m_nTechnique;
    v.bIrCompAuto = m_bIrCompAuto;
    v.bIrTestDone = m_bIrTestDone;
    if (CFrameServices::Get().RunRunStatusDialog(v) != vnk::IDOK) return;
    Exchange(*this, v, false);

    if (v.bRunRequest) {
        OnRunExperiment();
        return;
    }
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    command.m_bStirActiveHigh = g_bStirActiveHigh;
    command.m_fRdeRate = m_fRdeRate;
    if (g_bPurgeBetweenRuns) command.PurgeOn();
    else command.PurgeOff();
    if (g_bStirBetweenRuns && m_nModel != MODEL_IMPEDANCE_FIXED) command.StirOn();
    else command.StirOff();
}
