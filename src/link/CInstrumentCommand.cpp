#include "link/CInstrumentCommand.h"

#include "link/HeldCell.h"
#include "link/InstrumentCommand.h"
#include "link/InstrumentCommandWatch.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "link/RdeCal.h"
#include "link/SampleTimer.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vnk::protocol;

namespace {
constexpr double kStep1MinTime = 0.000099999;
constexpr double kTimerLatency = 3.5e-6;
constexpr double kDacDivisor = kDacOutputGain; // divided by, times the calibration

// The potential a setting of the Step Functions output's two ranges holds on the working
// electrode; NaN in a range of its own calibration.
double StepOutputVolts(const PotentialWords& w) { return SettingVolts(w, kDacDivisor * g_fRdeCal); }

// How a cell the frames sent so far left connected goes through every one of the paths (see
// PlanCellMove): on the dummy when one of them asks it, connected again after them when every
// one of them may. A cell whose state is not known counts as connected.
CellMove PlanCellMoves(const std::vector<std::vector<PotentialWords>>& paths)
{
    CellMove move;
    bool connect = true;
    for (const std::vector<PotentialWords>& path : paths) {
        const CellMove m = PlanCellMove(path, StepOutputVolts);
        move.onDummy = move.onDummy || m.onDummy;
        connect = connect && (m.connectAfter || !m.onDummy);
    }
    move.connectAfter = move.onDummy && connect && HeldCellState().cell == HeldCell::Switch::On;
    return move;
}

} // namespace

static_assert(kModelLinkDefault == MODEL_LINK_DEFAULT && kModelBuiltIn == MODEL_BUILT_IN &&
                  kModelClosedLoopProbe == MODEL_SECM_CLOSED_LOOP &&
                  kModelPiezoProbe == MODEL_SECM_PIEZO &&
                  kModelStepperProbe == MODEL_SECM_STEPPER && kModelBattery8 == MODEL_BATTERY_8CH &&
                  kModelAutoRunAnalyser == MODEL_AUTORUN &&
                  kModelFixedImpedance == MODEL_IMPEDANCE_FIXED,
              "the wire protocol and the document core name the same model codes");

CInstrumentCommand::CInstrumentCommand() : m_nModel(g_nBuiltInModel) {}

void CInstrumentCommand::SendWord(int32_t word) { ::SendWord(m_link, word); }

void CInstrumentCommand::SendCommand(unsigned code)
{
    m_bLinked = HandshakeWithRetries(m_link, m_nModel, kHandshakeRetries);
    if (!m_bLinked) return;
    const uint16_t c = uint16_t(code);
    // clang-format off
    switch (c) {
    case kCmdSensitivity: SendFrameBody(m_link, c, {m_nCurrentRange}); break;
    case kCmdScanDac: SendFrameBody(m_link, c, {m_wScanDac}); break;
    case kCmdBiasDac: SendFrameBody(m_link, c, {m_wOffsetDac}); break;
    case kCmdAdcChannel: {
        int32_t words[12];
        std::copy(std::begin(m_wTiming), std::end(m_wTiming), words);
        words[11] = m_nCyclesLow;
        SendFrameBody(m_link, c, words, 12);
        break;
    }
    case kCmdStirOn:
    case kCmdStirOff: SendFrameBody(m_link, c, {m_bStirActiveHigh ? 1 : 0}); break;
    case kCmdCellOnAtPotential: SendFrameBody(m_link, c, {m_wOffsetDac, m_wCellOnWord2}); break;
    case kCmdStepFunctions: {
        int32_t words[20] = {m_wScanDac, m_wStep2Dac, m_wStep3Dac, m_bStep1Timed, m_bCurrentMode,
                             m_nCyclesLow, m_nCyclesHigh, m_wStepWord8};
        for (int k = 0; k < 3; ++k) {
            words[8 + 4 * k] = m_nStepTimerReload[k];
            words[9 + 4 * k] = m_nStepTimerMode[k];
            words[10 + 4 * k] = m_nStepTimerDivider[k] & 0xFFFF;
            words[11 + 4 * k] = (m_nStepTimerDivider[k] >> 16) & 0xFFFF;
        }
        SendFrameBody(m_link, c, words, 20);
        break;
    }
    case kCmdPotentialRange: SendFrameBody(m_link, c, {m_nRangeCode}); break;
    case kCmdRde: SendFrameBody(m_link, c, {m_wRdeDac}); break;
    default:
        SendFrameBody(m_link, c, nullptr, CommandWordCount(c, CommandSender::Direct) == 0 ? 0 : -1);
        break;
    }
    // clang-format on
}

