// What macro keywords do beyond storing values: loops, runs, files, messages, the technique,
// sensitivities, cell prompts, the multiplexer and the instrument lines.
#include "document/CRoDoc.h"

#include "document/CTechniqueInfo.h"
#include "document/CellAtExit.h"
#include "document/DocGlobals.h"
#include "document/FrameServices.h"
#include "document/MacroServices.h"
#include "document/ShellGlobals.h"
#include "link/CInstrumentCommand.h"
#include "link/LinkState.h"
#include "macro/MacroKeywords.h"
#include "macro/MacroLine.h"
#include "params/CTechParams.h"
#include "params/TechParamsExchange.h"
#include "platform/DebugLog.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/InstrumentInfo.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRdeRateLimit = 10000;

float LimitedRate(double rate)
{
    return static_cast<float>(rate > kRdeRateLimit ? kRdeRateLimit : rate);
}

// The scale index of v on the technique's sensitivity scale, the scale value into snapped.
int SnapSensitivity(int32_t model, int32_t technique, float v, float& snapped)
{
    CTechParams p;
    p.m_nModel = model;
    p.m_nTechnique = technique;
    p.m_fSensitivity = v;
    p.SnapSensitivity();
    snapped = p.m_fSensitivity;
    return p.m_nSensIndex;
}

// The channel word of command 109 for the 0-based channel c.
int32_t MuxChannelWord(int c) { return (c + 1) * 256 + (7 - c % 8) * 16 + c / 8; }

} // namespace

int CRoDoc::MacroTextLine(const SMacroKeyword& entry, const std::string& text)
{
    switch (entry.action) {
    case EMacroAction::Note: m_strNote = text; break;
    case EMacroAction::Header:
        m_strHeader = m_strDataHeader = text;
        CFrameServices::Get().UpdateAllViews(*this);
        break;
    case EMacroAction::ReadInfoAgain: g_bInstrumentInfoRead = 0; break;
    case EMacroAction::Folder: {
        std::string folder = macro::TrimSpaces(text);
        if (!folder.empty() && folder.back() == '\\') folder.pop_back();
        m_strMacroFolder = folder;
        g_bInstrumentInfoRead = 0;
        break;
    }
    case EMacroAction::Save:
    case EMacroAction::TextSave: return MacroSave(entry.action == EMacroAction::TextSave, text);
    default: break;
    }
    return 1;
}

