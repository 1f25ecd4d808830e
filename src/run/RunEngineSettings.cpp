// The engine's setting commands: each stores its words, sends one command and waits the
// instrument's settling time. Also the converter-word conversions, cell on and off, purge,
// stir, rotation and the axis directions of the live plot.
#include "run/CRunEngine.h"

#include "link/CSerialLink.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "run/RunConversions.h"
#include "technique/TechniqueTraits.h"

#include <algorithm>

namespace {

// Settling waits after the commands (ms).
constexpr float kConverterSettle = 2;
constexpr float kRangeSettle = 5;
constexpr float kCellSettle = 17;
constexpr uint32_t kSensitivitySettle = 18;
constexpr uint32_t kAmpSettle = 10;
constexpr int kFilterSettle = 100;
constexpr int kSwitchingSettle = 100;

} // namespace

// ---- Conversions ----

uint32_t CRunEngine::PotentialToDacWord(float e)
{
    return runconv::PotentialToDacWord(e, m_fEStep);
}

uint32_t CRunEngine::SetBiasDacValue(float e)
{
    const uint32_t v = runconv::BiasDacValue(e, m_fDacGainCal);
    m_wBiasDacHigh = static_cast<int32_t>(v >> 16);
    m_wBiasDacLow = static_cast<int32_t>(v & 0xFFFF);
    return v;
}

uint32_t CRunEngine::SetSecondDacValue(float e)
{
    m_wSecondDac = static_cast<int32_t>(runconv::BiasDacValue(e, m_fDacGainCal) >> 16);
    return static_cast<uint32_t>(m_wSecondDac);
}

uint32_t CRunEngine::SetAuxDacValue(float v)
{
    m_wAuxDac = static_cast<int32_t>(runconv::AuxDacValue(v, m_fDacGainCal));
    return static_cast<uint32_t>(m_wAuxDac);
}

uint32_t CRunEngine::SetUnipolarDacValue(float v)
{
    m_wUnipolarDac = static_cast<int32_t>(runconv::UnipolarDacValue(v));
    return static_cast<uint32_t>(m_wUnipolarDac);
}

void CRunEngine::SetStepWords(float e)
{
    const uint32_t u = runconv::StepValue(e, m_fEStep);
    m_wStepHigh = static_cast<int32_t>(u >> 16);
    m_wStepLow = static_cast<int32_t>(u & 0xFFFF);
}

void CRunEngine::SetStepWords2(float e)
{
    const uint32_t u = runconv::StepValue(e, m_fEStep);
    m_wLevel[0] = static_cast<int32_t>(u >> 16);
    m_wLevel[1] = static_cast<int32_t>(u & 0xFFFF);
}

void CRunEngine::SetStepWordsFromScale(float v)
{
    const uint32_t u = runconv::StepValueFromScale(v, m_fDacGainCal);
    m_wStepHigh = static_cast<int32_t>(u >> 16);
    m_wStepLow = static_cast<int32_t>(u & 0xFFFF);
}

float CRunEngine::SensitivityToScale(int code) const
{
    return runconv::SensitivityToScale(code, m_nAccessory);
}

// ---- Accessory and converter ranges ----

int CRunEngine::QueryAccessory()
{
    SendCommand(kCmdAccessoryQuery);
    if (!m_bLinkOk) return 0;
    double code = 0;
    // A silent instrument no longer blocks the run: the wait is bounded and fails the link.
    if (!ReadReplyValue(1, kReplyLimitMs, code)) return 0;
    return static_cast<int>(code);
}

void CRunEngine::SetAccessoryRange()
{
    SendCommand(kCmdAccessoryRange);
    SleepMs(kRangeSettle);
}

void CRunEngine::ResetAccessoryRange()
{
    SendCommand(kCmdAccessoryReset);
    SleepMs(kRangeSettle);
}