void CInstrumentCommand::PurgeOn()
{
    SendCommand(kCmdPurgeOn);
    DelayTicks(2);
}
void CInstrumentCommand::PurgeOff()
{
    SendCommand(kCmdPurgeOff);
    DelayTicks(2);
}
void CInstrumentCommand::StirOn()
{
    SendCommand(kCmdStirOn);
    DelayTicks(2);
}
void CInstrumentCommand::StirOff()
{
    SendCommand(kCmdStirOff);
    DelayTicks(2);
}
void CInstrumentCommand::Knock()
{
    SendCommand(kCmdKnock);
    DelayTicks(2);
}

void CInstrumentCommand::CellOnAtPotential()
{
    const WatchedCommand watched(*this, CellCommand::CellOn);
    AskCellPotentials({double(m_fCellOnE)});
    // The direct cell-on command sets the offset alone: the cell carries the scan converter's
    // word on top of it. A scan word left by a run (or not known) goes to 0 V first, with a
    // connected cell on the internal dummy wherever that passes a potential nobody asked for.
    const PotentialWords from = HeldWords();
    if (ScanWordLeftOver(from)) {
        const CellMove move = PlanCellMoves({{from, {from.range, 0x8000, from.bias, from.direct}}});
        if (move.onDummy) {
            SendCommand(kCmdCellOff);
            if (!m_bLinked) return;
            DelayTicks(1);
        }
        m_wScanDac = 0x8000;
        SendCommand(kCmdScanDac);
        if (!m_bLinked) return;
        DelayTicks(1);
    }
    m_wOffsetDac = PotentialToDac(m_fCellOnE);
    SendCommand(kCmdCellOnAtPotential);
    DelayTicks(2);
}

void CInstrumentCommand::CellOffAndZero()
{
    const WatchedCommand watched(*this, CellCommand::CellOff);
    SendCommand(kCmdCellOffDirect);
    m_wOffsetDac = PotentialToDac(0.0f);
    SendCommand(kCmdBiasDac);
    DelayTicks(2);
}

void CInstrumentCommand::RdeOn()
{
    m_wRdeDac = int32_t(double(m_fRdeRate) * 32767.0 / 10000.0 / (kDacDivisor * double(g_fRdeCal)) +
                        32768.0);
    SendCommand(kCmdRde);
    g_bRdeOn = 1;
    DelayTicks(2);
}

void CInstrumentCommand::RdeOff()
{
    m_wRdeDac = 0x8000;
    SendCommand(kCmdRde);
    g_bRdeOn = 0;
    DelayTicks(2);
}

int CInstrumentCommand::QueryAccessory()
{
    SendCommand(kCmdAccessoryQuery);
    if (!m_bLinked) return 0;
    const int b = m_link.ReadByteTimeout(kAccessoryReplyMs);
    return b == 255 ? 1 : b + 2;
}

int CInstrumentCommand::PotentialToDac(float volts)
{
    return int(double(volts) * 32767.0 / 10.0 + 32768.0);
}

void CInstrumentCommand::SetSampleTimer(float seconds)
{
    const SSampleTimer t = SampleTimerFor(seconds);
    m_nTimerMode = t.mode;
    m_nTimerReload = t.reload;
    if (t.HasDivider()) m_nTimerDivider = t.divider; // modes 0 and 1 keep the last divider
}

