// The converter calibration of the hardware-test object: the ADC offsets and scales of both
// channels on both ranges, the CC test's capacitor factor and the scales of the four fine
// potential ranges, measured with the instrument's own outputs, checked, and stored in the
// instrument as the 72-byte calibration record.
#include "run/CHardwareTestDlg.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/SampleTimer.h"
#include "platform/Prompt.h"
#include "platform/TextFormat.h"
#include "platform/Ticks.h"
#include "platform/WaitCursor.h"
#include "run/AdcCalibration.h"
#include "stage/CStageSender.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kSamples = 50000;
constexpr int kScanWordHigh = 65268; // 32500 counts above and below mid-scale
constexpr int kScanWordLow = 268;

// Volts of a summed reading on a converter of full scale fs.
double SumVolts(double sum, double fs) { return (sum / kSamples - 32768) * fs / 32768; }

// A box with an OK button for a value out of range.
void Report(const std::string& text, const char* caption)
{
    vnk::Prompt::MessageBox(text, caption, vnk::MB_OK);
}

} // namespace

void CHardwareTestDlg::SetSampleTimer(float interval)
{
    const SSampleTimer t = SampleTimerFor(interval);
    m_nTimerMode = t.mode;
    m_nTimerReload = t.reload;
    m_nTimerDivider = t.HasDivider() ? t.divider : 0; // command 103 sends 0 in modes 0 and 1
}

double CHardwareTestDlg::MeasureIntoGroup(int input, int group)
{
    m_nAdcInput = input;
    m_nAdcSamples = kSamples;
    SendCommand(kCmdAdcSum);
    uint32_t sum = 0;
    if (!m_bLinked || !ReadReply(4, sum)) {
        m_bBroken = true;
        return 0;
    }
    for (int i = 0; i < 4; ++i) m_anCalRecord[4 * group + i] = int32_t((sum >> (8 * i)) & 0xFF);
    return double(sum);
}