void CRunEngine::SetAdcRanges(int a, int b)
{
    m_nAdcRange1 = a;
    m_nAdcRange2 = b;
    m_wAdcRangeCode[0] = a;
    m_wAdcRangeCode[1] = b;
    const int i1 = a == 1 ? 0 : 1;
    const int i2 = b == 1 ? 2 : 3;
    m_fAdcRange1 = a == 1 ? 10.0f : 2.5f;
    m_fAdcOffset1 = g_fAdcOffset[i1];
    m_fAdcGain1 = g_fAdcGain[i1];
    m_fAdcRange2 = b == 1 ? 10.0f : 2.5f;
    m_fAdcOffset2 = g_fAdcOffset[i2];
    m_fAdcGain2 = g_fAdcGain[i2];
    m_fOverflowLevel = static_cast<float>(0.98 * std::min(m_fAdcRange1, m_fAdcRange2));
    m_fOverflowLevel2 = static_cast<float>(0.98 * m_fAdcRange2);
    SendCommand(kCmdAdcRanges);
    SleepMs(kRangeSettle);
}

void CRunEngine::SetAdcChannelWord(int w)
{
    m_wAdcChannel = w;
    SendCommand(kCmdAdcChannel);
    SleepMs(kRangeSettle);
}

// ---- Converters ----

void CRunEngine::SetScanDac(float e)
{
    m_wScanDac = static_cast<int32_t>(PotentialToDacWord(e));
    SendCommand(kCmdScanDac);
    SleepMs(kConverterSettle);
}

void CRunEngine::SetBiasDac(float e)
{
    SetBiasDacValue(e);
    SendCommand(kCmdBiasDac);
    SleepMs(kConverterSettle);
}

void CRunEngine::SendPotentials(float e, float eBias)
{
    SetScanDac(e);
    SetBiasDac(eBias);
}

void CRunEngine::SetRangeAndPotentials(int rangeCode, float e, float eBias)
{
    // A connected cell carries every intermediate sum of the two converters, whether it is
    // kept on between runs or the pre-run phases connected it (switch 91 around their changes
    // does not take it off). The held cell's rule (PlanCellMove) says whether it waits on the
    // internal dummy while the words change, and whether it is connected again at the new
    // potential. Not known whether it is connected at all (the port opened anew) counts as
    // connected, whether this run keeps the cell on or not.
    const PotentialWords from = HeldWords();
    const int range = rangeCode >= 0 ? rangeCode : from.range;
    const float step =
        rangeCode >= 0 ? runconv::EStepOfRange(rangeCode, g_afRangeCal, m_fEStep) : m_fEStep;
    const PotentialWords to{range, int(runconv::PotentialToDacWord(e, step) & 0xFFFF),
                            int(runconv::BiasDacValue(eBias, m_fDacGainCal) >> 16 & 0xFFFF)};
    // The range frame goes first, then the scan converter, then the bias converter (not
    // within the span when both parts move, the one against the other, or the range
    // rescales a scan part that is not zero).
    const CellMove move = PlanCellMove(FramePath(from, to), [this](const PotentialWords& w) {
        return SettingVolts(w, m_fDacGainCal, g_afRangeCal, m_fEStep);
    });
    if (move.onDummy) OpenCellOntoDummy();
    if (rangeCode >= 0) SetPotentialRange(rangeCode);
    SendPotentials(e, eBias);
    if (move.connectAfter) CellOn();
}

void CRunEngine::SetPotentials(float e, float eBias) { SetRangeAndPotentials(-1, e, eBias); }

void CRunEngine::SetStartPotentials(int rangeCode)
{
    SetRangeAndPotentials(rangeCode, m_fStartScanE, m_fStartBiasE);
}

void CRunEngine::SetSecondPotential(float e)
{
    SetSecondDacValue(-e);
    m_wSecondDacMode = 0;
    SendCommand(kCmdSecondDac);
    SleepMs(kConverterSettle);
}

void CRunEngine::SetSecondPotentialDirect(float e)
{
    SetSecondDacValue(e);
    m_wSecondDacMode = 1;
    SendCommand(kCmdSecondDac);
    SleepMs(kConverterSettle);
}