float CInstrumentCommand::ChooseCurrentRange(float amperes)
{
    struct Range {
        double bound;
        double scale;
    };
    static constexpr Range kRanges[] = {{3e-9, 1e9},     {3e-8, 1e8},   {3e-7, 1e7},
                                        {3e-6, 1e6},     {3e-5, 1e5},   {3e-4, 1e4},
                                        {0.003, 1000.0}, {0.03, 100.0}, {0.3, 10.0}};
    const double a = std::fabs(double(amperes));
    for (int i = 0; i < 9; ++i) {
        if (a <= kRanges[i].bound) {
            m_nCurrentRange = 9 - i;
            return float(double(amperes) * kRanges[i].scale);
        }
    }
    m_nCurrentRange = 0;
    return float(double(amperes) / 2.0);
}

void CInstrumentCommand::Wait(uint32_t ms) { LinkWait(ms); }
void CInstrumentCommand::PumpMessages() { vnk::PumpMessages(); }

void CInstrumentCommand::DelayTicks(int n)
{
    const uint32_t start = vnk::GetTickCount();
    const uint32_t span = uint32_t(n) * kTickMs;
    while (vnk::GetTickCount() - start < span) vnk::Sleep(1);
}

void CInstrumentCommand::StartStepFunctions()
{
    const WatchedCommand watched(*this, CellCommand::StepFunctionsStart);
    m_bCurrentMode = 0;
    const double e1 = m_fE1, e2 = m_fE2, e3 = m_fE3;
    const double hi = std::max({e1, e2, e3});
    const double lo = std::min({e1, e2, e3});

    double step = 0.0;
    if (-3.2767 <= lo && hi <= 3.2767) {
        m_nRangeCode = 1;
        step = 0.0001;
    } else {
        m_nRangeCode = 0;
        step = 0.0002;
    }

    double offset = 0.0;
    if (m_nRangeCode == 0 && !(-6.5535 <= lo && hi <= 6.5535)) {
        if (hi > 6.5535) offset = hi - 6.5535;
        if (lo < -6.5535) offset = lo + 6.5535;
    }

    // Levels further apart than the scan converter reaches around one offset (a window wider
    // than 13.1 V, which the dialog warns of and runs all the same) stop at its ends: a word
    // beyond them would wrap round to the other side.
    auto levelWord = [&](double e) {
        return int32_t(std::clamp((e - offset) / step + 32768.0 + 0.1, 0.0, 65535.0));
    };
    m_wScanDac = levelWord(e1);
    m_wStep2Dac = levelWord(e2);
    m_wStep3Dac = levelWord(e3);
    m_wOffsetDac = int32_t(offset * 32767.0 / 10.0 / (kDacDivisor * double(g_fRdeCal)) + 32768.0);
    if (double(m_fT1) < kStep1MinTime) m_wScanDac = m_wStep2Dac;

    // The range, the bias converter, then the scan converter: a cell kept connected that
    // they would take beyond where it was and the first level waits on the internal dummy
    // while they change.
    AskCellPotentials({e1, e2, e3});
    const PotentialWords from = HeldWords();
    const CellMove move = PlanCellMoves({{from,
                                          {m_nRangeCode, from.scan, from.bias, from.direct},
                                          {m_nRangeCode, from.scan, m_wOffsetDac},
                                          {m_nRangeCode, m_wScanDac, m_wOffsetDac}}});
    // A silent instrument is given up at the first command: nothing else is sent.
    if (move.onDummy) {
        SendCommand(kCmdCellOff);
        if (!m_bLinked) return;
        DelayTicks(1);
    }
    SendCommand(kCmdPotentialRange);
    if (!m_bLinked) return;
    DelayTicks(1);
    SendCommand(kCmdBiasDac);
    if (!m_bLinked) return;
    SendCommand(kCmdScanDac);
    if (!m_bLinked) return;
    DelayTicks(1);
    if (move.connectAfter) {
        SendCommand(kCmdCellOn);
        if (!m_bLinked) return;
        DelayTicks(1);
    }

    auto setStepTimer = [&](int k, double t) {
        SetSampleTimer(float(t - kTimerLatency));
        m_nStepTimerMode[k] = m_nTimerMode;
        m_nStepTimerDivider[k] = m_nTimerDivider;
        m_nStepTimerReload[k] = m_nTimerReload;
    };
    if (double(m_fT1) >= kStep1MinTime) {
        m_bStep1Timed = 1;
        setStepTimer(0, m_fT1);
    } else {
        m_bStep1Timed = 0;
    }
    setStepTimer(1, m_fT2);
    setStepTimer(2, m_fT3);

    const int32_t n = int32_t(m_fCycles);
    m_nCyclesLow = n % 65536;
    m_nCyclesHigh = n / 65536;

    if (m_bCurrentSteps) {
        m_bCurrentMode = 1;
        m_nRangeCode = 0;
        const double currentStep = 0.0001525879;
        // The range follows the larger of the two currents (by magnitude); the other one is
        // scaled into the same range.
        const bool e2Larger = std::fabs(e2) >= std::fabs(e3);
        const double large = e2Larger ? e2 : e3;
        const double other = e2Larger ? e3 : e2;
        const double r = ChooseCurrentRange(float(-large));
        const double rOther = large != 0.0 ? r / large * other : 0.0;
        const int32_t wLarge = int32_t(32768.0 - r / currentStep + 0.1);
        const int32_t wOther = int32_t(32768.0 - rOther / currentStep + 0.1);
        m_wStep2Dac = e2Larger ? wLarge : wOther;
        m_wStep3Dac = e2Larger ? wOther : wLarge;
    }

    SendCommand(kCmdStepFunctions);
    DelayTicks(2);
}

