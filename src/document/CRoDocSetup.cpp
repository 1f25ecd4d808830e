// Setup menu commands (Technique..., Parameters..., System..., Hardware Test) and the small
// View commands (Equations..., Clock..., the probe status panel).
#include "document/CRoDoc.h"
#include "document/CTechniqueInfo.h"
#include "document/DocGlobals.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/SystemSetupValues.h"
#include "document/ui/CTechniqueDlg.h"
#include "link/CInstrumentCommand.h"
#include "link/CellGate.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "params/CTechParams.h"
#include "params/TechParamsExchange.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/CHardwareTestDlg.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The test value lies just above the limit, so an entry of 0.25 that float rounding leaves
// slightly high does not count as reached: 0.25005 alone passes unchanged, while 0.26 starts the
// accessory query in EditParameters.
constexpr float kCurrentLimitTest = 0.2501f;
constexpr float kCurrentLimit = 0.25f;

// The electrode-mode part of the status text (seven blanks before it).
const char* ElectrodeText()
{
    return g_bFourElectrode ? "       4-Electrode" : "       3-Electrode";
}

// Cuts the size and keeps the sign: -0.4 becomes -0.25, and 0.1 stays. A value that is not a
// number fails the comparison and stays as it is.
void LimitMagnitude(float& value)
{
    if (std::fabs(value) > kCurrentLimit) value = value < 0 ? -kCurrentLimit : kCurrentLimit;
}

// The settings System Setup shows as they are kept (the port goes as its index).
struct SSystemSetting {
    // A member pointer paired with the address of its global lets one row serve both directions in
    // OnSystem: setting to dialog before it opens, dialog to setting after OK.
    int32_t SSystemSetupValues::*value;
    int32_t* setting;
};
// A row added here is loaded and stored without further code. A setting that needs action when it
// changes must also be compared with the earlier values in OnSystem.
const SSystemSetting kSystemSettings[] = {
    {&SSystemSetupValues::bFastBaud, &g_bFastBaud},
    {&SSystemSetupValues::nLineFrequency, &g_nLineFrequency},
    {&SSystemSetupValues::bPotentialPositiveLeft, &g_bPotentialPositiveLeft},
    {&SSystemSetupValues::bCurrentPositiveUp, &g_bCurrentPositiveUp},
    {&SSystemSetupValues::bCathodicPositive, &g_bCathodicPositive},
    {&SSystemSetupValues::bOrientalWindows, &g_bOrientalWindows},
    {&SSystemSetupValues::nDataLengthIndex, &g_nDataLengthSetting},
    {&SSystemSetupValues::bRetrieveEnabled, &g_bRetrieveEnabled},
    {&SSystemSetupValues::bWarnUnsavedData, &g_bWarnUnsavedData},
    {&SSystemSetupValues::bSaveTextToo, &g_bSaveTextToo},
    {&SSystemSetupValues::bCheckPortWhileIdle, &g_bCheckPortWhileIdle},
};

// What choosing another technique resets, kept until that technique's parameters are
// confirmed: Cancel in their dialog puts the document back as it was, present data and all.
class CTechniqueChangeUndo {
public:
    // Each block is a base class of the document, so passing the document copies just that part of
    // it. The object must be built before the first member changes, since it keeps whatever the
    // document holds at that moment.
    explicit CTechniqueChangeUndo(CRoDoc& doc)
        : m_doc(doc), m_setupInfo(doc), m_setupInt(doc), m_setupFloat(doc), m_setupArrays(doc),
          m_setupStrings(doc), m_dataInfo(doc), m_dataInt(doc), m_dataFloat(doc), m_dataArrays(doc),
          m_dataStrings(doc), m_resetState(doc)
    {
        for (size_t i = 0; i < kInts; ++i) m_ints[i] = doc.*kIntMembers[i];
        for (size_t i = 0; i < kFloats; ++i) m_floats[i] = doc.*kFloatMembers[i];
        for (size_t i = 0; i < kGlobals; ++i) m_globals[i] = *kGlobalValues[i];
        m_strDataTitle = doc.m_strDataTitle;
        m_strFileWritten = doc.m_strFileWritten;
    }

