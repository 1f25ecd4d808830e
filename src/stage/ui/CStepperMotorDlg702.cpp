#include "stage/ui/CStepperMotorDlg702.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageCounts.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

using namespace vnk::stage;

// clang-format off
const SStepperVariant kStepper85V{
    702, "8.5V Stepper Motor Control", 8.5f, 5.0f, 2.5f, 3.375f, 1.75f, 4.7f, 5, 0, 2, false,
    {{1554, 2, 2.5f, 2.25f}, {1542, 1.7f, 7, 3.5f}, {1553, 4, 4.5f, 4.25f}, {1540, 3.7f, 7.7f, 7.5f},
     {1541, 1.7f, 7.8f, 7.5f}, {1563, 4, 4.5f, 4.25f}, {1564, 4, 4.5f, 4.25f}, {1550, 6, 6.5f, 6.25f}},
    {"3.75V", "1.75V", "3.75/1.75", "6.75V or 1.75V"},
    {{3.75f, 3.75f}, {1.75f, 1.75f}, {3.75f, 1.75f}, {3.375f, 1.75f}},
    {4, 2}, {7.5f, 1.75f},
    {"4.5V", "0.5V", "2.5V", "2.5V"}, {4.5f, 0.5f, 2.5f}, 4, 4.25f,
};

const SStepperVariant kStepper56V{
    822, "5.6V Stepper Motor Control", 5.8f, 3.0f, 1.5f, 2.2f, 1.4f, 2.8f, 3, 1, 1, true,
    {{1554, 1.2f, 1.7f, 1.55f}, {1542, 1.1f, 4.5f, 1.4f}, {1553, 2.6f, 3, 2.9f}, {1540, 1.1f, 4.5f, 4.4f},
     {1541, 1.28f, 4.5f, 4.4f}, {1563, 2.6f, 3, 2.9f}, {1564, 2.6f, 3, 2.9f}, {1550, 4, 4.3f, 4.25f}},
    {"4.4V", "1.4V", "4.4/1.4", "4.4V or 1.4V"},
    {{2.2f, 4.4f}, {0.7f, 1.4f}, {2.2f, 1.4f}, {2.2f, 1.4f}},
    {3, 3}, {4.4f, 1.4f},
    {"4.25V", "1.55V", "2.9V", "2.9V"}, {2.85f, 0.15f, 1.5f}, 2.7f, 2.9f,
};
// clang-format on