int CRoDoc::MacroSave(bool bText, const std::string& text)
{
    if (m_bMacroTest) return 1;
    const std::string value = macro::TrimSpaces(text);
    std::string name = macro::SaveFileBase(m_strMacroFolder, value, nullptr);
    if (m_bInForLoop) name += std::to_string(m_nLoopIndex);
    name += bText ? ".txt" : ".bin";
    m_strSaveFileName = vnk::MapStoredPath(name);
    // A run that left no point has nothing to keep: said by a notice that holds nobody, so
    // nobody takes the missing file for a saved run, and the macro goes on: nothing was damaged
    // and the next run may well have data for the next save line.
    if (m_nPoints <= 0) {
        vnk::Prompt::Notice(ErrorText(ERR_NO_DATA, "") + "\n" + m_strSaveFileName +
                                " was not written: the last run holds no points.",
                            vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return 1;
    }
    // A file that could not be written ends the macro at its box: the runs after it would
    // have nowhere to keep their data either.
    if (bText) {
        m_strTextFileName = m_strSaveFileName;
        // A listing written keeps the data as Save As to text does: the next run does not
        // ask about them. Its header names the file it is.
        if (!ListPresentData(1, m_strTextFileName)) return 0;
        m_bDataSaved = 1;
        return 1;
    }
    m_nSaveMode = 2;
    if (!SaveData()) return 0;
    m_strDataTitle = m_strSaveFileName;
    m_bTitleChanged = 1;
    CFrameServices::Get().SetDocumentTitle(*this, m_strDataTitle);
    return 1;
}

int CRoDoc::MacroAction(const SMacroKeyword& entry, const std::string& value, float v)
{
    // clang-format off
    switch (entry.action) {
    case EMacroAction::None:
        return 1;
    case EMacroAction::For:
        if (m_bInForLoop) {
            ShowError(ERR_ONE_LOOP_LEVEL);
            return 0;
        }
        // A count below one runs the lines once.
        m_nLoopCount = std::max(1, macro::ToCount(v));
        m_nLoopIndex = 1;
        m_bInForLoop = 1;
        m_bForStarted = 1;
        return 1;
    case EMacroAction::Next:
        --m_nLoopCount;
        ++m_nLoopIndex;
        m_bLoopBack = 1;
        if (m_nLoopCount <= 0) {
            m_bInForLoop = 0;
            m_bLoopBack = 0;
        }
        return 1;
    case EMacroAction::File:
        m_strSaveFileName = value;
        return 1;
    case EMacroAction::InformBox:
        vnk::Prompt::MessageBox(value, "Inform", vnk::MB_OK);
        return 1;
    case EMacroAction::DebugLine:
        m_strMessageBuffer = value + "\n";
        DebugLog("%s", m_strMessageBuffer.c_str());
        return 1;
    case EMacroAction::Beep:
        vnk::Prompt::Beep();
        return 1;
    case EMacroAction::Technique:
        // The window's unsaved data go only as Setup > Technique lets them go; a Cancel ends
        // the macro, as at a run's question.
        if (!MayDropPresentData(EPresentDataLoss::TechniqueChange)) return 0;
        MacroTechnique(value);
        return 1;
    case EMacroAction::TestMode:
        m_bMacroTest = 1;
        return 1;
    case EMacroAction::End:
        return 0;
    case EMacroAction::Run:
        return MacroRun();
    case EMacroAction::Delay: {
        const int n = macro::ToInt(v);
        if (m_bMacroTest || n == 0) return 1;
        if (m_bRunFailed || m_bMacroStop) return 0;
        CMacroServices::Get().ShowPrompt(CMacroServices::EPrompt::Delay, n);
        return 1;
    }
    case EMacroAction::ForceQuit:
        if (!macro::SameText(value, "ldxuzobgcu")) return 1;
        // The program ends at once: no question, nothing saved, and no cell left on that
        // nobody would control.
        cellexit::SwitchOff(m_nModel);
        CMacroServices::Get().RequestExit();
        return 0;
    case EMacroAction::Sensitivity: {
        m_nSensitivityIndex = SnapSensitivity(m_nModel, m_nTechnique, v, m_fSensitivity);
        m_bAutoSens = 0;
        if (m_nTechnique == TECH_IMPT || m_nTechnique == TECH_IMPE)
            m_anBandSensIndex[1] = m_nImpSensIndex = m_nSensitivityIndex + 1;
        return 1;
    }
    case EMacroAction::Sensitivity2: {
        CTechParams p;
        p.m_nModel = m_nModel;
        p.m_fSensitivity2 = v;
        p.SnapSensitivity2();
        m_fSens2 = p.m_fSensitivity2;
        m_nSens2Index = p.m_nSensIndex2;
        m_bAutoSens = 0;
        return 1;
    }
    case EMacroAction::AutoSens:
        if (m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV || m_nTechnique == TECH_TAFEL) {
            if (static_cast<double>(m_fScanRate) <= 0.01) m_bAutoSens = 1;
        } else if (m_nTechnique == TECH_ACV) {
            m_bAutoSens = 1;
        } else if (m_nTechnique == TECH_IMP) {
            std::fill(std::begin(m_anBandSensIndex), std::end(m_anBandSensIndex), 0);
            m_nImpSensIndex = 0;
        } else if (m_nTechnique == TECH_IMPT || m_nTechnique == TECH_IMPE) {
            m_anBandSensIndex[1] = m_nImpSensIndex = 0;
        }
        return 1;
    case EMacroAction::AuxOn:
        if (m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV) {
            if (static_cast<double>(m_fScanRate) <= 0.25001) m_bAuxRecording = 1;
        } else if (m_nTechnique == TECH_CA || m_nTechnique == TECH_IT) {
            if (static_cast<double>(m_fSampleInterval) >= 0.005 ||
                static_cast<double>(m_fSampleIntervalParam) >= 0.005)
                m_bAuxRecording = 1;
        } else if (m_nTechnique == TECH_CP) {
            if (static_cast<double>(m_fSampleInterval) >= 0.0005) m_bAuxRecording = 1;
        }
        // The auxiliary signal and a second electrode exclude each other.
        if (m_bE2On || m_bE2Scan || m_bE2DiffScan) m_bAuxRecording = 0;
        return 1;
    case EMacroAction::ImpSens: {
        float snapped = 0;
        const int index = v != 0.0f ? SnapSensitivity(m_nModel, m_nTechnique, v, snapped) + 1 : 0;
        m_anBandSensIndex[entry.nArg] = index;
        if (entry.nArg == 1) m_nImpSensIndex = index;
        return 1;
    }
    case EMacroAction::FinalAtInit:
        m_fFinalE = m_fInitE;
        return 1;
    case EMacroAction::PreviousTime:
        // Without data of a previous run the time stays as it was.
        if (m_pfX && m_nLastPoint > 0 && m_nLastPoint <= m_nArrayLength)
            m_afStepTime[entry.nArg] = m_pfX[m_nLastPoint - 1];
        return 1;
    case EMacroAction::RateAdd:
        m_fRdeRate = LimitedRate(static_cast<double>(m_fRdeRate) + v);
        return 1;
    case EMacroAction::RateSquare:
        m_fRdeRate = LimitedRate(static_cast<double>(v) * v);
        return 1;
    case EMacroAction::RateRootAdd: {
        const double root = std::sqrt(std::max(0.0, static_cast<double>(m_fRdeRate))) + v;
        m_fRdeRate = LimitedRate(root * root);
        return 1;
    }
    case EMacroAction::Purge:
    case EMacroAction::Stir:
        return MacroCellPrompt(entry.action == EMacroAction::Purge, macro::ToInt(v));
    case EMacroAction::MuxChannel:
        if (m_bMacroTest) return 1;
        m_nMuxChannelWord = MuxChannelWord(macro::ToCount(v) - 1);
        return MacroAuxCommand(109);
    case EMacroAction::MuxChannelOfPass:
        if (m_bMacroTest || !m_bInForLoop) return 1;
        m_nMuxChannelWord = MuxChannelWord(m_nLoopIndex - 1);
        return MacroAuxCommand(109);
    case EMacroAction::MuxRelay:
        if (m_bMacroTest) return 1;
        m_bMuxIndividual = entry.nArg;
        return MacroAuxCommand(108);
    case EMacroAction::OutputLine:
        m_nOutputAction = entry.nArg;
        return MacroAuxCommand(114);
    case EMacroAction::StageMove:
    case EMacroAction::StageGoto:
    case EMacroAction::StageHome:
    case EMacroAction::StageReset:
        return MacroStage(entry, v);
    default:
        return 1;
    }
    // clang-format on
}

void CRoDoc::MacroTechnique(const std::string& code)
{
    CTechniqueInfo info;
    info.m_strCode = code;
    info.LookupByCode(); // an unknown code leaves technique 0
    m_nTechnique = info.m_nTechnique;
    CFrameServices::Get().SetDisplayMode(m_nTechnique);
    m_bPolarographic = info.m_bPolarographic;
    m_bStripping = info.m_bStripping;
    info.LookupById();
    m_strTechCode = info.m_strCode;
    m_strTechName = info.m_strName;
    ResetDataState();
    m_bDataSaved = 1; // nothing is left to save
    CFrameServices& frame = CFrameServices::Get();
    frame.SetDocumentTitle(*this, m_strDataTitle);
    m_bTitleChanged = 0;
    frame.UpdateAllViews(*this);
    CheckPortAndShowStatus();
}

int CRoDoc::MacroRun()
{
    if (m_bMacroTest) return 1;
    // The values of the next run pass the parameter editor's rules first.
    CTechParams p;
    LoadTechParams(p, *this);
    const float asked = p.m_fSampleInterval;
    p.ValidateParameters();
    if (!(m_bOcpPlusOffsetAsInitE || m_bOcpPlusOffsetAsFinalE || m_bOcpAsCenter)) {
        m_fInitE = p.m_fInitE;
        m_fHighE = p.m_fHighE;
        m_fLowE = p.m_fLowE;
        m_fFinalE = p.m_fFinalE;
        if (!m_bOcpAsInitE) m_fInitPN = p.m_fInitPolarity;
    }
    m_fSampleIntervalParam = p.m_fSampleInterval;
    m_fSampleInterval2 = p.m_fSampleInterval;
    m_fPulseWidth = p.m_fPulseWidth;
    m_fPulseWidth2 = p.m_fPulseWidth2;
    m_fSampleWidth = p.m_fSampleWidth;
    m_fIncrE = p.m_fIncrE;
    m_fPulsePeriod = p.m_fPulsePeriod;
    m_fFrequency = p.m_fFrequency;
    m_fLowFreq = p.m_fLowFreq;
    m_fHighFreq = p.m_fHighFreq;
    m_fRunTime = p.m_fRunTime;
    m_fMeasTime = p.m_fMeasTime;
    // The cycle counts of the low-frequency bands (1 - 10 Hz down to 0.0001 - 0.001 Hz).
    std::copy(p.m_fBandCycles + CTechParams::kCyclesBelow10HzElement,
              p.m_fBandCycles + CTechParams::kCyclesBelow10HzElement + 5, m_afCycles2);
    m_fCurrent = p.m_fCathodicCurrent;
    m_fAnodicCurrent = p.m_fAnodicCurrent;
    std::copy(std::begin(p.m_fStepE), std::end(p.m_fStepE), m_afStepE);
    std::copy(std::begin(p.m_fStepTime), std::end(p.m_fStepTime), m_afStepTime);
    std::copy(std::begin(p.m_fSweepInitE), std::end(p.m_fSweepInitE), m_afSweepStartE);
    std::copy(std::begin(p.m_fSweepFinalE), std::end(p.m_fSweepFinalE), m_afSweepEndE);
    std::copy(std::begin(p.m_fSweepScanRate), std::end(p.m_fSweepScanRate), m_afSweepRate);
    if (m_bRunFailed || m_bMacroStop) return 0;
    m_fIntervalAsked = asked;

    // Run Experiment marks the run; the document's view carries it out while this waits. A
    // run refused before it began (its box shown) ends the macro as a failed run does, so
    // no later line saves the previous run's data under a new name; so does a run that lost
    // the instrument, whose points stay the present data.
    StartRunAndWait();
    m_fIntervalAsked = 0;
    return m_bRunFailed || m_bRunLinkLost || m_bMacroStop ? 0 : 1;
}

int CRoDoc::MacroCellPrompt(bool bPurge, int seconds)
{
    if (m_bMacroTest || seconds == 0) return 1;
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    command.m_bStirActiveHigh = g_bStirActiveHigh;
    if (bPurge) command.PurgeOn();
    else command.StirOn();
    if (!command.m_bLinked) {
        ShowError(ERR_LINK_FAILED);
        return 0;
    }
    CMacroServices::Get().ShowPrompt(
        bPurge ? CMacroServices::EPrompt::Purge : CMacroServices::EPrompt::Stir, seconds);
    if (bPurge) command.PurgeOff();
    else command.StirOff();
    return 1;
}

int CRoDoc::MacroAuxCommand(unsigned nCode)
{
    SendAuxCommand(nCode);
    if (!m_bLinked) {
        ShowError(ERR_LINK_FAILED);
        return 0;
    }
    if ((nCode == 108 || nCode == 109) && m_nMuxReply == 0) {
        ShowError(ERR_NO_MULTIPLEXER);
        return 0;
    }
    return 1;
}
