#pragma once
// The hardware-test object: the program's way to the instrument's test and calibration
// hardware. It reads the converter calibration stored in the instrument into the
// process-wide calibration values, and runs the self test, whose results window the GUI
// installs (SetResultsWindow). The service panel "Hardware Test" is a window over this
// object: its members are the panel's values and its On... operations the panel's actions.
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "run/HwTestReport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHardwareTestDlg {
public:
    using HCURSOR = void*;

    CHardwareTestDlg();
    CHardwareTestDlg(const CHardwareTestDlg&) = delete;
    CHardwareTestDlg& operator=(const CHardwareTestDlg&) = delete;

    // Sets g_fRdeCal to 1 and reads the DAC reference factor, then the 72-byte converter
    // calibration record; fills g_fAdcOffset, g_fAdcGain and g_afRangeCal. An erased record
    // offers the calibration ("No ADC calibration data is stored. ..."). A record lost or
    // damaged on the line (values no stored record holds) is read again once; read in vain
    // twice, the values stay as they were and m_bCalibrationRead is 0. A potential-range
    // scale outside 0.5 to 1.5 is used as 1 and named in a notice.
    void ReadAdcCalibration();
    int32_t m_bCalibrationRead = 0; // the last ReadAdcCalibration found the record

    // Calibrates the converters with the instrument's own outputs and, when every ADC
    // offset, ADC scale and the CC test are in range, stores the 72-byte record in the
    // instrument ("ADC offset check and save successful").
    void AdcOffsetCheckAndSave();
    // The measurements of the calibration: fills the record and the calibration values,
    // reports each value out of range; m_bCalibrationOk says whether it may be stored.
    void CalibrateConverters();
    // The options this build's instruments carry: galvanostat and second channel.
    void EnableOptions() { m_bHasGalvanostat = 1, m_bHasChannel2 = 1; }

    // The self test of the instrument: offsets, sensitivity scales, gain stages and the
    // galvanostat against their nominal values; the results window shows the outcome.
    void SelfTest();

    // Shows the results of a self test modally (the GUI's window); without one the lines go
    // to a message box.
    using ResultsWindow = std::function<void(const SHwTestResults&)>;
    static void SetResultsWindow(ResultsWindow window);

    // Error box: beep, "Error", warning icon. 1 "Link failed.", 3 and 4 the accessories.
    static void ShowError(int code);

    int32_t m_nModel = 0;
    int32_t m_bHardwareVariant = 0;
    int32_t m_bElectrode2 = 0;
    int32_t m_nLineFrequency = 60;
    HCURSOR m_hArrowCursor = nullptr;
    HCURSOR m_hWaitCursor = nullptr;
    int32_t m_bLinked = 0; // the instrument answered the last command

    // Memory addresses of the instrument's calibration data.
    static constexpr int kCalRecordAddress = 0;
    static constexpr int kCalRecordBytes = 72;
    static constexpr int kDacReferenceAddress = 136;

    int32_t m_bHasGalvanostat = 1;
    int32_t m_bHasChannel2 = 1;
    int32_t m_bDetailedResults = 0;
    int32_t m_bDiagnose = 0;
    int32_t m_bCalibrationOk = 0;
    int32_t m_anCalRecord[kCalRecordBytes]; // the record bytes, 255 until measured

    // The service panel's values (moved to and from its controls by the window).
    float m_fE1 = 0, m_fEBias = 0, m_fE2 = 0, m_fIBias = 0, m_fIrComp = 0, m_fRde = 0;
    float m_afPiezo[4] = {};
    int32_t m_nCellMode = 0; // 0 potentiostat, 1 bipotentiostat, 2 galvanostat
    int32_t m_bReadCalibrationFirst = 0, m_bShowVolts = 1;
    float m_fCcE1 = 1.0f, m_fCcTime = 0.001f;
    int32_t m_bExternalCell = 0;
    int32_t m_nEFilterSel = 0, m_anFilterSel[4] = {};
    int32_t m_nSens1Sel = 3, m_nSens2Sel = 2, m_anGain1Sel[3] = {}, m_anGain2Sel[3] = {},
            m_anEGainSel[3] = {};
    int32_t m_nPotRangeSel = 1;
    float m_fSineAmp = 0, m_fSineFreq = 1000;
    int32_t m_nComPortSel = 0;
    float m_fDacFsReading = 10.0f, m_fDacOffsetReading = 0;
    int32_t m_nDacSel = 0; // 0 i Bias, 1 E2, 2 E Bias, 3 RDE
    float m_fRefReading = 5.0f;
    int32_t m_bScanModel = 0;
    int32_t m_bBusy = 0, m_bStopRequest = 0, m_bClosedLoopPresent = 0;
    int32_t m_nFoundModel = 0;
    int32_t m_anDacOffsetTrim[4] = {}, m_anDacFsTrim[4] = {};
    std::string m_asReadout[4]; // the ADC read-outs: i1, i2, REF, EXT
    float m_afReading[4] = {};  // last calibrated readings: i1, REF, i2, EXT

    // The panel's actions. The window moves its controls into the members first.
    void InitPanel(); // the model into the link, the options, the DAC reference read
    void OnSetDacs();
    void OnSetPiezoDacs();
    void OnReadAdcs();
    void OnSetFilters();
    void OnSetCellMode();
    void OnCellOn();
    void OnCellOff();
    void OnSetSens1();
    void OnSetSens2();
    void OnSetESens();
    void OnReadDacOffset();
    void OnAdjustDacOffset();
    void OnReadDacFullScale();
    void OnAdjustDacFullScale();
    void OnCcTest();
    void OnStop() { m_bStopRequest = 1; }
    void OnSetSineWave();
    void OnSetComPort();
    void OnMonostable() { SendCommand(kCmdMonostable); }
    void OnAdcOffset() { EnableOptions(), AdcOffsetCheckAndSave(); }
    void OnSelfTest() { EnableOptions(), m_bDetailedResults = 1, SelfTest(); }
    // The second channel's sensitivity and gain test on a 1 kohm dummy cell.
    void OnTestChannel2();
    void OnFindModel();
    void OnChangeModel();

    // Words of the sine generator (command 98) for an amplitude and a frequency.
    static void SineWords(float amplitude, float frequency, int32_t words[7]);
    // The trims the panel's adjust buttons send for a measured offset / full scale.
    static int32_t OffsetTrimByte(float measuredOffset);
    static int32_t FullScaleTrim(float measuredFullScale);
    // The 12 bytes stored at address 128: the trims, then the reference factor.
    std::vector<uint8_t> DacTrimRecord() const;

    static constexpr int kDacTrimAddress = 128;