namespace {

using M = SStepperMotorValues;
using R = vnk::ui::Control<M>;
using vnk::ui::Elem;

enum Reading {
    kRead16Low,
    kRead78Low,
    kRead16Mid,
    kRead78High,
    kRead78Offset,
    kAmp1,
    kAmp2,
    kRead16High
};

// clang-format off
const char* const kPanelErrors[] = {
    "", "Link failed.", "No position data is available. Please reset the motor.",
    "Gain should not be greater than 1.1 or smaller than 0.9.", "Offset should not be grater than 0.1V.",
    "No DAC calibration data is stored.", "Can not change baud rate to 115200.", "Can not change baud rate to 19200.",
    "Can not open the specified com port. It may be in use.", "Motor is moving, execution of command is prohibited.",
    "", "", "", "", "Improper communication with the motor controller, please check if the motor controller is on.",
    "Improper adjusting factor.",
};
// clang-format on

void ShowPanelError(int code)
{
    vnk::Prompt::BeepAndShow(StepperPanelErrorText(code), vnk::MB_OK | vnk::MB_ICONWARNING,
                             "Error");
}

void Information(const char* text) { vnk::Prompt::MessageBox(text, "Information", vnk::MB_OK); }

// Both speeds go up to the motor type's top speed.
double TopSpeed(const M& m) { return m.m_fMaxSpeed; }

std::vector<R> Rows(const SStepperVariant& v)
{
    const char* move = "Stepper Motor Moving";
    // clang-format off
    std::vector<R> rows = {
        R::Radio(203, "", &M::m_nAxis, {"X Moter", "Y Moter", "Z Moter"}).In(move),
        R::Float(1019, "Travel (um) ...........", &M::m_fTravel, -28000, 28000).Unit("um").In(move),
        R::Float(157, "Frequency (Hz) .....", &M::m_fFrequency, 1, 32767).Unit("Hz").In(move),
        R::Float(1463, "Increment (um) .....", &M::m_fIncrement, 0.001, 0.255).Unit("um").In(move),
        R::Float(1464, "Speed (um/sec) ...", &M::m_fSpeed, 1, 3200).UpTo(TopSpeed).Unit("um/s").In(move),
        R::Radio(201, "", &M::m_nControlMode, {"Use Increment", "Use Speed"}).In(move),
        R::Text(1453, "Position (um) ........", nullptr).In(move),
        R::Button(CStepperMotorDlg702::kMove, "Move").In(move),
        R::Button(CStepperMotorDlg702::kReadPosition, "Read").In(move),
        R::Button(CStepperMotorDlg702::kStop, "Stop").In(move),
        R::Button(CStepperMotorDlg702::kHome, "Home").In(move),
        R::Float(154, "Amplitude (V) ........", &M::m_fAmplitude, 0.1, v.amplitudeMax).Unit("V").In("Waveform"),
        R::Int(1520, "Waveform:", &M::m_nWaveform, 0, v.waveformMax).In("Waveform"),
        R::Button(CStepperMotorDlg702::kGenerate, "Generate").In("Waveform"),
    };
    // clang-format on
    const char* dacLabels[8] = {
        "&DAC1:", "DAC&2:", "DAC3:", "DAC4:", "DAC5:", "DAC6:", "DAC7:", "DAC8:"};
    for (int i = 0; i < 8; ++i)
        rows.push_back(R::Float(1493 + i, dacLabels[i], Elem(&M::m_fDac, size_t(i)), 0, 5)
                           .Unit("V")
                           .In("DAC Setting"));
    rows.push_back(R::Button(CStepperMotorDlg702::kSet, "Se&t").In("DAC Setting"));
    const int offsetIds[8] = {1509, 351, 352, 353, 354, 355, 356, 357};
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i + 1);
        R gain =
            i == 0 ? R::Float(1501, "Gain 1:", Elem(&M::m_fGain, 0), 0.9, 1.1)
                   : R::Float(1501 + i, "Gain " + n + ":", Elem(&M::m_fGain, size_t(i)), -1e9, 1e9);
        rows.push_back(gain.In("DAC Calibration"));
        rows.push_back(
            R::Float(offsetIds[i], "Offset " + n + ":", Elem(&M::m_fOffset, size_t(i)), -1e9, 1e9)
                .Unit("V")
                .In("DAC Calibration"));
    }
    rows.push_back(R::Button(CStepperMotorDlg702::kReadCal, "Read").In("DAC Calibration"));
    rows.push_back(R::Button(CStepperMotorDlg702::kWriteCal, "Write").In("DAC Calibration"));
    const char* g78 = "DAC7 - DAC8 Setting";
    const char* g16 = "DAC1 - DAC6 Setting";
    auto reading = [&](int k, const char* label, const char* group) {
        rows.push_back(R::Float(v.readings[k].id, label, Elem(&M::m_fReading, size_t(k)),
                                v.readings[k].lo, v.readings[k].hi)
                           .Unit("V")
                           .In(group));
    };
    // The adjusting buttons of a DAC group, each setting beside the reading it produced.
    using D = CStepperMotorDlg702;
    auto adjusting = [&](const char* group, const char* const* texts, const int(&buttons)[6],
                         const int(&reads)[3]) {
        rows.push_back(R::Button(buttons[0], texts[0]).In(group));
        reading(reads[0], texts[0], group);
        rows.push_back(R::Button(buttons[1], texts[1]).In(group));
        reading(reads[1], texts[1], group);
        rows.push_back(R::Button(buttons[2], "Write Gain").In(group));
        rows.push_back(R::Button(buttons[3], texts[2]).In(group));
        reading(reads[2], texts[2], group);
        rows.push_back(R::Button(buttons[4], "Write Offset").In(group));
        rows.push_back(R::Button(buttons[5], texts[3]).In(group));
    };
    rows.push_back(R::Radio(206, "", &M::m_nDac78Sel, {"DAC7", "DAC8"}).In(g78));
    adjusting(
        g78, v.dac78Texts,
        {D::k78High, D::k78Low, D::k78WriteGain, D::k78Offset, D::k78WriteOffset, D::k78Operate},
        {kRead78High, kRead78Low, kRead78Offset});
    rows.push_back(
        R::Radio(208, "", &M::m_nDac16Sel, {"DAC1", "DAC2", "DAC3", "DAC4", "DAC5", "DAC6"})
            .ButtonIds({208, 209, 210, 211, 1198, 1215})
            .In(g16));
    adjusting(g16, v.dac16Texts,
              {D::k16High, D::k16Low, D::k16WriteGain, D::k16Mid, D::k16WriteOffset, D::k16Mid2},
              {kRead16High, kRead16Low, kRead16Mid});
    reading(kAmp1, "Amp 1:", g16);
    reading(kAmp2, "Amp 2:", g16);
    rows.push_back(R::Button(CStepperMotorDlg702::k16AdjustOffset, "Adjust Offset").In(g16));
    const char* cyc = "Cycle Test";
    rows.push_back(
        R::Float(1602, "Speed:", &M::m_fCycleSpeed, 200, 3200).UpTo(TopSpeed).Unit("um/s").In(cyc));
    rows.push_back(R::Int(465, "Cycles:", &M::m_nCycles, 1, 1000).In(cyc));
    rows.push_back(R::Button(CStepperMotorDlg702::kCycle, "Cycle").In(cyc));
    rows.push_back(R::Button(CStepperMotorDlg702::kStopCycle, "Stop").In(cyc));
    rows.push_back(R::Radio(CStepperMotorDlg702::kMotorType, "", &M::m_nMotorType,
                            {"800 um && 1.8 deg", "500 um && 1.8 deg", "500 um && 0.9 deg"})
                       .In("Motor Type"));
    return rows;
}

