// The actions of the "Hardware Test" service panel: direct outputs, amplifier and filter
// settings, converter read-outs, the bias DAC trims, the CC test, the sine generator, the
// port change and Find Model. Everything goes through the object's command sender and
// setters; the window only moves its controls into the members and back.
#include "run/CHardwareTestDlg.h"

#include "link/CellSenderWatch.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "link/ModelProbe.h"
#include "platform/Prompt.h"
#include "platform/TextFormat.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "stage/CStageSender.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kReplyMs = 3000; // a reply the instrument gives at once, on a busy host
namespace stage = vnk::stage;
constexpr uint32_t kPresenceMs = 1000;         // the closed-loop controller's presence byte
// OffsetTrimByte clamps to -128..127 counts, so this step size gives the offset trim a reach of
// about 4.88 mV either way.
constexpr double kOffsetTrimStep = 0.00003813; // volts per offset trim count
constexpr double kFullScaleTrimStep = 0.00015259;

std::string Volts(float v) { return vnk::FormatText("%.5fV", double(v)); }

} // namespace

// The link needs the model before ReadDacReference runs. The factor starts at its nominal 1
// because BipolarWord divides by it.
void CHardwareTestDlg::InitPanel()
{
    m_link.m_nModel = m_nModel;
    EnableOptions();
    g_fRdeCal = 1.0f;
    ReadDacReference();
}

// Works out the words first and sends them second: the path from the held words to the new ones
// decides whether the cell has to leave the outputs while they change, and whether it comes back
// afterwards.
void CHardwareTestDlg::OnSetDacs()
{
    const WatchedSender watched(CellSender::HardwareTestDacs, {{"E1", m_fE1}, {"EBias", m_fEBias}});
    BeginAction();
    // The working electrode carries the scan and the bias outputs together. The range goes
    // first, then the scan output, then the bias output: a connected cell they would take
    // beyond where it was and where it goes waits on the internal dummy meanwhile.
    AskCellPotentials({double(m_fE1) + m_fEBias});
    // PotentialToDacWord converts for the range in m_nPotRange, so the selected range is put there
    // just for this calculation. The member gets its old value back before HeldWords, because the
    // new range has not been sent yet.
    const int range = m_nPotRange;
    m_nPotRange = m_nPotRangeSel;
    const PotentialWords to{m_nPotRangeSel, PotentialToDacWord(m_fE1) & 0xFFFF,
                            BipolarWord(m_fEBias) & 0xFFFF};
    m_nPotRange = range;
    const PotentialWords from = HeldWords();
    const double gain = vnk::protocol::kDacOutputGain * double(g_fRdeCal);
    const CellMove move = PlanCellMove(FramePath(from, to), [gain](const PotentialWords& w) {
        return SettingVolts(w, gain, g_afRangeCal, 0.0001f);
    });
    // The cell leaves before the range changes: the scan word already in the DAC means another
    // potential as soon as the range is different.
    if (move.onDummy) SendCommand(kCmdCellOff);
    SetPotentialRange(m_nPotRangeSel);
    // Skipped when the range command failed, since the word would have been computed for a range
    // the instrument did not take.
    if (m_bLinked) SetE1(m_fE1);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    ReadDacReference();
    SetEBias(m_fEBias);
    // Comes after both the scan and the bias output have their new values, so the cell meets the
    // final sum and no intermediate one.
    if (move.connectAfter) SendCommand(kCmdCellOn);
    SetE2(m_fE2);
    SetIBias(m_fIBias);
    SetIrComp(m_fIrComp);
    SetRde(m_fRde);
    if (!m_bLinked) ShowError(1);
}

// Asks for the controller until it has answered once; after that the flag stands and nothing is
// sent. A timeout and a wrong byte both count as absent. The caller has to test m_bLinked and
// m_bClosedLoopPresent itself, as nothing is returned.
void CHardwareTestDlg::CheckClosedLoop()
{
    if (m_bClosedLoopPresent) return;
    m_nLoopSubCommand = stage::kSubPresence, m_nLoopParam = 0;
    SendCommand(stage::kCmdClosedLoop);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    m_bClosedLoopPresent = m_link.ReadByteTimeout(kPresenceMs) == stage::kClosedLoopPresent;
    if (!m_bClosedLoopPresent) ShowError(39);
    vnk::Sleep(5);
}

