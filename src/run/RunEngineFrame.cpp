// The engine's side of the wire: the command frame with its payload table, the blocking
// data reads that keep the window alive and honour Stop, the waits, the relay switches and
// the potential range.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/BlockingReader.h"
#include "link/CellGate.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/PortOpen.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "run/LinkLoss.h"
#include "run/LiveDisplay.h"
#include "run/RetrieveLog.h"
#include "run/RunConversions.h"
#include "run/RunErrors.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Handshake attempts after the first one before a command is dropped.
constexpr int kHandshakeRetries = 10;
// Settling wait after a relay switch and after a potential-range change.
constexpr uint32_t kSwitchSettleMs = 3;
constexpr uint32_t kRangeSettleMs = 5;

// Appends words to a payload.
class Payload {
public:
    explicit Payload(int32_t* out) : m_out(out) {}
    Payload& operator<<(int32_t w)
    {
        m_out[m_n++] = w;
        return *this;
    }
    Payload& Add(const int32_t* w, int n)
    {
        for (int i = 0; i < n; ++i) m_out[m_n++] = w[i];
        return *this;
    }
    Payload& Long(uint32_t v) { return *this << int32_t(v & 0xFFFF) << int32_t(v >> 16); }
    int Count() const { return m_n; }

private:
    int32_t* m_out;
    int m_n = 0;
};

int32_t TruncWord(double v) { return static_cast<int32_t>(v); }

} // namespace