const vnk::ui::DialogTable<M>& TableOf(const SStepperVariant& v)
{
    static const vnk::ui::DialogTable<M> high{kStepper85V.templateId, kStepper85V.caption,
                                              Rows(kStepper85V)};
    static const vnk::ui::DialogTable<M> low{kStepper56V.templateId, kStepper56V.caption,
                                             Rows(kStepper56V)};
    return &v == &kStepper56V ? low : high;
}

// The top speed of each motor type.
float MaxSpeedOf(int type) { return type == 0 ? 3000.f : type == 1 ? 1500.f : 650.f; }

// The port at 115200 baud for a download, back at its previous rate however the download
// ends.
class FastBaudScope {
public:
    bool Switch()
    {
        if (g_bFastBaud) return true;
        if (!Configure(115200)) return false;
        m_switched = true;
        return true;
    }
    // Back to 19200 baud now; false (after error 8) when the port refused.
    bool Restore()
    {
        if (!m_switched) return true;
        m_switched = false;
        return Configure(19200);
    }
    ~FastBaudScope()
    {
        if (m_switched && g_hComPort) g_hComPort->Configure(19200);
    }

private:
    static bool Configure(int baud)
    {
        if (g_hComPort && g_hComPort->Configure(baud) == vnk::PortConfig::Ok) return true;
        ShowPanelError(8);
        return false;
    }
    bool m_switched = false;
};

} // namespace

const char* StepperPanelErrorText(int code)
{
    return code > 0 && code < int(std::size(kPanelErrors)) ? kPanelErrors[code] : "";
}

CStepperMotorDlg702::CStepperMotorDlg702(const SStepperVariant& variant, QWidget* parent)
    : CTableDialog(TableOf(variant), m_v, parent), m_variant(variant),
      m_nLinkModel(vnk::protocol::kModelStepperProbe), m_sender(m_link)
{
    for (int i = 0; i < 6; ++i) m_v.m_fDac[i] = variant.dac16;
    m_v.m_fDac[6] = variant.dac7;
    m_v.m_fDac[7] = variant.dac8;
    for (int i = 0; i < 8; ++i) {
        m_v.m_fGain[i] = 1;
        m_v.m_fReading[i] = variant.readings[i].init;
    }
    m_v.m_fAmplitude = variant.amplitude;
    m_v.m_nWaveform = variant.waveform;
    ApplyMotorTypeValues(g_nStepperType);
}