private:
    // The record's first four bytes, then (unless they are erased) the whole record; false
    // when a read got no full answer.
    bool ReadCalibrationRecord(uint8_t* rec, bool* erased);
    // The command sender: handshake, the code word and the code's payload.
    void SendCommand(int code);
    void SetE1(float e);
    void SetEBias(float e);
    void SetE2(float e);
    void SetIBias(float e);
    void SetIrComp(float v);
    void SetPotentialRange(int r);
    void SetSensitivity(int c);
    void SetGains(int a, int b, int c);
    void SetSensitivity2(int c);
    void SetGains2(int a, int b, int c);
    void SetAdcRanges(int r1, int r2);
    void SetSwitch(int code, int value);
    void ZeroOutputs();
    // Command 1: the cell to the internal dummy; false when the instrument did not take it.
    bool TakeCellOff();
    // The filters of the converter tests: no potential filter, the signal filter on both
    // channels (commands 6 and 126).
    void SetTestFilters();
    int PotentialToDacWord(float e);
    static int BipolarWord(float v);
    // A setting command sent and the instrument given ms to settle after it.
    void SendSettled(int command, int ms);
    int QueryAccessory();
    // A calibrated read of an ADC input (0 i1, 9 REF, 2 i2); 0 and the error box when the
    // instrument does not answer.
    float ReadInput(int input);
    float ReadI1() { return ReadInput(0); }
    float ReadRef();
    float ReadI2() { return ReadInput(2); }
    // A reply value of `bytes` bytes, low first; false when it did not come.
    bool ReadReply(int bytes, uint32_t& value);
    void Diagnose(const char* caption, const std::string& text);
    // |A2 - A1| / d for E1 at p1 then p2 after `waitMs` each.
    // Command 7 on `input` (50000 samples), its four reply bytes into record group `group`;
    // the sum S, or 0 with m_bBroken set when the reply did not come.
    double MeasureIntoGroup(int input, int group);
    void SetSampleTimer(float interval);
    float StepFactor(float p1, float p2, uint32_t waitMs, double d, const char* caption,
                     const char* format);

    int32_t m_nSensCode = 1, m_nSens2Code = 1, m_nPotRange = 0, m_nAdcInput = 0, m_nAdcSamples = 0;
    int32_t m_nE1Word = 32768, m_nEBiasWord = 0, m_nE2Word = 0, m_nE2Mode = 0, m_nIBiasWord = 0,
            m_nIrWord = 0;
    int32_t m_anGain[3] = {}, m_anGain2[3] = {}, m_anFilter[3] = {}, m_anFilter2[2] = {};
    int32_t m_anAdcRange[2] = {1, 1}, m_anSwitch[5] = {};
    int32_t m_nMemAddress = 1, m_nMemCount = 0;
    int32_t m_nTimerReload = 0, m_nTimerMode = 0, m_nTimerDivider = 0;
    int32_t m_anSineWords[7] = {0, 0, 1, 0, 0, 0, 0};
    bool m_bCalibrating = false; // the calibration must not read the record it is making
    float m_afAdcFullScale[2] = {10.0f, 10.0f};
    int32_t m_nRdeWord = 0, m_nDacValue = 0, m_nDacOp = 0, m_anEGain[3] = {};
    int32_t m_nLoopSubCommand = 0, m_nLoopParam = 0, m_nLoopWord = 0;
    void SetRde(float v);
    float ReadExt() { return ReadInput(4); }
    // The closed-loop controller's presence, asked until it answered once.
    void CheckClosedLoop();
    // Clears the state one procedure leaves behind (lost commands, a broken reply).
    void BeginAction() { m_bBroken = false, m_bErrorShown = false, m_bLost = false; }
    // A 16-bit reply polled while messages are pumped; Stop sends the abort byte. False
    // (and 0) after Stop or when nothing came within limitMs.
    bool ReadWordOrAbort(uint32_t limitMs, int32_t& word);
    // The information block (command 62) and its box.
    bool ShowInstrumentInfo();
    // One step of the channel-2 test: E2 at p1 then p2, i2 read after each; false (and its
    // box shown) when the factor lies outside lo .. hi.
    bool Channel2Step(const char* caption, float p1, float p2, uint32_t waitMs, double d, double lo,
                      double hi, const char* format, bool firstStep = false);
    bool m_bBroken = false;     // a reply stopped in the middle of the self test
    bool m_bErrorShown = false; // "Link failed." was shown for it
    // Marks the procedure broken and says "Link failed." once.
    void ReportBrokenLink();
    bool m_bLost = false; // a command's handshake failed: the instrument never had it
    // A busy instrument can miss a sync: a handshake is retried this often before it fails.
    static constexpr int kHandshakeRetries = 10;

    // Command 112 (memory read) after the handshake; then `count` reply bytes, each waited
    // for a bounded time. False when the link failed.
    bool ReadMemory(int address, int count, uint8_t* bytes);
    void ReadDacReference();

    CSerialLink m_link;
};
