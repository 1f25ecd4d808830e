// The hardware-test object's command sender, setters and converter reads, and the self test.
#include "run/CHardwareTestDlg.h"

#include "link/CellGate.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Prompt.h"
#include "platform/TextFormat.h"
#include "platform/Ticks.h"
#include "platform/WaitCursor.h"
#include "run/AdcCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The sum must fit the 32-bit reply: 50000 samples of at most 65535 add up to 3276750000, below
// 4294967295.
constexpr int kAdcSamples = 50000;
// The instrument answers at once; the bound leaves room for a busy host.
constexpr uint32_t kTestReplyMs = 3000;

// Created at first use, so a window can be installed at any point of program start. While none is
// installed it is empty, and SelfTest shows its results as plain text.
CHardwareTestDlg::ResultsWindow& Window()
{
    static CHardwareTestDlg::ResultsWindow w;
    return w;
}

} // namespace

void CHardwareTestDlg::SetResultsWindow(ResultsWindow window) { Window() = std::move(window); }

// A code without a text here shows nothing.
void CHardwareTestDlg::ShowError(int code)
{
    if (code == 1 && CellGateStopped()) return; // the gate's box said why nothing answers
    const char* text = code == 1   ? "Link failed."
                       : code == 2 ? "Not a valid model."
                       : code == 3 ? "Turn off and disconnect Amp Booster before hardware test."
                       : code == 4
                           ? "Turn off and disconnect L/L Interface adapter before hardware test."
                       : code == 39 ? "Closed loop controller does not exist."
                                    : nullptr;
    if (text) vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

// Every setting passes through here. The handshake comes first, then a frame whose words are read
// from the members, so a caller stores its values before calling. m_bLinked tells about the latest
// command, while m_bLost stays set after one failure; long sequences therefore check m_bLost at
// their end.
void CHardwareTestDlg::SendCommand(int code)
{
    m_link.m_nModel = m_nModel;
    // Once a command is lost the run of the test is void: no more waiting out retries.
    m_bLinked = HandshakeWithRetries(m_link, m_nModel, m_bLost ? 0 : kHandshakeRetries);
    if (!m_bLinked) {
        m_bLost = true;
        return;
    }
    auto frame = [this, code](std::initializer_list<int32_t> words) {
        SendFrameBody(m_link, uint16_t(code), words);
    };
    // clang-format off
    switch (code) {
    case 0: frame({m_nSensCode}); break;
    case 1: case 2: case 41: case 62: case 63: case 115: frame({}); break;
    case 3: frame({m_nE1Word}); break;
    case 4: frame({m_nEBiasWord}); break;
    case 5: frame({m_nE2Word, m_nE2Mode}); break;
    case 6: frame({m_anFilter[0], m_anFilter[1], m_anFilter[2]}); break;
    case 7: frame({m_nAdcInput, m_nAdcSamples}); break;
    case 8: frame({m_anGain[0], m_anGain[1], m_anGain[2]}); break;
    case 9: frame({m_anAdcRange[0], m_anAdcRange[1]}); break;
    case 10: frame({m_nAdcInput}); break;
    case 11: frame({m_nIBiasWord}); break;
    case 40: frame({m_nSensCode}); break;
    case 57: frame({m_nIrWord}); break;
    case 74: frame({m_nPotRange}); break;
    case 84: frame({m_nRdeWord}); break;
    case 90: frame({m_nLoopSubCommand, m_nLoopParam, m_nLoopWord, 0, 0}); break;
    case 113: frame({m_nMemAddress, m_nDacOp, m_nDacValue}); break;
    case 123: frame({m_anEGain[0], m_anEGain[1], m_anEGain[2]}); break;
    // The five switches share one array, indexed by the code minus 91.
    case 91: case 92: case 93: case 94: case 95: frame({m_anSwitch[code - 91]}); break;
    case 121: frame({m_nSens2Code}); break;
    case 122: frame({m_anGain2[0], m_anGain2[1], m_anGain2[2]}); break;
    case 126: frame({m_anFilter2[0], m_anFilter2[1]}); break;
    case 98:
        frame({m_anSineWords[0], m_anSineWords[1], m_anSineWords[2], m_anSineWords[3], m_anSineWords[4],
               m_anSineWords[5], m_anSineWords[6]});
        break;
    case 103:
        // The divider can exceed 16 bits, so it is sent as a low and a high word: 70000 goes out
        // as 4464 and 1.
        frame({m_nE1Word, m_nTimerReload, m_nTimerMode, m_nTimerDivider & 0xFFFF, (m_nTimerDivider >> 16) & 0xFFFF});
        break;
    case 111: case 112: frame({m_nMemAddress, m_nMemCount}); break;
    default: SendFrameBody(m_link, uint16_t(code), nullptr, -1); break;
    }
    // clang-format on
}

// Word for an output of about -10 to +10 V around 32768, corrected by the measured reference. With
// a factor of 1, 0 V gives 32768, +10 V gives 64715 and -10 V gives 820. There is no clamp: at
// that factor the word leaves 16 bits a little above 10.25 V, so callers keep to the range.
int CHardwareTestDlg::BipolarWord(float v)
{
    const float reference = g_fRdeCal * 1.02564f;
    return int32_t(double(v) * 32767 / 10 / double(reference) + 32768);
}

// Converts a potential for the range now in m_nPotRange. The result holds for that range alone, so
// the range must be set before the potential and the word computed again after a change.
int CHardwareTestDlg::PotentialToDacWord(float e)
{
    // A first offset of exactly 0 marks the calibration as not yet read. Ranges 2 and up need its
    // scales, so it is fetched on first use; m_bCalibrating keeps that from happening during a
    // calibration.
    if (g_fAdcOffset[0] == 0 && m_nPotRange >= 2 && !m_bCalibrating) ReadAdcCalibration();
    // A negative limit means no clamp in volts; the final clamp to 0..65535 still applies.
    double step = 0.0001, limit = -1;
    // clang-format off
    switch (m_nPotRange) {
    case 0: step = 0.0002; break;
    case 1: limit = 3.2767; break;
    case 2: case 3: case 4: case 5: {
        static const double kFull[4] = {0.65535, 0.1, 0.05, 0.01};
        // A stored scale of 0 or one that is not finite would divide by zero: nominal then.
        double scale = g_afRangeCal[m_nPotRange - 2];
        if (!(std::isfinite(scale) && scale != 0)) scale = 1.0;
        // Limit and step both follow the stored scale. In range 3 with a scale of 1, the limit is
        // 0.1 V and the step about 3.05 uV, so 0.05 V is 16384 steps and the word is 49152.
        limit = scale * kFull[m_nPotRange - 2];
        step = limit / 32768;
        break;
    }
    default: break;
    }
    // clang-format on
    double v = e;
    if (limit > 0) v = std::clamp(v, -limit, limit);
    // The small addition makes up for floats just under a whole step. In range 1, 0.0001f is
    // 0.99999997 steps and would truncate to 32768; with it the word is 32769. Positive full scale
    // reaches 65536 in the fine ranges and is held at 65535.
    return int32_t(std::clamp(std::trunc(v / step + 32768 + 0.00001), 0.0, 65535.0));
}

// The pause gives the hardware time to take the setting before the next command or reading, and it
// runs even if the command failed.
void CHardwareTestDlg::SendSettled(int command, int ms)
{
    SendCommand(command);
    vnk::Sleep(ms);
}

void CHardwareTestDlg::SetE1(float e)
{
    m_nE1Word = PotentialToDacWord(e);
    SendSettled(kCmdScanDac, 2);
}
void CHardwareTestDlg::SetEBias(float e)
{
    m_nEBiasWord = BipolarWord(e);
    SendSettled(kCmdBiasDac, 2);
}
void CHardwareTestDlg::SetE2(float e)
{
    m_nE2Mode = 0;
    m_nE2Word = BipolarWord(e);
    SendSettled(kCmdSecondDac, 2);
}
void CHardwareTestDlg::SetIBias(float e)
{
    m_nIBiasWord = BipolarWord(e);
    SendSettled(kCmdAuxDac, 2);
}
void CHardwareTestDlg::SetIrComp(float v)
{
    // Unipolar, unlike its neighbours: 0 V is word 0 and 10 V is 65535.
    m_nIrWord = int32_t(double(v) * 65535 / 10);
    SendSettled(kCmdUnipolarDac, 2);
}
void CHardwareTestDlg::SetRde(float v)
{
    m_nRdeWord = BipolarWord(v);
    SendSettled(kCmdRde, 2);
}
void CHardwareTestDlg::SetPotentialRange(int r)
{
    // While a test runs the request is dropped whole. The member stays unchanged too, so later
    // words are still computed for the range last requested from the instrument.
    if (m_bBusy) return;
    m_nPotRange = r;
    SendSettled(kCmdPotentialRange, 5);
}
void CHardwareTestDlg::SetSensitivity(int c)
{
    m_nSensCode = c;
    SendSettled(kCmdSensitivity, 18);
}
void CHardwareTestDlg::SetSensitivity2(int c)
{
    m_nSens2Code = c;
    SendSettled(kCmdSensitivity2, 5);
}

void CHardwareTestDlg::SetGains(int a, int b, int c)
{
    m_anGain[0] = a, m_anGain[1] = b, m_anGain[2] = c;
    SendSettled(kCmdGainSwitches, 5);
}

void CHardwareTestDlg::SetGains2(int a, int b, int c)
{
    m_anGain2[0] = a, m_anGain2[1] = b, m_anGain2[2] = c;
    SendSettled(kCmdGainSwitches2, 5);
}

void CHardwareTestDlg::SetAdcRanges(int r1, int r2)
{
    m_anAdcRange[0] = r1, m_anAdcRange[1] = r2;
    SendSettled(kCmdAdcRanges, 10);
    // ReadInput scales by these values, so they have to follow the range codes: 10 V for a nonzero
    // code, 2.5 V for 0.
    for (int i = 0; i < 2; ++i) m_afAdcFullScale[i] = m_anAdcRange[i] ? 10.0f : 2.5f;
}

// Takes codes 91 to 95 only, as both the member array and the table of waits are indexed by code -
// 91.
void CHardwareTestDlg::SetSwitch(int code, int value)
{
    static const uint32_t kSleep[5] = {3, 5, 5, 3, 3};
    m_anSwitch[code - 91] = value;
    SendCommand(code);
    vnk::Sleep(kSleep[code - 91]);
}

void CHardwareTestDlg::SetTestFilters()
{
    m_anFilter[0] = 0, m_anFilter[1] = 0, m_anFilter[2] = 2;
    m_anFilter2[0] = 0, m_anFilter2[1] = 2;
    SendCommand(kCmdFilters);
    SendCommand(kCmdFilters2);
    vnk::Sleep(3);
}

// Returns whether the command got through. Callers do this before they touch range or outputs.
bool CHardwareTestDlg::TakeCellOff()
{
    SendCommand(kCmdCellOff);
    return m_bLinked != 0;
}

// Set the range first, because SetE1 computes its word for the current one. The RDE output is left
// as it is.
void CHardwareTestDlg::ZeroOutputs()
{
    SetE1(0);
    if (!m_bLinked) return;
    SetEBias(0);
    SetE2(0);
    SetIBias(0);
    SetIrComp(0);
}

// Collects up to four bytes, low byte first: 80 then 195 gives 80 + 195 * 256 = 49920 + 80 =
// 50000. On a timeout the value may be incomplete, and m_bBroken stays set so that a long sequence
// can find the failure at its end.
bool CHardwareTestDlg::ReadReply(int bytes, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int b = m_link.ReadReplyByte(kTestReplyMs);
        if (b < 0) {
            m_bBroken = true;
            m_bLinked = 0;
            return false;
        }
        value |= uint32_t(b) << (8 * i);
    }
    return true;
}