void CStepperMotorDlg702::ApplyMotorTypeValues(int type)
{
    m_v.m_fTravel = type == 0 ? 800.f : 500.f;
    m_v.m_fCycleSpeed = m_v.m_fMaxSpeed = MaxSpeedOf(type);
}

void CStepperMotorDlg702::OnInitDialog()
{
    m_v.m_nMotorType = g_nStepperType;
    UpdateData(false);
    SetItemText(1453, "0");
}

bool CStepperMotorDlg702::Send(unsigned code, const int32_t* words, int count)
{
    m_bLinked = m_sender.Send(m_nLinkModel, code, words, count);
    return m_bLinked;
}

void CStepperMotorDlg702::OnControlChanged(int id)
{
    if (id == kStop || id == kStopCycle) {
        m_bStopRequest = 1;
        return;
    }
    if (id == kMotorType) {
        const int type = ItemValue(kMotorType);
        if (type < 0 || type > 2) return;
        m_v.m_nMotorType = g_nStepperType = type;
        ApplyMotorTypeValues(type);
        UpdateData(false);
        return;
    }
    static const int kButtons[] = {
        kSet,           kReadCal,   kWriteCal,      kGenerate, kMove,        kReadPosition,
        kHome,          kCycle,     k78High,        k78Low,    k78WriteGain, k78Offset,
        k78WriteOffset, k78Operate, k16High,        k16Low,    k16WriteGain, k16Mid,
        k16WriteOffset, k16Mid2,    k16AdjustOffset};
    if (std::find(std::begin(kButtons), std::end(kButtons), id) == std::end(kButtons)) return;
    if (id != kReadCal && !UpdateData(true)) return;
    if (m_bBusy) {
        ShowPanelError(9);
        return;
    }
    // clang-format off
    switch (id) {
    case kSet: OnSetDacs(); break;
    case kReadCal: OnReadCalibration(); break;
    case kWriteCal: OnWriteCalibration(); break;
    case kGenerate: OnGenerateWaveform(); break;
    case kMove: OnMove(); break;
    case kReadPosition: OnReadPosition(); break;
    case kHome: OnHome(); break;
    case kCycle: OnCycle(); break;
    case k78High: case k78Low: case k78WriteGain: case k78Offset: case k78WriteOffset: case k78Operate: OnDac78(id); break;
    default: OnDac16(id); break;
    }
    // clang-format on
}

void CStepperMotorDlg702::OnSetDacs()
{
    UpdateData(true);
    int32_t words[8];
    for (int i = 0; i < 8; ++i) words[i] = DacWord(m_v.m_fDac[i]);
    if (!Send(kCmdMotorSetDacs, words, 8)) ShowPanelError(1);
}

void CStepperMotorDlg702::OnReadCalibration()
{
    const int32_t count = kCoefficientBytes;
    if (!Send(kCmdMotorReadCoefficients, &count, 1)) {
        ShowPanelError(1);
        return;
    }
    double w[24];
    for (double& x : w)
        if (!m_sender.ReadReply(2, kStageReplyMs, x)) {
            ShowPanelError(1);
            return;
        }
    if (w[0] == 65535) {
        ShowPanelError(5);
        return;
    }
    for (int i = 0; i < 8; ++i) {
        m_v.m_fGain[i] = GainOfWord(w[3 * i]);
        m_v.m_fOffset[i] = OffsetOfWord(w[3 * i + 1]);
        m_fGain2[i] = GainOfWord(w[3 * i + 2]);
    }
    UpdateData(false);
    const int offsetIds[8] = {1509, 351, 352, 353, 354, 355, 356, 357};
    for (int i = 0; i < 8; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", double(m_v.m_fGain[i]));
        SetItemText(1501 + i, text);
        std::snprintf(text, sizeof text, "%.5f", double(m_v.m_fOffset[i]));
        SetItemText(offsetIds[i], text);
    }
}