    // Can be const because the writes go through the m_doc reference and leave the kept copies
    // alone. It restores values only; the caller must bring the display mode, status text, title
    // and views back in line.
    void Restore() const
    {
        // The cast to a base reference makes this assignment replace that block alone; document
        // members outside the blocks and the lists below keep their present values.
        static_cast<CSetupInfoBlock&>(m_doc) = m_setupInfo;
        static_cast<CSetupIntBlock&>(m_doc) = m_setupInt;
        static_cast<CSetupFloatBlock&>(m_doc) = m_setupFloat;
        static_cast<CSetupArrays&>(m_doc) = m_setupArrays;
        static_cast<CSetupStrings&>(m_doc) = m_setupStrings;
        static_cast<CDataInfoBlock&>(m_doc) = m_dataInfo;
        static_cast<CDataIntBlock&>(m_doc) = m_dataInt;
        static_cast<CDataFloatBlock&>(m_doc) = m_dataFloat;
        static_cast<CDataArrays&>(m_doc) = m_dataArrays;
        static_cast<CDataStrings&>(m_doc) = m_dataStrings;
        static_cast<CDocResetState&>(m_doc) = m_resetState;
        for (size_t i = 0; i < kInts; ++i) m_doc.*kIntMembers[i] = m_ints[i];
        for (size_t i = 0; i < kFloats; ++i) m_doc.*kFloatMembers[i] = m_floats[i];
        for (size_t i = 0; i < kGlobals; ++i) *kGlobalValues[i] = m_globals[i];
        m_doc.m_strDataTitle = m_strDataTitle;
        m_doc.m_strFileWritten = m_strFileWritten; // the file still shown as it was read
    }

private:
    // The values outside the blocks that the reset or a technique's defaults set.
    static constexpr int32_t CRoDoc::*kIntMembers[] = {
        &CRoDoc::m_nApproachSubstrate, &CRoDoc::m_bSpectrumLent,   &CRoDoc::m_nPlotStyle,
        &CRoDoc::m_bInternalDummyCell, &CRoDoc::m_bSmplSimulation, &CRoDoc::m_nApproachSpeed,
        &CRoDoc::m_bShowVtkImage,      &CRoDoc::m_bShowVtkZplot,   &CRoDoc::m_bDataRdeDuringRun,
        &CRoDoc::m_bDataSaved,         &CRoDoc::m_bFileImported,
    };
    static constexpr float CRoDoc::*kFloatMembers[] = {&CRoDoc::m_fTipRG, &CRoDoc::m_fApproachI0};
    static constexpr int32_t* kGlobalValues[] = {&g_bTechniqueOption, &g_bSmoothAfterRun,
                                                 &g_bPiezoStage, &g_bPiezoStageChecked};
    // The sizes come from the lists, so a new entry is saved and restored by the loops without any
    // other change.
    static constexpr size_t kInts = std::size(kIntMembers);
    static constexpr size_t kFloats = std::size(kFloatMembers);
    static constexpr size_t kGlobals = std::size(kGlobalValues);

    // Held by reference: the document must outlive this object, which OnTechnique ensures by
    // keeping it as a local.
    CRoDoc& m_doc;
    CSetupInfoBlock m_setupInfo;
    CSetupIntBlock m_setupInt;
    CSetupFloatBlock m_setupFloat;
    CSetupArrays m_setupArrays;
    CSetupStrings m_setupStrings;
    CDataInfoBlock m_dataInfo;
    CDataIntBlock m_dataInt;
    CDataFloatBlock m_dataFloat;
    CDataArrays m_dataArrays;
    CDataStrings m_dataStrings;
    CDocResetState m_resetState;
    int32_t m_ints[kInts] = {};
    float m_floats[kFloats] = {};
    int32_t m_globals[kGlobals] = {};
    std::string m_strDataTitle;
    std::string m_strFileWritten;
};

} // namespace

void CRoDoc::SelectTechnique() { OnTechnique(); }

// The electrode part is read from g_bFourElectrode at each call, so the text must be set again
// after the technique code or that setting changes.
void CRoDoc::SetStatusPaneText(bool bWithPort)
{
    std::string text = m_strTechCode + ElectrodeText();
    if (bWithPort) text += g_bLinkOk ? "        COM OK" : "        No COM";
    CFrameServices::Get().SetStatusText(text);
}

// With the idle check switched off the port is left alone and its state is omitted from the text.
// During a run the text repeats the last known state without a new check.
void CRoDoc::CheckPortAndShowStatus()
{
    // The check closes and reopens the port: never under a run that streams on it (the run's
    // message pump makes idle passes of its own).
    if (g_bCheckPortWhileIdle && !g_bRunning) {
        vnk::Sleep(1);
        m_bShowErrors = 0;
        // Cleared first, so that an earlier success cannot pass for the result of this attempt.
        g_bLinkOk = 0;
        OpenInstrumentPort();
        m_bShowErrors = 1;
    }
    SetStatusPaneText(g_bCheckPortWhileIdle != 0);
}