void CRunEngine::SetAuxPotential(float v)
{
    SetAuxDacValue(v);
    SendCommand(kCmdAuxDac);
    SleepMs(kConverterSettle);
}

void CRunEngine::SetUnipolarDac(float v)
{
    SetUnipolarDacValue(v);
    SendCommand(kCmdUnipolarDac);
    SleepMs(kConverterSettle);
}

// ---- Filters ----

void CRunEngine::SetFilters(int p, int i, int s)
{
    const bool fold = !IsImpedanceTechnique(m_nTechnique);
    m_wFilterCode[0] = fold ? runconv::FoldFilter(p) : p;
    m_wFilterCode[1] = i;
    m_wFilterCode[2] = fold ? runconv::FoldFilter(s) : s;
    SendCommand(kCmdFilters);
    Wait(kFilterSettle);
}

void CRunEngine::SendSingleFilter(unsigned code, int index, int value)
{
    m_wFilterCode[index] = value;
    SendCommand(code);
}

void CRunEngine::SetPotentialAndSignalFilters(int p, int s)
{
    SendSingleFilter(116, 0, runconv::FoldFilter(p));
    SleepMs(kRangeSettle);
    SendSingleFilter(118, 2, runconv::FoldFilter(s));
    Wait(kFilterSettle);
}

void CRunEngine::SetPotentialFilter(int p)
{
    SendSingleFilter(116, 0, runconv::FoldFilter(p));
    Wait(kFilterSettle);
}

void CRunEngine::SetIEFilter(int i)
{
    SendSingleFilter(117, 1, i);
    Wait(kFilterSettle);
}

void CRunEngine::SetSignalFilter(int s)
{
    SendSingleFilter(118, 2, runconv::FoldFilter(s));
    Wait(kFilterSettle);
}

void CRunEngine::SetSecondFilters(int i2, int s2)
{
    m_wFilter2Code[0] = i2;
    m_wFilter2Code[1] = s2;
    SendCommand(kCmdFilters2);
    Wait(kFilterSettle);
}

// ---- Ranges and gain stages ----

void CRunEngine::SetSensitivity(int code)
{
    m_wSensitivity = code;
    SendCommand(kCmdSensitivity);
    vnk::Sleep(kSensitivitySettle);
}

void CRunEngine::SendCmd121(int w)
{
    m_wAmpSetting = w;
    SendCommand(kCmdSensitivity2);
    vnk::Sleep(kAmpSettle);
}

void CRunEngine::SendCmd8(int a, int b, int c)
{
    const int32_t kept[3] = {m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]};
    m_wGainSwitch[0] = a;
    m_wGainSwitch[1] = b;
    m_wGainSwitch[2] = c;
    SendCommand(kCmdGainSwitches);
    std::copy(kept, kept + 3, m_wGainSwitch);
    SleepMs(kRangeSettle);
}

void CRunEngine::SendCmd122(int a, int b, int c)
{
    m_wWords122[0] = a;
    m_wWords122[1] = b;
    m_wWords122[2] = c;
    SendCommand(kCmdGainSwitches2);
    SleepMs(kRangeSettle);
}

void CRunEngine::SendCmd123(int a, int b, int c)
{
    const int32_t kept[3] = {m_wWords123[0], m_wWords123[1], m_wWords123[2]};
    m_wWords123[0] = a;
    m_wWords123[1] = b;
    m_wWords123[2] = c;
    SendCommand(kCmdPotentialGain2);
    std::copy(kept, kept + 3, m_wWords123);
    SleepMs(kRangeSettle);
}

void CRunEngine::SetInputConfig(int a, int b, int c, int d)
{
    m_wInputConfig = a + 16 * b + 32 * c + 64 * d;
    SendCommand(kCmdInputConfig);
    SleepMs(kRangeSettle);
}

// ---- Cell ----

void CRunEngine::CellOff()
{
    if (m_bCellOnBetweenRuns) return;
    if (m_bE2HoldOn) SetSecondPotential(0);
    OpenCellOntoDummy();
}