void CHardwareTestDlg::OnSetPiezoDacs()
{
    BeginAction();
    CheckClosedLoop();
    if (!m_bLinked || !m_bClosedLoopPresent) return;
    for (int axis = 0; axis < 3; ++axis) {
        // The three axes use consecutive subcommands starting at kSubDriveX, so the loop index
        // selects the axis.
        m_nLoopSubCommand = stage::kSubDriveX + axis, m_nLoopParam = 1;
        // Maps 0..10 V onto 0..65535 and drops the fraction: 5 V gives 32767.5 and goes out as
        // 32767.
        m_nLoopWord = int32_t(double(m_afPiezo[axis]) * 65535 / 10);
        SendCommand(stage::kCmdClosedLoop);
        vnk::Sleep(100);
    }
    if (!m_bLinked) ShowError(1);
}

// Two ways to read: in volts, through the averaging and calibrated ReadInput, or as one raw sample
// per input. In volts the texts change only after every read has succeeded; raw texts are replaced
// one by one, so a failure leaves the earlier ones updated.
void CHardwareTestDlg::OnReadAdcs()
{
    BeginAction();
    if (m_bReadCalibrationFirst) {
        ReadAdcCalibration();
        if (!m_bLinked) return;
    }
    if (m_bShowVolts) {
        ReadI1();
        if (m_bBroken) return; // reported by the read
        ReadRef();
        if (m_bHasChannel2) ReadI2();
        ReadExt();
        if (m_bBroken) return;
        m_nAdcInput = 0;
        SendCommand(kCmdAdcChannel);
        if (!m_bLinked) {
            ReportBrokenLink();
            return;
        }
        // The two arrays are ordered differently. ReadInput stores i1, REF, i2, EXT, while the
        // read-outs run i1, i2, REF, EXT, hence the crossed indexes 1 and 2.
        m_asReadout[0] = Volts(m_afReading[0]);
        if (m_bHasChannel2) m_asReadout[1] = Volts(m_afReading[2]);
        m_asReadout[2] = Volts(m_afReading[1]);
        m_asReadout[3] = Volts(m_afReading[3]);
        return;
    }
    // Single raw samples, shown in hexadecimal.
    m_nAdcSamples = 1;
    // The raw REF sample uses selector 3, whereas the volts path goes through ReadRef and selector
    // 9.
    static const int kSelector[4] = {0, 2, 3, 4}; // i1, i2, REF, EXT
    for (int k = 0; k < 4; ++k) {
        if (k == 1 && !m_bHasChannel2) continue;
        m_nAdcInput = kSelector[k];
        SendCommand(kCmdAdcSum);
        uint32_t sample = 0;
        // With the sample count at 1 the four-byte sum is the sample itself, so no division
        // follows.
        if (!m_bLinked || !ReadReply(4, sample)) {
            ShowError(1);
            return;
        }
        // Mid-scale, 32768, appears as 8000H; ReadInput takes that same code as zero before its
        // offset correction.
        m_asReadout[k] = vnk::FormatText("%XH", sample);
    }
    m_nAdcInput = 0;
    SendCommand(kCmdAdcChannel);
}