// The order matters: ask about the present data, let the user choose, take the snapshot, switch
// and reset, then edit the parameters. Cancel in the first dialog leaves the document untouched;
// Cancel in the second goes through the snapshot.
void CRoDoc::OnTechnique()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    if (!MayDropPresentData(EPresentDataLoss::TechniqueChange)) return;
    const int32_t nOldTechnique = m_nTechnique;
    CTechniqueDlg dlg;
    dlg.m_nTechnique = m_nTechnique;
    dlg.m_bPolarographic = m_bPolarographic;
    dlg.m_bStripping = m_bStripping;
    CFrameServices& frame = CFrameServices::Get();
    if (frame.RunTechniqueDialog(dlg) != vnk::IDOK) return;
    // The polarographic form counts as a change even under the same technique number; the
    // stripping flag does not.
    const bool changed =
        dlg.m_nTechnique != nOldTechnique || dlg.m_bPolarographic != m_bPolarographic;
    // Taken before m_nTechnique is overwritten, as the old number is part of what Restore brings
    // back.
    const CTechniqueChangeUndo undo(*this);
    m_nTechnique = dlg.m_nTechnique;
    frame.SetDisplayMode(m_nTechnique);
    // Choosing the same technique again ends here, unless the settings ask for the parameter
    // dialog every time.
    if (!changed && !g_bAlwaysShowParams) return;
    m_bPolarographic = dlg.m_bPolarographic;
    m_bStripping = 0;
    // Comes after the technique and both flags are set, because it looks up by them, and before
    // the status text, which is built from m_strTechCode.
    LookupTechnique(m_nTechnique, m_bPolarographic, m_bStripping, m_strTechCode, m_strTechName);
    if (changed) {
        ResetDataState();
        m_bDataSaved = 1; // nothing is left to save (a run from the dialog asks nothing more)
    }
    SetStatusPaneText(false);
    // m_bTitleChanged marks a title still to be shown; it is cleared once the window has it.
    if (m_bTitleChanged) {
        frame.SetDocumentTitle(*this, m_strDataTitle);
        m_bTitleChanged = 0;
    }
    m_bShowVtkImage = (m_nTechnique == TECH_SECM && m_nPlotStyle == 1) ? 1 : 0;
    m_bShowVtkZplot = (m_nTechnique == TECH_IMP && m_nPlotStyle == 4) ? 1 : 0;
    // EditParameters stores into the document even after its dialog is cancelled, so leaving early
    // would not be enough to undo a change of technique. Without a change there is no reset to
    // take back.
    if (EditParameters() || !changed) return;
    // Cancel: the old technique with its parameters and present data, as before the command.
    undo.Restore();
    // m_nTechnique is the old number again here, so the display returns to the mode it had before
    // the command.
    frame.SetDisplayMode(m_nTechnique);
    SetStatusPaneText(false);
    frame.SetDocumentTitle(*this, m_strDataTitle);
    m_bTitleChanged = 0;
    frame.UpdateAllViews(*this);
}

void CRoDoc::OnParameters() { EditParameters(); }