int CRunEngine::BuildPayload(unsigned code, int32_t* words) const
{
    Payload p(words);
    auto timer = [&] {
        p << m_wTimerReload << m_wTimerMode;
        p.Long(m_dwTimerDivider);
    };
    auto step = [&](int i) {
        p << m_awStepTable1[i] << m_awStepTable2[i];
        p.Long(m_awStepTable3[i]);
    };
    auto sine = [&] {
        static const int kOrder[7] = {6, 1, 0, 2, 3, 4, 5};
        for (int i : kOrder) p << m_wSine[i];
    };
    auto block = [&] {
        p << m_wScanDac << m_wBiasDacHigh << m_wBiasDacLow << m_wStepLow << m_wStepHigh
          << m_wLevel[0] << m_wLevel[1] << m_wSensitivity << m_wGainSwitch[0];
        timer();
        p << m_wAcqParam1 << m_wAcqParam2;
        p.Long(m_dwPointCount);
        p << m_wAcqParam3 << m_wAcqParam4 << m_wAcqMode << m_wAcqParam5 << m_wAverageCount
          << m_wAverageExp << m_wAcqParam7 << TruncWord(static_cast<double>(m_fCycles) + 0.001)
          << TruncWord(m_fInitPN) << m_bOptionWord27 << m_wTriggerMode;
        p.Add(m_wAcqOption, 8) << 0;
    };

    // clang-format off
    switch (code) {
    case 0: case 40: p << m_wSensitivity; break;
    case 1: case 2: case 31: case 32: case 35: case 38: case 39: case 41: case 47: case 48:
    case 49: case 50: case 62: case 63: case 65: case 67: case 97: case 101: case 102:
    case 139:
        break;
    case 3: case 103: p << m_wScanDac; break;
    case 4: p << m_wBiasDacHigh; break;
    case 5: p << m_wSecondDac << m_wSecondDacMode; break;
    case 6: p.Add(m_wFilterCode, 3); break;
    case 7: p << m_wAdcChannel << m_wSampleCount; break;
    case 8: p.Add(m_wGainSwitch, 3); break;
    case 9: p.Add(m_wAdcRangeCode, 2); break;
    case 10: p << m_wAdcChannel; break;
    case 11: p << m_wAuxDac; break;
    case 12: case 96: p << m_wAverageCount; break;
    case 13: case 15: case 16: case 17: case 20: case 21: case 22: case 24: case 26: case 27:
    case 28: case 29: case 30: case 51: case 52: case 55: case 56: case 61: case 68:
        block();
        break;
    case 14:
        p << m_wScanDac << m_nSweepWord << m_wAcqParam3 << m_wAcqParam4 << TruncWord(m_fInitPN);
        break;
    case 18: p << m_wSampleCount; break;
    case 19:
        p << m_wScanDac << m_wBiasDacHigh << m_wStepLow << m_wStepHigh << m_wLevel[0]
          << m_wLevel[1] << m_wSensitivity << m_wGainSwitch[0];
        step(0);
        step(1);
        p << int32_t(m_dwPointCount & 0xFFFF) << m_wAcqParam3 << m_wAcqParam4 << m_wAcqMode
          << m_wAcqParam5 << m_wAverageCount << m_wAverageExp << m_wAcqParam7
          << TruncWord(m_fCycles) << TruncWord(m_fInitPN) << m_bOptionWord27 << m_wTriggerMode;
        p.Add(m_wAcqOption, 8) << 0;
        break;
    case 23: p << m_wAcqParam3 << m_wAcqParam4 << m_wWaveformWord; break;
    case 25:
        p << m_wSine[6];
        timer();
        p << m_wAverageCount << m_wAcqParam6 << int32_t(m_dwPointCount & 0xFFFF)
          << m_wAcqOption[0] << m_wAcqOption[1];
        break;
    case 33: case 34: p << (m_bStirActiveHigh ? 1 : 0); break;
    case 43: p << m_wWord43; break;
    case 46: p << m_nWord46; break;
    case 53:
        sine();
        p.Long(static_cast<uint32_t>(m_wAcqParam3));
        p << m_wAcqParam6 << m_wAverageCount << m_wAverageExp;
        timer();
        p << m_wTimerReload2;
        break;
    case 54: case 58: case 59:
        p << int32_t(m_dwPointCount & 0xFFFF) << m_wAcqParam3 << m_wAcqParam6 << m_wAverageCount
          << m_wAverageExp;
        timer();
        p << m_wAcqParam1;
        break;
    case 57: p << m_wUnipolarDac; break;
    case 64: p << m_wAccessoryRange[1] << m_wAccessoryRange[0]; break;
    case 69: case 70: case 71:
        p.Add(m_wLevel, 6) << m_wAcqMode << m_wAcqParam5 << (m_bOptionWord27 ? 1 : 0);
        for (int i = 0; i < 6; ++i) step(i);
        p.Add(m_wPulseTable, 12) << m_wAcqParam7 << m_wTriggerMode;
        p.Add(m_wAcqOption, 8) << 0;
        break;
    case 72:
        p << m_wLevel[0] << m_wLevel[1] << m_wLevel[2] << m_wStepLow << m_wStepHigh << m_wAcqMode
          << m_wAcqParam5 << m_bOptionWord27;
        for (int i = 0; i < 4; ++i) step(i);
        p << m_wAverageCount << m_wAverageExp << m_wAcqParam7 << m_wTriggerMode;
        p.Add(m_wAcqOption, 8) << 0;
        break;
    case 73:
        p << m_wLevel[0] << m_wLevel[1] << m_wAcqParam5 << m_wAverageCount << m_wAverageExp;
        timer();
        break;
    case 74: p << m_nRangeCode; break;
    case 75:
        p << m_wAcqMode << m_wAcqParam5 << m_wLevel[0] << m_wLevel[1];
        for (int i = 0; i < 3; ++i) step(i);
        p << m_bPiezoStage << m_wAverageCount << m_nProbeAxis;
        p.Add(m_wStage, 5) << 0;
        break;
    case 76:
        p << m_wAcqMode << m_wAcqParam5 << m_wLevel[0] << m_wLevel[1];
        for (int i = 0; i < 3; ++i) step(i);
        p << int32_t(m_dwPointCount & 0xFFFF) << m_wProbeWord[0] << m_wProbeWord[1] << m_wStepLow
          << m_wStepHigh << m_wProbeScan[0] << m_wProbeScan[1] << m_wAcqParam7 << m_wAcqOption[0]
          << m_bPiezoStage << m_wAverageCount;
        timer();
        p << m_nProbeAxis;
        p.Add(m_wStage, 5) << m_nProbeWord76;
        p.Add(m_wProbeExtra, 4) << 0;
        break;
    case 77: p << m_wAcqMode; break;
    case 78: p.Add(m_wTable78, 7) << 0; break;
    case 80:
        p << m_wLevel[0] << m_wLevel[1] << m_wLevel[3] << m_wLevel[4] << m_wAcqMode;
        step(0);
        step(1);
        p << int32_t(m_dwPointCount & 0xFFFF) << m_wProbeWord[0] << m_wProbeWord[1] << m_wStepLow
          << m_wStepHigh << m_wProbeScan[0] << m_wProbeScan[1] << m_wAcqParam7 << m_wAcqOption[0]
          << m_wAcqOption[1] << m_bPiezoStage << m_nProbeAxis;
        p.Add(m_wStage, 5);
        break;
    case 81: case 82: case 85: case 88:
        for (int i = 0; i < 12; ++i) step(i);
        p.Add(m_awStepTable4, 12).Add(m_awStepTable5, 12).Add(m_awStepTable6, 12);
        p.Add(m_awStepTable7, 12).Add(m_awStepTable8, 12).Add(m_awStepTable9, 6) << 37;
        block();
        break;
    case 83: p << m_wSine[4]; break;
    case 84: p << m_wRdeDac; break;
    case 86: p << m_wSwitch86; break;
    case 87: p << m_wSwitch87; break;
    case 89: p << m_wSampleCount << m_nProbeAxis; break;
    case 90: p.Add(m_nPositionerA, 2).Add(m_wPositioner, 3); break;
    case 91: p << m_wSwitch91; break;
    case 92: p << m_wSwitch92; break;
    case 93: p << m_wSwitch93; break;
    case 94: p << m_wSwitch94; break;
    case 95: p << m_wSwitch95; break;
    case 98: sine(); break;
    case 99:
        sine();
        p << int32_t(m_dwPointCount & 0xFFFF) << m_wTimerReload2;
        p.Add(m_wSineExtra, 3) << m_wAcqMode << m_wAcqParam6 << m_wAcqOption[1] << m_wTimerReload
                               << m_wTimerMode;
        break;
    case 100:
        sine();
        p << int32_t(m_dwPointCount & 0xFFFF) << m_wAcqMode << m_wAcqParam6;
        timer();
        p << m_wAverageCount << m_wAverageExp << m_wTimerReload2;
        break;
    case 111: case 112: p << m_wAcqMode << m_nPiezoWord; break;
    case 116: p << m_wFilterCode[0]; break;
    case 117: p << m_wFilterCode[1]; break;
    case 118: p << m_wFilterCode[2]; break;
    case 120: p << m_wInputConfig; break;
    case 121: p << m_wAmpSetting; break;
    case 122: p.Add(m_wWords122, 3); break;
    case 123: p.Add(m_wWords123, 3); break;
    case 126: p.Add(m_wFilter2Code, 2); break;
    case 131: case 133: p << m_nProbeAxis; p.Add(m_wStage, 5); break;
    case 132:
        p << m_nProbeAxis;
        timer();
        p << m_wStage[0] << m_wStage[1] << m_wStage[2] << m_wStage[4];
        break;
    case 134: p << m_nProbeAxis; break;
    case 145: p << m_wEndWord; break;
    default: return -1;
    }
    // clang-format on
    return p.Count();
}