void CHardwareTestDlg::CalibrateConverters()
{
    m_bCalibrationOk = 1;
    for (int32_t& b : m_anCalRecord) b = 255;
    // Inside the self test a break before this one stays the self test's.
    const bool brokenBefore = m_bBroken;
    m_bBroken = false;
    m_bCalibrating = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_bCalibrating};

    // A cell kept connected between runs goes to the internal dummy before the range and the
    // outputs change.
    if (TakeCellOff()) SetPotentialRange(1);
    if (!m_bLinked) {
        // Nothing was measured: there is nothing to store either.
        m_bCalibrationOk = 0;
        ShowError(1);
        return;
    }
    SetTestFilters();
    SetSensitivity(1);
    vnk::Sleep(2);
    // The wait cursor from here to the end, the checks' boxes included.
    const vnk::WaitCursor wait;
    ZeroOutputs();
    SetGains(0, 0, 0);
    SetSwitch(kCmdSwitch93, 0), SetSwitch(kCmdSwitch92, 0), SetSwitch(kCmdSwitch91, 0);
    vnk::Sleep(50);

    // The ADC offsets (E Bias 0 V) and full scales (E Bias 9.0 V and 2.4 V) of both
    // channels on both ranges: channel 1 reads input 9, channel 2 input 10.
    struct Measurement {
        int r1, r2;  // SetAdcRanges
        float eBias; // < -100: E Bias left as it is
        int input, group;
    };
    static const Measurement kSteps[8] = {
        {1, 1, -1000, 9, 0}, {0, 1, -1000, 9, 1},  {1, 1, 9.0f, 9, 4},  {0, 1, 2.4f, 9, 5},
        {1, 1, 0.0f, 10, 2}, {1, 0, -1000, 10, 3}, {1, 1, 9.0f, 10, 6}, {1, 0, 2.4f, 10, 7},
    };
    float offset[4] = {}, scale[4] = {};
    for (const Measurement& m : kSteps) {
        SetAdcRanges(m.r1, m.r2);
        if (m.eBias > -100) {
            SetEBias(m.eBias);
            vnk::Sleep(500);
        }
        const double fs = m_afAdcFullScale[m.input == 9 ? 0 : 1];
        const double v = SumVolts(MeasureIntoGroup(m.input, m.group), fs);
        if (m.group < 4) {
            offset[m.group] = float(v);
        } else {
            const int k = m.group - 4;
            scale[k] = float(std::fabs((v - offset[k]) / (k % 2 ? 2.4 : 9.0)));
        }
    }
    SetAdcRanges(1, 1);
    SetEBias(0);
    SetSensitivity(1);
    m_anFilter[0] = 2, m_anFilter[1] = 0, m_anFilter[2] = 2;
    SendCommand(kCmdFilters);
    SetE1(0);
    SetEBias(0);
    SetGains(0, 0, 0);

    // The CC test, twice; the second gives the capacitor factor.
    const double fs1 = m_afAdcFullScale[0];
    const double adcoff1 = offset[0], adcfs1 = scale[0] != 0 ? scale[0] : 1.0;
    auto calibrated = [&](double volts) { return (volts - adcoff1) / adcfs1; };
    int passes = 0;
    float cccap = 1.0f;
    for (int k = 0; k < 2; ++k) {
        m_nE1Word = PotentialToDacWord(1.0f);
        SetSampleTimer(0.005f);
        SendCommand(kCmdCcTest);
        uint32_t first = 0, second = 0;
        if (!m_bLinked || !ReadReply(2, first) || !ReadReply(2, second)) m_bBroken = true;
        const uint32_t words[2] = {first, second};
        for (int g = 0; g < 2; ++g) {
            m_anCalRecord[4 * (8 + g)] = int32_t(words[g] & 0xFF);
            m_anCalRecord[4 * (8 + g) + 1] = int32_t(words[g] >> 8);
            m_anCalRecord[4 * (8 + g) + 2] = m_anCalRecord[4 * (8 + g) + 3] = 0;
        }
        const double a = calibrated((double(first) - 32768) * fs1 / 32768);
        const double b = calibrated((double(second) - 32768) * fs1 / 32768);
        const double d = std::fabs(b - a) / 5;
        SetE1(0);
        if (d > 0.85 && d < 1.15) ++passes;
        cccap = float(d);
    }

    // The four fine potential ranges: two scan words 65000 counts apart, read on channel 1.
    struct RangeStep {
        int range, a, b, c;
        bool gains;
        int group;
        double span;
    };
    static const RangeStep kRanges[4] = {
        {2, 0, 0, 0, false, 10, 1.3},
        {3, 0, 0, 1, true, 12, 1.984},
        {4, 0, 1, 1, true, 14, 9.92},
        {5, 0, 1, 1, true, 16, 1.984},
    };
    float rangeScale[4] = {};
    for (int r = 0; r < 4; ++r) {
        const RangeStep& st = kRanges[r];
        SetPotentialRange(st.range);
        m_nE1Word = kScanWordHigh;
        SendCommand(kCmdScanDac);
        vnk::Sleep(2);
        if (st.gains) SetGains(st.a, st.b, st.c);
        const double v1 = calibrated(SumVolts(MeasureIntoGroup(9, st.group), fs1));
        m_nE1Word = kScanWordLow;
        SendCommand(kCmdScanDac);
        vnk::Sleep(2);
        const double v2 = calibrated(SumVolts(MeasureIntoGroup(9, st.group + 1), fs1));
        rangeScale[r] = float(std::fabs(v2 - v1) / st.span);
    }
    SetGains(0, 0, 0);
    SetE1(0);
    m_nAdcInput = 0;
    SendCommand(kCmdAdcChannel);

    if (m_bBroken) {
        // The instrument stopped answering: what was measured is not a calibration.
        m_bCalibrationOk = 0;
        ReportBrokenLink();
        return;
    }
    m_bBroken = brokenBefore;

    // The checks: each value out of range is reported and reset.
    static const char* const kOffsetText[4] = {"ADC offset1 = %.4fV ", "ADC offset 2 = %.4fV ",
                                               "ADC offset 3 = %.4fV ", "ADC offset 4 = %.4fV "};
    static const char* const kOffsetCaption[4] = {
        "ADC offset 1 test error.", "ADC offset 2 test error.", "ADC offset 3 test error.",
        "ADC offset 4 test error."};
    static const char* const kScaleCaption[4] = {
        "ADC1 10V scale test error.", "ADC1 2.5V scale test error.", "ADC2 10V scale test error.",
        "ADC2 2.5V scale test error."};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(offset[i]) > 0.12f) {
            Report(vnk::FormatText(kOffsetText[i], double(offset[i])), kOffsetCaption[i]);
            offset[i] = 0;
            m_bCalibrationOk = 0;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (scale[i] > 1.05f || scale[i] < 0.95f) {
            Report(vnk::FormatText("ADC scale %d = %.4f", i + 1, double(scale[i])),
                   kScaleCaption[i]);
            scale[i] = 1.0f;
            m_bCalibrationOk = 0;
        }
    }
    if (passes < 2) {
        Report(vnk::FormatText(" cccap=%.4f ", double(cccap)), "CC Cap test error.");
        cccap = 1.0f;
        m_bCalibrationOk = 0;
    }
    static const char* const kRangeText[3] = {
        "DAC 0.65535 scale = %.4f ", "DAC 0.065535 scale = %.4f ", "DAC 0.0065535 scale = %.4f "};
    static const char* const kRangeCaption[3] = {
        "DAC 0.65535V scale error.", "DAC 0.065535V scale error.", "DAC 0.0065535V scale error."};
    for (int r = 0; r < 3; ++r) {
        if (rangeScale[r] > 1.5f || rangeScale[r] < 0.5f) {
            Report(vnk::FormatText(kRangeText[r], double(rangeScale[r])), kRangeCaption[r]);
            rangeScale[r] = 1.0f;
        }
    }
    for (int i = 0; i < 4; ++i) {
        g_fAdcOffset[i] = offset[i];
        g_fAdcGain[i] = scale[i];
        g_afRangeCal[i] = rangeScale[i];
    }
    g_fCcCapCal = cccap;

    g_fRdeCal = 1.0f;
    ReadDacReference();
}

void CHardwareTestDlg::AdcOffsetCheckAndSave()
{
    m_bLinked = HandshakeRetrying(m_link, m_nModel);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    // The sine generator at 1000 Hz with zero amplitude.
    const int32_t sine[7] = {0, 0, 1, 5368, 0, 0, 0};
    for (int i = 0; i < 7; ++i) m_anSineWords[i] = sine[i];
    SendCommand(kCmdWaveformWords);
    vnk::Sleep(100);

    CalibrateConverters();
    if (!m_bCalibrationOk) return;

    std::vector<uint8_t> record(kCalRecordBytes);
    for (int i = 0; i < kCalRecordBytes; ++i) record[i] = uint8_t(m_anCalRecord[i]);
    CStageSender sender(m_link);
    const int result = sender.WriteMemory(m_nModel, kCalRecordAddress, record);
    m_bLinked = sender.m_bLinked;
    // The write reports its own failures; the success is this caller's to say.
    if (result == 0)
        vnk::Prompt::MessageBox("ADC offset check and save successful", "Information", vnk::MB_OK);
}