// Returns true only when the dialog was confirmed. A refusal because a run is on also gives false,
// which OnTechnique treats like Cancel.
bool CRoDoc::EditParameters()
{
    if (m_bRunning || g_bSpecialViewMode) return false;
    CTechParams params;
    // Done before loading, so that the dialog of a cyclic or linear sweep opens with a rate within
    // 1e-6 to 10000.
    ClampScanRate();
    LoadTechParams(params, *this);
    const int ok = params.EditParameters();
    StoreTechParams(params, *this);
    // Must follow the store: it copies m_fSampleIntervalParam into the intervals that the runs
    // take.
    FollowEnteredSampleInterval();

    // The increment is a divisor below, so a zero one leaves the old pattern and its sizes in
    // place.
    if (params.m_bNewPattern && m_fIncrDist != 0) {
        // The cast drops the fraction, and 0.001 makes up for float rounding: a distance of 0.7
        // with an increment of 0.1 divides to about 6.9999998, which would give 6 points; with the
        // addition it gives 7.
        m_nPoints2 = static_cast<int32_t>(static_cast<double>(m_fXDist) / m_fIncrDist + 0.001);
        m_nPoints3 = static_cast<int32_t>(static_cast<double>(m_fYDist) / m_fIncrDist + 0.001);
        m_nPoints = m_nPoints2 > m_nPoints3 ? m_nPoints2 : m_nPoints3;
        if (m_pfImage) std::fill(m_pfImage, m_pfImage + kImageSize, 0.0f);
        // The new pattern is shown to be drawn; no measurement goes with it.
        m_nImageQuantity = 0;
        m_bSecondChannel = 0;
        g_nColorBar = 4;
        // The data set must hold the new sizes before the present data are plotted.
        CopySetupToData();
        OnPresentDataPlot();
    }
    m_fXTiltRatio = params.m_fXTiltRatio;
    m_fYTiltRatio = params.m_fYTiltRatio;

    // Accessory code 3 lifts the current limit. Once it is set, here or earlier, later edits skip
    // both the test and the query.
    if (m_nAccessoryCode != 3) {
        const int t = m_nTechnique;
        // Pointers to the document's own members, so that limiting them below changes the stored
        // parameters directly.
        std::vector<float*> tested;
        bool reached = false;
        if (t == TECH_CP || t == TECH_CPCR) {
            tested = {&m_fCurrent, &m_fAnodicCurrent};
            reached = std::fabs(m_fCurrent) >= kCurrentLimitTest ||
                      std::fabs(m_fAnodicCurrent) >= kCurrentLimitTest;
        } else if (t == TECH_PSA) {
            tested = {&m_fCurrent};
            reached = std::fabs(m_fCurrent) >= kCurrentLimitTest;
        } else if (t == TECH_ISTEP) {
            // For this technique the entries of both arrays are held against the current limit,
            // six from each.
            for (int i = 0; i < 6; ++i) tested.push_back(&m_afStepE[i]);
            for (int i = 0; i < 6; ++i) tested.push_back(&m_afSweepStartE[i]);
            for (float* v : tested) reached = reached || std::fabs(*v) > kCurrentLimitTest;
        }
        if (reached) {
            CInstrumentCommand command;
            command.m_nModel = m_nModel;
            // The instrument is asked only when a current goes past the limit; other edits cause
            // no query here.
            if (command.QueryAccessory() == 5) {
                m_nAccessoryCode = 3;
            } else {
                // Every listed value is limited, not just the one that was over: 0.3 and 0.25005
                // both become 0.25, while -0.1 stays.
                for (float* v : tested) LimitMagnitude(*v);
                ShowWarning(WARN_BOOSTER_NEEDED);
            }
        }
    }

    // The busy flags are tested again because a dialog has run since the test at the top. No is
    // the default button, and neither No nor Cancel alters the result returned, so the parameters
    // stay confirmed.
    if (ok && !m_bRunning && !g_bSpecialViewMode && !g_bRunning && g_bRunNow) {
        if (vnk::Prompt::MessageBox("Run the experiment now?\n\nDisable this question using "
                                    "Setup > Technique.",
                                    "VNK",
                                    vnk::MB_YESNOCANCEL | vnk::MB_ICONQUESTION |
                                        vnk::MB_DEFBUTTON2) == vnk::IDYES)
            OnRunExperiment();
    }
    return ok != 0;
}