void CStepperMotorDlg702::OnWriteCalibration()
{
    UpdateData(true);
    for (float g : m_v.m_fGain)
        if (!(g >= 0.9f && g <= 1.1f)) {
            ShowPanelError(3);
            return;
        }
    for (float o : m_v.m_fOffset)
        if (!(o >= -0.1f && o <= 0.1f)) {
            ShowPanelError(4);
            return;
        }
    int32_t words[24];
    for (int i = 0; i < 8; ++i) {
        words[3 * i] = GainWord(m_v.m_fGain[i]);
        words[3 * i + 1] = OffsetWord(m_v.m_fOffset[i]);
        words[3 * i + 2] = GainWord(m_fGain2[i]);
    }
    if (!HandshakeRetrying(m_link, m_nLinkModel)) {
        ShowPanelError(1);
        return;
    }
    vnk::Sleep(100);
    const int32_t count = kCoefficientBytes;
    if (!Send(kCmdMotorWriteCoefficients, &count, 1)) {
        ShowPanelError(1);
        return;
    }
    if (m_sender.GuardedExchange()) return;
    for (int32_t w : words) {
        m_link.WriteByte(w & 0xFF);
        m_link.WriteByte((w >> 8) & 0xFF);
    }
    if (m_sender.AwaitCompletion()) {
        Information("DAC gain and offset coefficients saved successfully.");
    } else {
        Information("Error 6.");
        ShowPanelError(8);
    }
}

void CStepperMotorDlg702::OnGenerateWaveform()
{
    FastBaudScope baud;
    if (!baud.Switch()) {
        ShowPanelError(6);
        return;
    }
    if (m_variant.checksAdjustingFactor &&
        !(m_v.m_fIncrement >= 0.013999f && m_v.m_fIncrement <= 0.014001f)) {
        ShowPanelError(15);
        return;
    }
    const int n = int(g_dStepperScale);
    const int32_t bytes = 2 * n + 4;
    if (!Send(kCmdMotorWaveform, &bytes, 1)) {
        ShowPanelError(1);
        return;
    }
    vnk::Sleep(5);
    if (m_sender.GuardedExchange()) return;
    bool done;
    {
        vnk::ScopedWaitCursor wait;
        const double v0 = double(m_variant.waveSpan) / 2;
        std::vector<double> table = WaveformTable(m_v.m_nWaveform, n, v0, double(m_v.m_fAmplitude),
                                                  double(m_v.m_fIncrement));
        table.resize(size_t(n), v0);
        const double volts = double(m_variant.motorVolts);
        table.push_back((volts / 2 + double(m_variant.waveSpan) / 2) / 2);
        table.push_back(volts / 2 - double(m_variant.waveSpan) / 2);
        for (double v : table) {
            const int32_t w = WaveformWord(v);
            m_link.WriteByte(w & 0xFF);
            m_link.WriteByte((w >> 8) & 0xFF);
        }
        done = m_sender.AwaitCompletion();
    }
    if (done) {
        vnk::Prompt::Beep();
        Information("Waveform table generated successfully.");
        if (!baud.Restore()) ShowPanelError(7);
    } else {
        Information("Error 6.");
        ShowPanelError(8);
    }
}

int CStepperMotorDlg702::WaitForStatus(uint32_t limitMs)
{
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const int b = m_link.ReadByteNoWait();
        if (b >= 0) return b;
        if (m_bStopRequest) {
            m_link.WriteByte(27);
            return -1;
        }
        if (vnk::GetTickCount() - start >= limitMs) return -1;
        vnk::Sleep(1);
        vnk::PumpMessages();
    }
}

void CStepperMotorDlg702::OnHome()
{
    m_bBusy = 1;
    const int type = m_v.m_nMotorType;
    const SplitCount speed = Split(PlainCount(m_v.m_fMaxSpeed, type));
    const int64_t distanceCount = PlainCount(29000.f, type);
    const SplitCount dist = Split(distanceCount);
    m_bStopRequest = 0;
    const int32_t words[6] = {m_v.m_nAxis + 1, dist.low, dist.high, speed.low, speed.high, 10};
    if (!Send(kCmdStepperHome, words, 6)) {
        ShowPanelError(1);
    } else if (WaitForStatus(MoveWaitLimitMs(double(distanceCount),
                                             double(PlainCount(m_v.m_fMaxSpeed, type)))) ==
               kStatusReverseLimit) {
        ShowStageInfo(3);
    }
    m_bBusy = 0;
    vnk::Prompt::Beep();
}