void CRunEngine::OpenCellOntoDummy()
{
    SendCommand(kCmdCellOff);
    SleepMs(kCellSettle);
}

void CRunEngine::CellOn()
{
    if (m_bInternalDummyCell) return;
    if (m_bFourElectrode) SetSwitch95(1);
    SleepMs(1);
    if (m_bElectrode2 && (m_bE2On || m_bI2On || m_bE2Scan || m_bE2DiffScan)) {
        SendCommand(kCmdCellOn);
        SleepMs(kCellSettle);
        SetSwitch94(1);
    } else if (m_bSwapElectrodes) {
        SetSwitch93(1);
        SetSwitch92(1);
        SleepMs(10);
        SetSwitch94(1);
    } else {
        SendCommand(kCmdCellOn);
        SleepMs(kCellSettle);
    }
    if (m_nAccessory == 2) {
        SleepMs(2);
        SetAccessoryRange();
    }
    if (m_bE2HoldOn) SetSwitch94(1);
    SleepMs(1);
}

// ---- Purge, stir, rotation, drop ----

void CRunEngine::PurgeOn()
{
    if (m_bPurgeOn) return;
    SendCommand(kCmdPurgeOn);
    m_bPurgeOn = 1;
    Wait(kSwitchingSettle);
}

void CRunEngine::PurgeOff()
{
    if (!m_bPurgeOn) return;
    SendCommand(kCmdPurgeOff);
    m_bPurgeOn = 0;
    Wait(kSwitchingSettle);
}

void CRunEngine::StirOn()
{
    if (m_bStirOn) return;
    SendCommand(kCmdStirOn);
    m_bStirOn = 1;
    Wait(kSwitchingSettle);
}

void CRunEngine::StirOff()
{
    if (!m_bStirOn) return;
    SendCommand(kCmdStirOff);
    m_bStirOn = 0;
    Wait(kSwitchingSettle);
}

void CRunEngine::RdeOn()
{
    m_wRdeDac = static_cast<int32_t>(runconv::RdeWord(m_fRdeRate, g_fRdeCal));
    SendCommand(kCmdRde);
    SleepMs(kConverterSettle);
    g_bRdeOn = 1;
}

void CRunEngine::RdeOff()
{
    if (!g_bRdeOn) return;
    m_wRdeDac = 0x8000;
    SendCommand(kCmdRde);
    SleepMs(kConverterSettle);
    g_bRdeOn = 0;
}

void CRunEngine::KnockDrops()
{
    for (int k = 0; k < m_nDropsBeforeRun; ++k) {
        Knock();
        Wait(k + 1 < m_nDropsBeforeRun ? 600 : 100);
    }
}

void CRunEngine::Knock()
{
    SendCommand(kCmdKnock);
    Wait(kSwitchingSettle);
}

// ---- Axis directions of the live plot ----

int CRunEngine::IsXAxisReversed() const
{
    const int t = m_nTechnique;
    bool potentialOnX = false;
    // clang-format off
    switch (t) {
    case 0: case 1: case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 13: case 22:
    case 28: case 39: case 41:
        potentialOnX = true;
        break;
    case 19: potentialOnX = m_fIncrE != 0; break;
    case 27: potentialOnX = m_nSubMode != 1; break;
    default: break;
    }
    // clang-format on
    if (potentialOnX && m_bPotentialAxisFlip) return !m_bXReverseOpt;
    return m_bXReverseOpt;
}

int CRunEngine::IsYAxisReversed() const
{
    const int t = m_nTechnique;
    const bool currentOnY = t == TECH_CV || t == TECH_LSV || t == TECH_SCV || t == TECH_CA ||
                            (t >= 6 && t <= 13) || (t >= 15 && t <= 22) || t == TECH_OCPT ||
                            t == TECH_IMPE || t == TECH_ISTEP || t == TECH_IPAD || t == TECH_FTACV;
    if (!currentOnY) return m_bYReverseOpt;
    return m_bCurrentAxisFlip ? m_bYReverseOpt : !m_bYReverseOpt;
}