void CRoDoc::OnSystem()
{
    if (m_bRunning || g_bSpecialViewMode || g_bRunning) return;
    CRoDocHost& host = CRoDocHost::Get();
    SSystemSetupValues v;
    // The dialog counts ports from zero and the setting from one: port 3 is shown as index 2, and
    // 1 is added wherever the index comes back.
    v.nComPortIndex = g_nComPort - 1;
    for (const SSystemSetting& row : kSystemSettings) v.*row.value = *row.setting;
    v.bAutoDetect = host.IsAutoscanEnabled() ? 1 : 0;
    v.nModel = m_nModel;
    // Both callbacks refer to locals of this function, so the dialog may call them only until it
    // returns.
    v.detectAndTest = [this, &host] {
        // The box in the dialog asks for the scan, whatever the profile says.
        host.RunAutoscan(true, false);
        return HandshakeRetrying(m_link, m_nModel) != 0;
    };
    // Applies the port and speed at once, while the dialog is still open, which is why Cancel has
    // to put these two globals back.
    v.openPort = [&host](int32_t portIndex, int32_t fast) {
        g_bLinkOk = 0;
        g_nComPort = portIndex + 1;
        g_bFastBaud = fast;
        return host.OpenPort();
    };
    // Serves two purposes: the values to return to on Cancel, and the comparison after OK that
    // decides what has to be reopened or redrawn.
    const SSystemSetupValues before = v;
    if (CFrameServices::Get().RunSystemSetupDialog(v) != vnk::IDOK) {
        // A port "&Set Com Port" switched to stays open, under the old settings.
        g_nComPort = before.nComPortIndex + 1;
        g_bFastBaud = before.bFastBaud;
        return;
    }

    g_nComPort = v.nComPortIndex + 1;
    // All settings are stored before the comparisons, so the port is reopened and the views are
    // redrawn with the new values.
    for (const SSystemSetting& row : kSystemSettings) *row.setting = v.*row.value;
    host.EnableAutoscan(v.bAutoDetect != 0);

    if (v.nDataLengthIndex != before.nDataLengthIndex)
        vnk::Prompt::MessageBox("System data length has been changed, Please quit and restart "
                                "the program.",
                                "Inform", vnk::MB_OK);
    // Compared with the values from before the dialog, so a port already tried inside it is opened
    // once more here if it differs from the original.
    if (v.nComPortIndex != before.nComPortIndex || v.bFastBaud != before.bFastBaud) {
        g_bLinkOk = 0;
        if (OpenInstrumentPort())
            vnk::Prompt::MessageBox("Serial port change successful.", "Inform", vnk::MB_OK);
    }
    if (v.bPotentialPositiveLeft != before.bPotentialPositiveLeft ||
        v.bCurrentPositiveUp != before.bCurrentPositiveUp ||
        v.bCathodicPositive != before.bCathodicPositive) {
        m_abMouseMode[1] = 0;
        m_bPlotEnabled = 1;
        CFrameServices::Get().UpdateAllViews(*this);
    }
    // Written last, when the globals hold the confirmed values; the Cancel path returns before it.
    WriteConfig(false);
}

void CRoDoc::OnHardwareTest()
{
    if (IsBusy() || g_bSpecialViewMode) return; // the port is another window's run's
    CHardwareTestDlg test;
    test.m_bHardwareVariant = m_bHardwareVariant;
    test.m_bElectrode2 = m_bElectrode2;
    test.m_nLineFrequency = g_nLineFrequency;
    test.m_nModel = m_nModel;
    AutoDetectInstrument(1, 1);
    // A named object, so it lasts until the function ends and spans the self test; an unnamed one
    // would be gone before the test began.
    const CellGateOperation operation("Hardware Test");
    test.SelfTest();
}

// The first row that lists the technique gives the context: 17 yields 0x22030. A number in no row,
// such as 18, yields the general 0x18047.
uint32_t CRoDoc::EquationsContext(int32_t t)
{
    struct SRow {
        std::initializer_list<int> techniques;
        uint32_t context;
    };
    // clang-format off
    static const SRow kRows[] = {
        {{0, 1}, 0x22002},  {{2}, 0x22006},  {{3}, 0x22008},  {{4}, 0x22010},
        {{5}, 0x22012},     {{6}, 0x22014},  {{7}, 0x22016},  {{8}, 0x22018},
        {{9}, 0x22020},     {{10}, 0x22022}, {{11}, 0x22024}, {{12}, 0x22028},
        {{13}, 0x22032},    {{14, 17, 28}, 0x22030}, {{15, 21, 32, 43}, 0x22026},
        {{16}, 0x22034},
    };
    // clang-format on
    for (const SRow& row : kRows)
        if (std::find(row.techniques.begin(), row.techniques.end(), t) != row.techniques.end())
            return row.context;
    return 0x18047;
}

void CRoDoc::OnEquations()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    // The offset is added to the general context as well: technique 2 opens 0x32006, an unlisted
    // one 0x28047.
    CFrameServices::Get().WinHelp(EquationsContext(m_nTechnique) + 0x10000);
}

void CRoDoc::OnClock()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CFrameServices::Get().RunClockDialog();
}

bool CRoDoc::IsProbeStatusShown() { return CFrameServices::Get().IsProbeStatusPanelShown(); }

void CRoDoc::OnProbeStatus()
{
    // There is one panel for the process: its own state decides, so a second document's
    // command hides the panel the first one showed instead of orphaning it.
    const bool show = !IsProbeStatusShown();
    CFrameServices::Get().ShowProbeStatusPanel(show);
    // Records what this document's last command did. It can go stale when another document
    // switches the panel, so the panel itself is asked above.
    m_bProbeStatusShown = show ? 1 : 0;
}