void CStepperMotorDlg702::OnMove()
{
    m_bBusy = 1;
    const int type = m_v.m_nMotorType;
    const int forward = m_v.m_fTravel >= 0;
    bool sent;
    uint32_t limit;
    if (m_v.m_nControlMode == 1) {
        const int64_t speedCount = PlainCount(std::fabs(m_v.m_fSpeed), type);
        const int64_t distanceCount = PlainCount(std::fabs(m_v.m_fTravel), type);
        const SplitCount s = Split(speedCount), d = Split(distanceCount);
        m_bStopRequest = 0;
        const int32_t words[6] = {m_v.m_nAxis + 1, d.low, d.high, s.low, s.high, forward + 2 + 8};
        sent = Send(kCmdStepperMove, words, 6);
        limit = MoveWaitLimitMs(double(distanceCount), double(speedCount));
    } else {
        SetStepTimer(m_timer, 1.0f / m_v.m_fFrequency);
        int32_t stepSize = int32_t(m_v.m_fIncrement * 1000.f + 0.001f);
        if (type == 2) stepSize *= 2;
        const float steps = std::fabs(m_v.m_fTravel) / m_v.m_fIncrement;
        const SplitCount c = Split(int64_t(steps));
        const int bit1 = m_v.m_fFrequency >= 20 && stepSize >= 20;
        m_bStopRequest = 0;
        const int32_t words[9] = {m_v.m_nAxis + 1,
                                  m_timer.reload,
                                  m_timer.mode,
                                  int32_t(m_timer.divider % 65536),
                                  int32_t(m_timer.divider / 65536),
                                  c.low,
                                  c.high,
                                  stepSize,
                                  forward + 2 * bit1 + 8};
        sent = Send(kCmdMotorIncrement, words, 9);
        limit = uint32_t(double(steps) / double(m_v.m_fFrequency) * 1500.0) + kMoveSlackMs;
    }
    if (!sent) {
        ShowPanelError(1);
    } else {
        switch (WaitForStatus(limit)) {
        case kStatusForwardLimit: ShowStageInfo(1); break;
        case kStatusReverseLimit: ShowStageInfo(2); break;
        case kStatusControllerFault: ShowPanelError(14); break;
        default: break;
        }
    }
    m_bBusy = 0;
    vnk::Prompt::Beep();
}

void CStepperMotorDlg702::OnReadPosition()
{
    const int32_t axis = m_v.m_nAxis + 1;
    if (!Send(kCmdStepperPosition, &axis, 1)) {
        ShowPanelError(1);
        return;
    }
    double a = 0, b = 0;
    if (!m_sender.ReadReply(2, kStageReplyMs, a) || !m_sender.ReadReply(2, kStageReplyMs, b)) {
        ShowPanelError(1);
        return;
    }
    if (a == kNoPositionData) {
        ShowPanelError(2);
        return;
    }
    const double h = (a - 32768) / 2;
    const double high = b > 32767 ? b - 65536 : b;
    const double um = DecodePosition(int(a), int(b), g_dStepperScale, m_v.m_nMotorType);
    char text[256];
    std::snprintf(
        text, sizeof text,
        "address = %.0f,  (address-starting address) / 2 = %.0f,  number of period (16000nm) = %.0f  "
        "Position (um) = %.3f ",
        a, h, high, um);
    vnk::Prompt::MessageBox(text, "Info", vnk::MB_OK | vnk::MB_ICONWARNING);
}

void CStepperMotorDlg702::CycleMove(int axis, double d)
{
    if (std::fabs(d) < 9.999e-10) return;
    m_v.m_nAxis = axis - 1;
    const int type = m_v.m_nMotorType;
    const int64_t speedCount = SpeedCount(m_v.m_fCycleSpeed, type);
    const int64_t distanceCount = DistanceCount(d, type);
    if (BelowResolution(double(speedCount), double(distanceCount))) return;
    const SplitCount s = Split(speedCount), c = Split(distanceCount);
    const int32_t words[6] = {axis, c.low, c.high, s.low, s.high, (d >= 0) + 2 + 8};
    if (!Send(kCmdStepperMove, words, 6)) {
        ShowPanelError(1);
        return;
    }
    m_bControllerOk = WaitForStatus(MoveWaitLimitMs(double(distanceCount), double(speedCount))) !=
                      kStatusControllerFault;
}