void CInstrumentCommand::StopStepFunctions()
{
    const WatchedCommand watched(*this, CellCommand::StepFunctionsStop);
    m_link.WriteAbort();
    DelayTicks(2);
    // The output stops at any of its levels; the scan converter goes to 0 V first, then the
    // bias converter. A cell kept connected that they would take beyond the level and 0 V
    // waits on the internal dummy while they change, and is connected again only when 0 V
    // is one of the levels its user set: otherwise it stays on the dummy, which is said,
    // rather than carry a 0 V nobody asked for.
    const bool connected = HeldCellState().cell == HeldCell::Switch::On;
    const int zero = PotentialToDac(0.0f);
    std::vector<std::vector<PotentialWords>> paths;
    const std::vector<int32_t> levels =
        m_bCurrentMode ? std::vector<int32_t>{m_wScanDac}
                       : std::vector<int32_t>{m_wScanDac, m_wStep2Dac, m_wStep3Dac};
    for (const int32_t level : levels)
        paths.push_back({{m_nRangeCode, level, m_wOffsetDac},
                         {m_nRangeCode, 0x8000, m_wOffsetDac},
                         {m_nRangeCode, 0x8000, zero}});
    const CellMove move = PlanCellMoves(paths);
    if (move.onDummy) {
        SendCommand(kCmdCellOff);
        DelayTicks(1);
    }
    m_wScanDac = 0x8000;
    SendCommand(kCmdScanDac);
    DelayTicks(1);
    m_wOffsetDac = zero;
    SendCommand(kCmdBiasDac);
    DelayTicks(2);
    if (move.connectAfter) {
        SendCommand(kCmdCellOn);
        DelayTicks(1);
    } else if (connected && move.onDummy && m_bLinked) {
        vnk::Prompt::Notice(kStepStopCellOffText, vnk::MB_ICONEXCLAMATION, "Step Functions");
    }
}
