// Run Status (dialog 758): the options that govern every run, edited in one dialog.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/RunStatusValues.h"
#include "document/ShellGlobals.h"
#include "link/CInstrumentCommand.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

bool CRoDoc::DiscardIrTestIfRangeChanged()
{
    if (!m_bIrCompAuto || m_nIrCompRange == RunCurrentRange()) return false;
    ClearIrCompensation();
    m_fRunValue = 0;
    return true;
}

void CRoDoc::OnRunStatus()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    // An automatic iR compensation set up for another current range no longer fits.
    ClampScanRate();
    DiscardIrTestIfRangeChanged();
    SRunStatusValues v;
    v.nCurrentBiasMode = m_nCurrentBiasMode;
    v.fManualBiasCurrent = m_fManualBiasCurrent;
    v.fE2Control = m_fE2Control;
    v.bE2ControlOn = m_bE2ControlOn;
    v.nTriggerMode = g_nTriggerMode;
    v.bE2OffDuringQuiet = m_bE2OffDuringQuiet;
    v.bCalibrateBeforeRun = g_bCalibrateBeforeRun;
    v.bCheckConnectionBeforeRun = g_bCheckConnectionBeforeRun;
    v.bOcpAsInitE = m_bOcpAsInitE;
    v.bIrCompNextRun = m_bIrCompNextRun;
    v.bSmoothAfterRun = g_bSmoothAfterRun;
    v.bPurgeBetweenRuns = g_bPurgeBetweenRuns;
    v.bStirBetweenRuns = g_bStirBetweenRuns;
    v.nDropsBeforeRun = m_nDropsBeforeRun;
    v.nAbortMode = m_nAbortMode;
    v.fAbortCurrentAbove = m_fAbortCurrentAbove;
    v.fAbortCurrentBelow = m_fAbortCurrentBelow;
    v.fAbortChargeAbove = m_fAbortChargeAbove;
    v.fAbortChangeBelow = m_fAbortChangeBelow;
    v.nQuietAbortMode = m_nQuietAbortMode;
    v.fQuietAbortCurrent = m_fQuietAbortCurrent;
    v.bExtTriggerRun = g_bExtTriggerRun;
    v.nQuietDisplay = g_nQuietDisplay;
    v.nTechnique = m_nTechnique;
    v.bIrCompAuto = m_bIrCompAuto;
    v.bIrTestDone = m_bIrTestDone;
    if (CFrameServices::Get().RunRunStatusDialog(v) != vnk::IDOK) return;

    m_nCurrentBiasMode = v.nCurrentBiasMode;
    m_fManualBiasCurrent = v.fManualBiasCurrent;
    m_fE2Control = v.fE2Control;
    m_bE2ControlOn = v.bE2ControlOn;
    g_nTriggerMode = v.nTriggerMode;
    m_bE2OffDuringQuiet = v.bE2OffDuringQuiet;
    g_bCalibrateBeforeRun = v.bCalibrateBeforeRun;
    g_bCheckConnectionBeforeRun = v.bCheckConnectionBeforeRun;
    m_bOcpAsInitE = v.bOcpAsInitE;
    m_bIrCompNextRun = v.bIrCompNextRun;
    g_bSmoothAfterRun = v.bSmoothAfterRun;
    g_bPurgeBetweenRuns = v.bPurgeBetweenRuns;
    g_bStirBetweenRuns = v.bStirBetweenRuns;
    m_nDropsBeforeRun = v.nDropsBeforeRun;
    m_nAbortMode = v.nAbortMode;
    m_fAbortCurrentAbove = v.fAbortCurrentAbove;
    m_fAbortCurrentBelow = v.fAbortCurrentBelow;
    m_fAbortChargeAbove = v.fAbortChargeAbove;
    m_fAbortChangeBelow = v.fAbortChangeBelow;
    m_nQuietAbortMode = v.nQuietAbortMode;
    m_fQuietAbortCurrent = v.fQuietAbortCurrent;
    g_bExtTriggerRun = v.bExtTriggerRun;
    g_nQuietDisplay = v.nQuietDisplay;

    if (v.bRunRequest) {
        OnRunExperiment();
        return;
    }
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    command.m_bStirActiveHigh = g_bStirActiveHigh;
    command.m_fRdeRate = m_fRdeRate;
    if (g_bPurgeBetweenRuns)
        command.PurgeOn();
    else
        command.PurgeOff();
    if (g_bStirBetweenRuns && m_nModel != MODEL_IMPEDANCE_FIXED)
        command.StirOn();
    else
        command.StirOff();
}