void CStepperMotorDlg702::OnCycle()
{
    m_bStopRequest = 0;
    m_bControllerOk = 1;
    m_bBusy = 1;
    int left = m_v.m_nCycles;
    if (vnk::Prompt::MessageBox(
            "Stepper motor will cycle. Please make sure there are no electrodes and tip on the "
            "cell/sample holder.",
            "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) != vnk::IDOK) {
        m_bBusy = 0;
        return;
    }
    // Each pass moves X, Y and Z in turn; a stop ends it after the move under way.
    auto pass = [&](double d, bool first) {
        for (int axis = 1; axis <= 3; ++axis) {
            CycleMove(axis, d);
            if (first && axis == 1 && (!m_bLinked || !m_bControllerOk)) return false;
            if (m_bStopRequest) return false;
            if (first) vnk::Sleep(500);
        }
        return true;
    };
    if (pass(-50000, true) && --left > 0 && pass(48000, false) && --left > 0) {
        for (;;) {
            if (!pass(-46000, false) || --left == 0) break;
            if (!pass(46000, false) || --left == 0) break;
        }
    }
    vnk::Prompt::MessageBox("Cycle ends.", "Info", vnk::MB_OK | vnk::MB_ICONWARNING);
    m_bBusy = 0;
}

void CStepperMotorDlg702::OnDac78(int id)
{
    const int sel = m_v.m_nDac78Sel;
    const bool ok = sel == 0 || sel == 1;
    const SStepperVariant& v = m_variant;
    const float diff = m_v.m_fReading[kRead78High] - m_v.m_fReading[kRead78Low];
    const int preset = id == k78High      ? 0
                       : id == k78Low     ? 1
                       : id == k78Offset  ? 2
                       : id == k78Operate ? 3
                                          : -1;
    if (preset >= 0) {
        if (ok) m_v.m_fDac[6 + sel] = v.dac78Preset[preset][sel];
        UpdateData(false);
        OnSetDacs();
        return;
    }
    if (ok && id == k78WriteGain) m_v.m_fGain[6 + sel] = v.dac78GainNumerator[sel] / diff;
    if (ok && id == k78WriteOffset)
        m_v.m_fOffset[6 + sel] = sel == 0
                                     ? (v.dac78OffsetRef[0] - m_v.m_fReading[kRead78Offset]) / 2
                                     : v.dac78OffsetRef[1] - m_v.m_fReading[kRead78Offset];
    UpdateData(false);
    OnWriteCalibration();
}

void CStepperMotorDlg702::OnDac16(int id)
{
    const int sel = m_v.m_nDac16Sel;
    const bool ok = sel >= 0 && sel <= 5;
    const SStepperVariant& v = m_variant;
    if (id == k16High || id == k16Low || id == k16Mid || id == k16Mid2) {
        if (ok) m_v.m_fDac[sel] = v.dac16Preset[id == k16High ? 0 : id == k16Low ? 1 : 2];
        UpdateData(false);
        OnSetDacs();
        return;
    }
    if (ok && id == k16WriteGain)
        m_v.m_fGain[sel] =
            v.dac16GainNumerator / (m_v.m_fReading[kRead16High] - m_v.m_fReading[kRead16Low]);
    if (ok && id == k16WriteOffset)
        m_v.m_fOffset[sel] = v.dac16OffsetRef - m_v.m_fReading[kRead16Mid];
    if (ok && id == k16AdjustOffset)
        m_v.m_fOffset[sel] =
            m_v.m_fOffset[sel] - (m_v.m_fReading[kAmp1] - m_v.m_fReading[kAmp2]) / 2;
    UpdateData(false);
    OnWriteCalibration();
    if (id == k16AdjustOffset) OnSetDacs();
}

void OpenStepperMotorPanel(QWidget* parent, bool lowVoltage, int32_t model)
{
    CStepperMotorDlg702 dlg(lowVoltage ? kStepper56V : kStepper85V, parent);
    dlg.m_nLinkModel = model;
    dlg.DoModal();
}