void CHardwareTestDlg::OnSetFilters()
{
    BeginAction();
    m_anFilter[0] = m_nEFilterSel, m_anFilter[1] = m_anFilterSel[0],
    m_anFilter[2] = m_anFilterSel[1];
    // The last selection counts from 0 but the command counts from 1, so list position 0 is sent
    // as 1.
    m_anFilter2[0] = m_anFilterSel[2], m_anFilter2[1] = m_anFilterSel[3] + 1;
    SendCommand(kCmdFilters);
    vnk::Sleep(3);
    if (m_bLinked && m_bHasChannel2) {
        SendCommand(kCmdFilters2);
        vnk::Sleep(3);
    }
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnSetCellMode()
{
    BeginAction();
    // SelfTest sends the same two commands around its galvanostat reading: kCmdSensitivityWord to
    // enter that mode and kCmdPotentiostatMode to leave it.
    SendCommand(m_nCellMode == 2 ? kCmdSensitivityWord : kCmdPotentiostatMode);
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnCellOn()
{
    BeginAction();
    EnableOptions();
    SendCommand(kCmdCellOn);
    vnk::Sleep(10);
    if (m_bLinked && m_nCellMode == 1 && m_bHasChannel2) SetSwitch(kCmdSwitch94, 1);
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnCellOff()
{
    BeginAction();
    EnableOptions();
    SendCommand(kCmdCellOff);
    vnk::Sleep(6);
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnSetSens1()
{
    BeginAction();
    // SendCommand builds its frames from the members, so a selection must be copied into them
    // before the command is sent.
    m_nSensCode = m_nSens1Sel;
    for (int i = 0; i < 3; ++i) m_anGain[i] = m_anGain1Sel[i];
    SendCommand(kCmdSensitivity);
    if (m_bLinked) {
        vnk::Sleep(18);
        SetGains(m_anGain1Sel[0], m_anGain1Sel[1], m_anGain1Sel[2]);
    }
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnSetSens2()
{
    BeginAction();
    EnableOptions();
    m_nSens2Code = m_nSens2Sel;
    for (int i = 0; i < 3; ++i) m_anGain2[i] = m_anGain2Sel[i];
    SendCommand(kCmdSensitivity2);
    vnk::Sleep(3);
    if (m_bLinked) {
        SendCommand(kCmdGainSwitches2);
        vnk::Sleep(3);
    }
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnSetESens()
{
    BeginAction();
    for (int i = 0; i < 3; ++i) m_anEGain[i] = m_anEGainSel[i];
    SendCommand(kCmdPotentialGain2); // a failed handshake is not reported here
    vnk::Sleep(5);
}

int32_t CHardwareTestDlg::OffsetTrimByte(float measuredOffset)
{
    const double t =
        std::trunc(std::clamp(-double(measuredOffset) / kOffsetTrimStep, -128.0, 127.0));
    const int32_t trim = int32_t(t);
    return trim < 0 ? trim + 256 : trim;
}

// Same idea against a nominal 10 V, in six bits. A reading of 9.998 V lacks 0.002 V, which is 13
// counts; 10.002 V gives -13, returned as 51.
int32_t CHardwareTestDlg::FullScaleTrim(float measuredFullScale)
{
    const double t =
        std::trunc(std::clamp((10 - double(measuredFullScale)) / kFullScaleTrimStep, -32.0, 31.0));
    const int32_t trim = int32_t(t);
    return trim < 0 ? trim + 64 : trim;
}

void CHardwareTestDlg::OnReadDacOffset()
{
    BeginAction();
    // In this command m_nMemAddress carries the DAC number. Operations 0 and 2 send an output
    // word, 1 and 3 a trim. The word 32768 is what BipolarWord gives for 0 V, so the voltage
    // measured at the output is the offset itself.
    m_nMemAddress = m_nDacSel, m_nDacOp = 0, m_nDacValue = 32768;
    SendCommand(kCmdDacTrim);
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnAdjustDacOffset()
{
    BeginAction();
    const int32_t trim = OffsetTrimByte(m_fDacOffsetReading);
    // Kept for DacTrimRecord, which later needs the trims of all four DACs together.
    m_anDacOffsetTrim[m_nDacSel] = trim;
    m_nMemAddress = m_nDacSel, m_nDacOp = 1, m_nDacValue = trim;
    SendCommand(kCmdDacTrim);
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnReadDacFullScale()
{
    BeginAction();
    // A reference reading of 5 V means a factor of 1. The variable is global, so BipolarWord uses
    // the new factor from here on as well.
    g_fRdeCal = m_fRefReading / 5;
    const float reference = g_fRdeCal * 1.02564f;
    m_nMemAddress = m_nDacSel, m_nDacOp = 2;
    // The same word BipolarWord would give for 10 V: with a factor of 1 it is 32767 / 1.02564 +
    // 32768, truncated to 64715. FullScaleTrim then compares the measured output with 10 V.
    m_nDacValue = int32_t(32767 / double(reference) + 32768);
    SendCommand(kCmdDacTrim);
    if (!m_bLinked) ShowError(1);
}

// Builds 12 bytes: an offset and a full-scale trim for each of four DACs, then the reference
// factor as four bytes.
std::vector<uint8_t> CHardwareTestDlg::DacTrimRecord() const
{
    std::vector<uint8_t> data;
    for (int dac = 0; dac < 4; ++dac) {
        int32_t offset = m_anDacOffsetTrim[dac];
        // Keeps the first byte of the record from being 255; a trim of -1 count is stored as -2.
        if (dac == 0 && offset == 255) offset = 254;
        data.push_back(uint8_t(offset));
        data.push_back(uint8_t(m_anDacFsTrim[dac]));
    }
    // The factor is stored as a fixed-point number with 2^31 standing for 1. A 5 V reading gives
    // 2147483648, written low byte first as 00 00 00 80 hex; the clamp holds it just under 2.
    const double scaled = double(m_fRefReading) / 5 * 2147483648.0;
    const uint32_t factor = uint32_t(std::clamp(std::trunc(scaled), 0.0, 4294967295.0));
    for (int i = 0; i < 4; ++i) data.push_back(uint8_t(factor >> (8 * i)));
    return data;
}

void CHardwareTestDlg::OnAdjustDacFullScale()
{
    BeginAction();
    const int32_t trim = FullScaleTrim(m_fDacFsReading);
    m_anDacFsTrim[m_nDacSel] = trim;
    m_nMemAddress = m_nDacSel, m_nDacOp = 3, m_nDacValue = trim;
    SendCommand(kCmdDacTrim);
    if (!m_bLinked) ShowError(1);
    // DAC 3 triggers the save, so it has to be trimmed last: the record takes the other trims from
    // the arrays as they are at this moment.
    if (m_nDacSel != 3) return;
    // The last DAC trimmed: the trims and the reference factor are stored.
    CStageSender sender(m_link);
    if (sender.WriteMemory(m_nModel, kDacTrimAddress, DacTrimRecord()) == 0)
        vnk::Prompt::MessageBox("DAC trims saved successfully.", "Information", vnk::MB_OK);
    // The sender keeps its own link flag, so the outcome has to be copied back for this object to
    // know of it.
    m_bLinked = sender.m_bLinked;
}

// Waits for a two-byte reply, low byte first, while watching for Stop. The limit covers the wait
// for the first byte; the second then has kReplyMs of its own. Both a stop and a timeout return
// false, and the caller tells them apart by m_bStopRequest.
bool CHardwareTestDlg::ReadWordOrAbort(uint32_t limitMs, int32_t& word)
{
    word = 0;
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        if (m_bStopRequest) {
            m_link.WriteAbort();
            return false;
        }
        const int first = m_link.ReadByteNoWait();
        if (first >= 0) {
            const int second = m_link.ReadReplyByte(kReplyMs);
            if (second < 0) return false;
            word = first + 256 * second;
            return true;
        }
        if (vnk::GetTickCount() - start > limitMs) return false;
        LinkWait(1);
    }
}

void CHardwareTestDlg::OnCcTest()
{
    const WatchedSender watched(CellSender::HardwareTestCc,
                                {{"CcE1", m_fCcE1}, {"ExternalCell", m_bExternalCell}});
    BeginAction();
    m_anFilter[0] = 2, m_anFilter[1] = 0, m_anFilter[2] = 2;
    SendCommand(kCmdFilters);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    // Scan and bias go to 0 V before an external cell is connected, so the cell does not meet
    // values left by an earlier action.
    SetE1(0);
    SetEBias(0);
    SetGains(0, 0, 0);
    if (m_bExternalCell) SendCommand(kCmdCellOn);
    vnk::Sleep(20);
    // Computed but not sent with SetE1: the word travels in the test's own frame together with the
    // timer settings, and the potential is applied by the test.
    m_nE1Word = PotentialToDacWord(m_fCcE1);
    SetSampleTimer(m_fCcTime);
    // The stop flag is cleared just before the start, so an old request cannot end this run.
    m_bBusy = 1, m_bStopRequest = 0;
    SendCommand(kCmdCcTest);
    bool failed = !m_bLinked;
    if (!failed) {
        // The readings come after the timed charge; Stop ends the wait.
        const uint32_t limit = uint32_t(std::min(double(m_fCcTime), 1000.0) * 1000) + kReplyMs;
        // For a 2 s charge the limit is 2000 + 3000 = 5000 ms. The two words are read to take them
        // off the line; their values are not used.
        int32_t first = 0;
        if (ReadWordOrAbort(limit, first)) {
            uint32_t second = 0;
            failed = !ReadReply(2, second);
        } else {
            // A stop by the user is no link failure, so it brings no error box. The flag must
            // therefore stay set until this test is done.
            failed = !m_bStopRequest;
        }
    }
    m_bBusy = 0; // the closing settings go out
    SetE1(0);
    if (m_bExternalCell) SendCommand(kCmdCellOff);
    vnk::Sleep(20);
    vnk::Prompt::Beep();
    m_bStopRequest = 0;
    if (failed) ShowError(1);
}

// Fills the seven words of the waveform command: two divider settings, the divider, the frequency
// count in two parts, the amplitude and its range flag.
void CHardwareTestDlg::SineWords(float amplitude, float frequency, int32_t words[7])
{
    double a = amplitude;
    words[6] = a >= 0.1 ? 1 : 0;
    // Amplitudes below 0.1 are sent ten times larger with the flag at 0, which keeps more of the
    // 4095 steps in use: 0.5 gives 2047 with flag 1, and 0.05 gives 2047 with flag 0.
    if (!words[6]) a = double(float(a * 10));
    words[5] = int32_t(a * 4095);
    struct Band {
        double above;
        int32_t divider, first, second;
        double clock;
    };
    // Ordered from high to low, and the first bound below the frequency wins. The comparison is
    // strict, so exactly 100 takes the second row. Slower clocks give low frequencies a finer
    // step.
    static const Band kBands[] = {
        {100, 1, 0, 0, 50000000},  {10, 10, 0, 0, 5000000},   {1, 100, 0, 0, 500000},
        {0.1, 250, 252, 1, 50000}, {0.01, 250, 216, 1, 5000}, {-1, 250, 56, 1, 1000},
    };
    const double f = frequency;
    const Band* band = &kBands[5];
    for (const Band& b : kBands)
        if (f > b.above) {
            band = &b;
            break;
        }
    words[0] = band->first, words[1] = band->second, words[2] = band->divider;
    // The count is the frequency times 2^28 over the clock. At 100000 this is 536870.9, truncated
    // to 536870 and split into 14-bit parts: 12582 low and 32 high. The added 0.001 stops rounding
    // noise from losing a count just under a whole number.
    const double n = std::trunc(f / (band->clock / 268435456.0) + 0.001);
    const int64_t count = int64_t(std::clamp(n, 0.0, 4294967295.0));
    words[3] = int32_t(count % 16384);
    words[4] = int32_t(count / 16384);
}

void CHardwareTestDlg::OnSetSineWave()
{
    BeginAction();
    SineWords(m_fSineAmp, m_fSineFreq, m_anSineWords);
    SendCommand(kCmdWaveformWords);
    if (!m_bLinked) ShowError(1);
}

void CHardwareTestDlg::OnSetComPort()
{
    g_bLinkOk = 0;
    // The selection counts from 0 and port numbers from 1.
    g_nComPort = m_nComPortSel + 1;
    if (m_link.OpenPort())
        vnk::Prompt::MessageBox("Serial port change successful.", "Inform", vnk::MB_OK);
}

void CHardwareTestDlg::OnChangeModel()
{
    g_fAdcOffset[0] = 0; // the stored calibration is read again before a fine range is used
    EnableOptions();
}

bool CHardwareTestDlg::ShowInstrumentInfo()
{
    SendCommand(kCmdInstrumentInfo);
    if (!m_bLinked) {
        ShowError(1);
        return false;
    }
    uint8_t info[26] = {};
    for (int i = 0; i < 24; ++i) {
        const int b = m_link.ReadReplyByte(kReplyMs);
        if (b < 0) {
            ShowError(1);
            return false;
        }
        info[i] = uint8_t(b);
    }
    // These two bytes may be missing: they get a short timeout each and do not fail the read,
    // unlike the 24 before them.
    for (int i = 24; i < 26; ++i) info[i] = uint8_t(m_link.ReadByteTimeout(100));
    // The text can fill all 16 bytes without a closing zero, so its length is bounded.
    const std::string serial(reinterpret_cast<const char*>(info),
                             strnlen(reinterpret_cast<const char*>(info), 16));
    const int version = int(int8_t(info[15]));
    // Each date byte is one decimal digit: 1 and 9 make 2019.
    const int year = 2000 + info[18] * 10 + info[19], month = info[20] * 10 + info[21],
              day = info[22] * 10 + info[23];
    vnk::Prompt::MessageBox(
        vnk::FormatText(
            "Model No.: %.0f \nSerial No.: %s\nHD Version: %d\nRevised Date: %2.2d/%2.2d/%2.2d\nCheck Code:  %d  %d",
            double(m_nFoundModel), serial.c_str(), version, month, day, year, int(info[25]),
            int(info[24])),
        "Inform", vnk::MB_OK);
    return true;
}

void CHardwareTestDlg::OnFindModel()
{
    BeginAction();
    // The typed model first, then the family's codes in order; 0 ends the list. Each model
    // is asked so that only the instrument's own answer decides, not how soon it comes; a
    // line that stays silent answers no model of the list.
    int32_t candidate = m_nModel;
    int32_t next = vnk::protocol::kFirstModelCode;
    for (;;) {
        m_nFoundModel = candidate;
        m_link.m_nModel = candidate;
        const ModelAnswer answer = ProbeModel(m_link);
        m_bLinked = answer == ModelAnswer::Taken;
        if (m_bLinked) break;
        // Without scanning, the typed model is the only one tried.
        if (!m_bScanModel) return;
        candidate =
            next <= vnk::protocol::kLastModelCode && answer != ModelAnswer::Silent ? next++ : 0;
        if (candidate == 0) {
            ShowError(2);
            return;
        }
        // SendCommand copies m_nModel into the link before each handshake, so the model found has
        // to be in this member before the information is requested.
        m_nModel = candidate;
    }
    // The handshake went through: the information command follows (its own handshake).
    if (!ShowInstrumentInfo()) return;
    g_fRdeCal = 1.0f;
    ReadDacReference();
}