// Lets one broken run show one box, however many reads fail after the first. SelfTest clears
// m_bErrorShown at its start.
void CHardwareTestDlg::ReportBrokenLink()
{
    m_bBroken = true;
    if (m_bErrorShown) return;
    m_bErrorShown = true;
    ShowError(1);
}

int CHardwareTestDlg::QueryAccessory()
{
    SendCommand(kCmdAccessoryQuery);
    if (!m_bLinked) return 0;
    const int b = m_link.ReadByteTimeout(200);
    // The shift by 2 keeps 0 for a failed link and 1 for no accessory. An answer of 3 thus becomes
    // 5 and 4 becomes 6, the two values SelfTest refuses.
    return (b < 0 || b == 255) ? 1 : b + 2;
}

// Averages 50000 samples and applies the stored offset and scale. A failed read returns 0, which
// looks like a real reading, so callers must look at m_bBroken before using it.
float CHardwareTestDlg::ReadInput(int input)
{
    SetAdcRanges(1, 1);
    m_nAdcSamples = kAdcSamples;
    m_nAdcInput = input;
    SendCommand(kCmdAdcSum);
    uint32_t sum = 0;
    if (!m_bLinked || !ReadReply(4, sum)) {
        ReportBrokenLink();
        return 0;
    }
    // Inputs 2 (i2), 4 (EXT) and 10 are read on the second converter channel.
    const int ch = (input == 2 || input == 4 || input == 10) ? 1 : 0;
    // Calibration entry 0 belongs to the first converter channel and entry 2 to the second.
    const float offset = g_fAdcOffset[ch == 0 ? 0 : 2], scale = g_fAdcGain[ch == 0 ? 0 : 2];
    const double v =
        ((double(sum) / kAdcSamples - 32768) * m_afAdcFullScale[ch] / 32768 - offset) / scale;
    // Input 10 is returned without being stored, as the panel has no read-out for it.
    if (input == 0 || input == 9 || input == 2 || input == 4)
        m_afReading[input == 0 ? 0 : input == 9 ? 1 : input == 2 ? 2 : 3] = float(v);
    return float(v);
}