void CRunEngine::SendCommand(unsigned code)
{
    // Once the link is lost no command reaches the instrument: the rest of the run sends none
    // rather than wait out a handshake for each.
    if (m_bReadTimedOut) {
        m_bLinkOk = 0;
        return;
    }
    m_bLinkOk = HandshakeWithRetries(m_link, m_nModel, m_nCommandRetries);
    if (!m_bLinkOk) {
        // A command that found no instrument through all its handshakes (about three seconds,
        // or one where the run lowered its retries: a missed sync or a slow moment of a loaded
        // machine is ridden out by them) is dropped, and the instrument has stopped
        // answering: the link is lost.
        NoteLinkLost(*this);
        return;
    }
    int32_t words[152];
    const int count = BuildPayload(code, words);
    const CellGateWatch watch;
    SendFrameBody(m_link, static_cast<uint16_t>(code), words, count);
    // A frame the cell's gate refused left the cell off: the run ends there, as a stopped run
    // does, and says why; it never goes on measuring the internal dummy.
    if (watch.Refused()) {
        g_bStopRequest = 1;
        if (!m_bCellRefused) ShowRunErrorText(CellGateRefusalText() + "\nThe run ends.");
        m_bCellRefused = 1;
    }
}

void CRunEngine::SendWord(int word) { ::SendWord(m_link, word); }

// ---- Blocking reads ----

namespace {

// Runs one stop-checking read and carries its stop into the engine.
template <typename Read> auto StoppableRead(CRunEngine& e, CRunEngine::DC* dc, Read read)
{
    using Value = decltype(read(std::declval<CBlockingReader&>()));
    // Once the link is lost nothing more comes: a read after a command that was never sent
    // ends the run at once instead of waiting out its limit.
    if (e.m_bReadTimedOut) {
        e.m_bLinkOk = 0;
        e.m_bStopped = 1;
        return Value{};
    }
    CBlockingReader reader(e.m_link, [&e, dc] {
        FlushIdleRetrieveLog(e); // the records before a pause of the stream reach the file
        e.UpdateWaitDisplay(dc);
    });
    reader.m_nSilenceLimitMs = e.m_nReadLimitMs;
    auto value = read(reader);
    if (reader.m_bStopped) e.m_bStopped = 1;
    if (reader.m_bTimedOut) NoteLinkLost(e);
    return value;
}

} // namespace

void NoteLinkLost(CRunEngine& e)
{
    e.m_bReadTimedOut = 1;
    e.m_bLinkOk = 0;
    // An instrument that went silent mid-stream may take up its stream again: whatever talks
    // to it next clears the line first, as on a newly opened port.
    SetPortStreamUnchecked(true);
}

int CRunEngine::ReadByte(DC* dc)
{
    return StoppableRead(*this, dc, [](CBlockingReader& r) { return r.ReadByte(); });
}

float CRunEngine::ReadWord(DC* dc)
{
    return StoppableRead(*this, dc,
                         [](CBlockingReader& r) { return static_cast<float>(r.ReadWord()); });
}

float CRunEngine::ReadUInt24(DC* dc)
{
    return StoppableRead(*this, dc,
                         [](CBlockingReader& r) { return static_cast<float>(r.ReadUInt24()); });
}

float CRunEngine::ReadSum32(DC* dc)
{
    return StoppableRead(*this, dc, [](CBlockingReader& r) { return r.ReadSum32(); });
}

float CRunEngine::ReadSum40(DC* dc)
{
    return StoppableRead(*this, dc, [](CBlockingReader& r) { return r.ReadSum40(); });
}

void CRunEngine::UpdateWaitDisplay(DC* dc)
{
    if (!dc) return;
    dc->SetViewportOrg(0, m_nClientHeight);
    dc->SetViewportExt(m_nClientWidth, -m_nClientHeight);

    // Techniques without a countdown: bulk electrolysis, hydrodynamic modulation,
    // potentiometric stripping, the probe and imaging techniques, impedance-potential,
    // crystal microbalance, patterned conditioning, square-wave generator, sonication,
    // sampling scheme, surface interrogation, and chronopotentiometry without polarity
    // switching.
    const int t = m_nTechnique;
    const bool noCountdown = t == TECH_BE || t == TECH_HMV || t == TECH_PSA ||
                             (t >= 23 && t <= 25) || t == TECH_IMPE || t == TECH_QCM ||
                             (t >= 34 && t <= 36) || t == TECH_SMPL || t == TECH_SISECM || t > 42 ||
                             (t == TECH_CP && !m_nSwitchPolarity);
    if (!noCountdown) {
        m_dwNowTick = vnk::GetTickCount();
        // An estimate the run outlasts holds at zero: the time left is never below none.
        const float remaining = std::max(
            0.0f, static_cast<float>(m_fRunTotal - (m_dwNowTick - m_dwStartTick) / 1000.0f));
        if (remaining <= m_fRemainingShown - 0.1) {
            m_fRemainingShown = remaining;
            char text[64];
            std::snprintf(text, sizeof text, "%.1fs remaining     ", remaining);
            dc->TextOut(7500, m_nStatusY3, text);
        }
    }
    // The live-display upkeep (alternate views, repaints requested meanwhile) is the live
    // display's, which hooks in here.
    if (t == TECH_BE && g_bAltLiveView && m_nPoints > 2) ToggleAbsolutePlot(dc);
    if (t == TECH_IMP && g_bAltLiveView && m_bImpPlotStarted) ToggleImpedancePlot(dc);
    if ((t == TECH_IMP || t == TECH_IMPT || t == TECH_IMPE) && g_bRepaintWanted) RedrawRunPlot(dc);
    if ((t == TECH_SECM || t == TECH_SPC) && g_bRepaintWanted) RedrawLiveImage(dc);
}