float CHardwareTestDlg::ReadRef()
{
    const float v = ReadInput(9);
    // Puts the selector back on input 0, so the converter does not stay on the reference.
    m_nAdcInput = 0;
    SendCommand(kCmdAdcChannel);
    return v;
}

void CHardwareTestDlg::Diagnose(const char* caption, const std::string& text)
{
    if (m_bDiagnose) vnk::Prompt::MessageBox(text, caption, vnk::MB_OK);
}

// Measures at two potentials and divides the change by d, the change expected in volts, so 1 is
// nominal. Taking the difference cancels a constant offset, and the absolute value makes the sign
// of the current irrelevant: 0.01 V and -1.99 V with d = 2 give 1.
float CHardwareTestDlg::StepFactor(float p1, float p2, uint32_t waitMs, double d,
                                   const char* caption, const char* format)
{
    SetE1(p1);
    vnk::Sleep(waitMs);
    const float a1 = ReadI1();
    SetE1(p2);
    vnk::Sleep(waitMs);
    const float a2 = ReadI1();
    const double f = std::fabs(double(a2) - a1) / d;
    Diagnose(caption, vnk::FormatText(format, double(a1), double(a2), f));
    return float(f);
}

void CHardwareTestDlg::SelfTest()
{
    SHwTestResults r;
    // All three flags outlive a run. A leftover m_bLost would take away the retries and void the
    // results at the end.
    m_bBroken = false;
    m_bErrorShown = false;
    m_bLost = false;
    // A cell kept connected between runs goes to the internal dummy before the range and the
    // outputs change: it never carries the test's 0 V, nor what the range makes of the words
    // a run left.
    if (!TakeCellOff()) {
        ShowError(1);
        return;
    }
    // Range 1 comes before ZeroOutputs, which computes the E1 word for the range in force.
    SetPotentialRange(1);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    ZeroOutputs();
    switch (QueryAccessory()) {
    case 0: ShowError(1); return;
    case 5: ShowError(3); return;
    case 6: ShowError(4); return;
    default: break;
    }
    // The wait cursor over the measurements, their diagnosis boxes included; the results
    // window comes under the normal one.
    std::optional<vnk::WaitCursor> wait;
    wait.emplace();
    SetTestFilters();
    ReadAdcCalibration();
    SetE1(0), SetEBias(0), SetSensitivity(0), SetGains(0, 0, 0), SetSensitivity2(0),
        SetGains2(0, 0, 0);
    vnk::Sleep(20);
    SendCommand(kCmdCellOff);
    vnk::Sleep(100);

    // Instrument information: the serial text is dropped.
    SendCommand(kCmdInstrumentInfo);
    // These bytes must be taken off the line although they are not used, or they would be read as
    // the version and date.
    uint32_t b = 0;
    for (int i = 0; i < 16 && m_bLinked; ++i) ReadReply(1, b);
    // ROM version (high byte first), then the year, month and day as two digits each.
    uint32_t info[8] = {};
    for (uint32_t& x : info) ReadReply(1, x);
    r.fRomVersion = float(info[0] * 256 + info[1]);
    r.nYear = 2000 + int(info[2] * 10 + info[3]);
    r.nMonth = int(info[4] * 10 + info[5]);
    r.nDay = int(info[6] * 10 + info[7]);
    // A missing check byte shows as 255 and does not break the run, since this read leaves
    // m_bBroken alone.
    const int c1 = m_link.ReadByteTimeout(100), c2 = m_link.ReadByteTimeout(100);
    r.anCheckCode[0] = c2 < 0 ? 255 : c2; // the byte received second comes first
    r.anCheckCode[1] = c1 < 0 ? 255 : c1;

    SetSwitch(kCmdSwitch93, 1), SetSwitch(kCmdSwitch92, 1);
    // The code is also the index: channel 1 fills entries 1 to 6 and channel 2 entries 7 to 12.
    // The three most sensitive settings get a longer wait.
    for (int c = 1; c <= 6; ++c) {
        SetSensitivity(c);
        vnk::Sleep(c >= 4 ? 150 : 50);
        r.afOffset[c] = ReadI1();
        if (m_bDiagnose) {
            char text[128];
            std::snprintf(text, sizeof text,
                          "i Offset (1e-%dA/V) = %.4fV,  adcoff1=%.4f, adcfs1=%.4f", c,
                          double(r.afOffset[c]), double(g_fAdcOffset[0]), double(g_fAdcGain[0]));
            Diagnose("i Offset", text);
        }
    }
    SetSwitch(kCmdSwitch93, 0), SetSwitch(kCmdSwitch92, 0);
    if (m_bHasChannel2) {
        for (int c = 1; c <= 6; ++c) {
            SetSensitivity2(c);
            vnk::Sleep(c >= 4 ? 150 : 50);
            r.afOffset[6 + c] = ReadI2();
            if (m_bDiagnose)
                Diagnose("i2 Offset",
                         vnk::FormatText("i2 Offset (1e-%dA/V) = %.4fV,  adcoff1=%.4f, adcfs1=%.4f",
                                         c, double(r.afOffset[6 + c]), double(g_fAdcOffset[0]),
                                         double(g_fAdcGain[0])));
        }
    }
    r.fEOffset = ReadRef();
    if (m_bDiagnose)
        Diagnose("E Offset",
                 vnk::FormatText("eoff=%.5fV,  adcoff1=%.4f, adcfs1=%.4f", double(r.fEOffset),
                                 double(g_fAdcOffset[0]), double(g_fAdcGain[0])));
    m_anFilter[0] = 2, m_anFilter[1] = 0, m_anFilter[2] = 2;
    SendCommand(kCmdFilters);

    // Sensitivity scales: 1e-6 A/V first, repeated closer to zero when it saturates.
    SetSensitivity(6);
    SetPotentialRange(3);
    {
        // Each pair spans 8 mV, so all share the divisor 8: across 1 kohm that is 8 uA, or 8 V at
        // 1e-6 A/V. An offset can push one end past 9.45 V, and the next pair then moves the
        // window. The third result stands even if it saturates.
        const float pairs[3][2] = {{-0.0081f, -0.0001f}, {-0.004f, 0.004f}, {0.0001f, 0.0081f}};
        float a1 = 0, a2 = 0;
        for (int i = 0; i < 3; ++i) {
            SetE1(pairs[i][0]);
            vnk::Sleep(200);
            a1 = ReadI1();
            SetE1(pairs[i][1]);
            vnk::Sleep(200);
            a2 = ReadI1();
            r.afSensFactor[5] = float(std::fabs(double(a2) - a1) / 8);
            if (std::fabs(a1) <= 9.45f && std::fabs(a2) <= 9.45f) break;
        }
        Diagnose("Sens Rf=1M", vnk::FormatText("8V: A1=%.4f  A2=%.4f  s=%.3f   ", double(a1),
                                               double(a2), double(r.afSensFactor[5])));
    }
    SetSensitivity(5);
    // The range widens with the step: 0.0801 V fits range 2, while the 0.8001 V and larger steps
    // below need range 1.
    SetPotentialRange(2);
    r.afSensFactor[4] =
        StepFactor(0.0001f, 0.0801f, 100, 8, "Sens Rf=100K", "8V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetSensitivity(4);
    SetPotentialRange(1);
    r.afSensFactor[3] =
        StepFactor(0.0001f, 0.8001f, 100, 8, "Sens Rf=10K", "8V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetSensitivity(3);
    r.afSensFactor[2] = StepFactor(0, 2.0f, 100, 2, "Sens Rf=1K", "2V: A1=%.4f  A2=%.4f  s=%.3f  ");
    // From here the expected change is small: 3 V across 1 kohm is 3 mA, which is 0.3 V at 1e-2
    // A/V.
    SetSensitivity(2);
    r.afSensFactor[1] =
        StepFactor(0, 3.0f, 100, 0.3, "Sens Rf=100", "0.3V: A1=%.4f  A2=%.4f  s=%.3f  ");
    // At 1e-1 A/V the same 3 mA gives just 0.03 V. Two gain stages of ten raise it to the 3 V used
    // as divisor.
    SetGains(0, 1, 1);
    SetSensitivity(1);
    r.afSensFactor[0] = StepFactor(0, 3.0f, 100, 3, "Sens Rf=10", "3V: A1=%.4f  A2=%.4f  s=%.3f  ");

    // Gain stages on the 1e-3 A/V range.
    SetGains(1, 0, 0);
    SetSensitivity(3);
    r.afGainFactor[0] =
        StepFactor(0.001f, 0.501f, 100, 5, "Gain 0", "5V: A1=%.4f  A2=%.4f  g=%.4f  ");
    SetGains(0, 1, 0);
    r.afGainFactor[1] =
        StepFactor(0.001f, 0.201f, 100, 2, "Gain 1", "2V: A1=%.4f  A2=%.4f  g=%.4f  ");
    SetGains(0, 0, 1);
    r.afGainFactor[2] =
        StepFactor(0.001f, 0.501f, 100, 5, "Gain 2", "5V: A1=%.4f  A2=%.4f  g=%.4f  ");
    SetGains(0, 0, 0);
    vnk::Sleep(10);

    if (m_bHasGalvanostat) {
        SendCommand(kCmdSensitivityWord);
        SetSensitivity(3);
        SetGains(0, 0, 0);
        SetE1(0);
        SetEBias(0);
        const float read1 = ReadI1();
        SetEBias(2.0f);
        const float read2 = ReadI1();
        Diagnose("Galvanostat",
                 vnk::FormatText("2V: read1=%.4fV  read2=%.4fV ", double(read1), double(read2)));
        SendCommand(kCmdPotentiostatMode);
        // The difference between the readings at 2 V and 0 V bias, so a constant offset drops out.
        // Potentiostat mode has been restored by then.
        r.fGalvanostat = read2 - read1;
    }
    SetE1(0), SetEBias(0), SetSensitivity(1), SetGains(0, 0, 0);
    m_nAdcInput = 0;
    SendCommand(kCmdAdcChannel);
    // An instrument that stopped answering in the middle, or a setting that never reached
    // it (readings of the wrong circuit): "Link failed." once and no results.
    if (m_bBroken || m_bLost) {
        ReportBrokenLink();
        return;
    }

    // Ends the wait cursor before the results window or box opens.
    wait.reset();
    r.bDetailed = m_bDetailedResults;
    r.bHasGalvanostat = m_bHasGalvanostat;
    r.bHasChannel2 = m_bHasChannel2;
    if (Window()) {
        Window()(r);
        return;
    }
    const SHwTestReport report = BuildHwTestReport(r);
    std::string text;
    for (const std::string& line : report.lines) text += line + "\n";
    vnk::Prompt::MessageBox(text, "Hardware Test Results", vnk::MB_OK);
}