void CRunEngine::PaceCountdown(double estimatedDone, double estimatedLeft)
{
    const double elapsed = (vnk::GetTickCount() - m_dwStartTick) / 1000.0;
    if (!(estimatedDone > 0) || !(estimatedLeft >= 0) || !(elapsed > 0)) return;
    // The pace the run has kept weighs as much as the part done: the first points, which
    // carry the range search, cannot swing the time left far from the estimate.
    const double pace = (elapsed + estimatedLeft) / (estimatedDone + estimatedLeft);
    RestartCountdown(estimatedLeft * pace);
}

void CRunEngine::StartCountdown(double seconds)
{
    m_dwStartTick = vnk::GetTickCount();
    m_fRunTotal = static_cast<float>(std::max(0.0, seconds));
    m_fRemainingShown = 1000000; // drawn at the next read, also when it grew
}

void CRunEngine::RestartCountdown(double secondsLeft)
{
    const double elapsed = (vnk::GetTickCount() - m_dwStartTick) / 1000.0;
    m_fRunTotal = static_cast<float>(elapsed + std::max(0.0, secondsLeft));
    m_fRemainingShown = 1000000; // drawn at the next read, also when it grew
}

// ---- Waits ----

void CRunEngine::PumpMessages()
{
    FlushIdleRetrieveLog(*this);
    vnk::PumpMessages();
}

void CRunEngine::Wait(int ms)
{
    PumpMessages();
    vnk::Sleep(ms > 0 ? static_cast<uint32_t>(ms) : 0);
    PumpMessages();
}

void CRunEngine::SleepMs(float ms)
{
    const int n = static_cast<int>(ms);
    if (n > 0) vnk::Sleep(static_cast<uint32_t>(n));
}

// ---- Switches and the potential range ----

void CRunEngine::SetSwitch(int32_t& word, unsigned code, int w)
{
    word = w;
    SendCommand(code);
    vnk::Sleep(kSwitchSettleMs);
}

void CRunEngine::SetSwitch91(int w) { SetSwitch(m_wSwitch91, 91, w); }
void CRunEngine::SetSwitch92(int w) { SetSwitch(m_wSwitch92, 92, w); }
void CRunEngine::SetSwitch93(int w) { SetSwitch(m_wSwitch93, 93, w); }
void CRunEngine::SetSwitch94(int w) { SetSwitch(m_wSwitch94, 94, w); }
void CRunEngine::SetSwitch95(int w) { SetSwitch(m_wSwitch95, 95, w); }
void CRunEngine::SetSwitch86(int w) { SetSwitch(m_wSwitch86, 86, w); }
void CRunEngine::SetSwitch87(int w) { SetSwitch(m_wSwitch87, 87, w); }

void CRunEngine::SetPotentialRange(int code)
{
    m_nRangeCode = code;
    SendCommand(kCmdPotentialRange);
    vnk::Sleep(kRangeSettleMs);
    m_fEStep = runconv::EStepOfRange(code, g_afRangeCal, m_fEStep);
}
