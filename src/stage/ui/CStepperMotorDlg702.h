#pragma once
// 8.5V / 5.6V Stepper Motor Control: the service panels of the stepper stage's motor
// controller. They set its eight DAC outputs, read and write the DAC coefficients it keeps,
// calibrate the DACs against meter readings, download the microstep waveform table, move,
// home and cycle the axes, read an axis position and choose the motor type. One class serves
// both controller variants; a variant record holds what differs.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageSender.h"
#include "stage/MotorControllerWords.h"

#include <cstdint>

// What differs between the 8.5 V and the 5.6 V controller.
struct SStepperVariant {
    int templateId;
    const char* caption;
    float motorVolts, waveSpan;
    float dac16, dac7, dac8; // initial DAC volts
    float amplitude, amplitudeMax;
    int32_t waveform, waveformMax;
    bool checksAdjustingFactor; // Generate: the increment must be the adjusting factor 0.014
    struct Reading {
        int id;
        float lo, hi, init;
    } readings[8];               // 1554, 1542, 1553, 1540, 1541, 1563, 1564, 1550
    const char* dac78Texts[4];   // 1543, 1537, 1544, 1547
    float dac78Preset[4][2];     // DAC7 / DAC8 volts of those buttons
    float dac78GainNumerator[2]; // Write Gain: numerator / (high - low), DAC7 / DAC8
    float dac78OffsetRef[2];     // Write Offset: DAC7 (ref - reading) / 2, DAC8 ref - reading
    const char* dac16Texts[4];   // 1548, 1549, 1555, 1558
    float dac16Preset[3];        // high, low, mid
    float dac16GainNumerator, dac16OffsetRef;
};
extern const SStepperVariant kStepper85V;
extern const SStepperVariant kStepper56V;

struct SStepperMotorValues {
    float m_fTravel = 500, m_fFrequency = 10000, m_fIncrement = 0.02f, m_fSpeed = 200;
    int32_t m_nControlMode = 1;
    float m_fPosition = 0, m_fAmplitude = 4.7f;
    float m_fDac[8] = {}, m_fGain[8] = {}, m_fOffset[8] = {};
    int32_t m_nWaveform = 0;
    float m_fReading[8] = {}; // in the variant's reading order
    int32_t m_nDac16Sel = 0, m_nDac78Sel = 0;
    float m_fCycleSpeed = 1500;
    int32_t m_nCycles = 10, m_nMotorType = 1, m_nAxis = 0;
    float m_fMaxSpeed = 1500;
};

class CStepperMotorDlg702 : public vnk::ui::CTableDialog {
public:
    explicit CStepperMotorDlg702(QWidget* parent = nullptr)
        : CStepperMotorDlg702(kStepper85V, parent)
    {
    }
    CStepperMotorDlg702(const SStepperVariant& variant, QWidget* parent);

    // clang-format off
    enum : int {
        kSet = 459, kReadCal = 1510, kWriteCal = 1511, kGenerate = 1465, kMove = 1025, kReadPosition = 380,
        kStop = 1376, kHome = 1348, kCycle = 1600, kStopCycle = 1601, kMotorType = 212,
        k78High = 1543, k78Low = 1537, k78WriteGain = 1545, k78Offset = 1544, k78WriteOffset = 1546, k78Operate = 1547,
        k16High = 1548, k16Low = 1549, k16WriteGain = 1556, k16Mid = 1555, k16WriteOffset = 1557, k16Mid2 = 1558,
        k16AdjustOffset = 1565,
    };
    // clang-format on

    void OnSetDacs();
    void OnReadCalibration();
    void OnWriteCalibration();
    void OnGenerateWaveform();
    void OnMove();
    void OnHome();
    void OnReadPosition();
    void OnCycle();

    const SStepperVariant& m_variant;
    SStepperMotorValues m_v;
    int32_t m_nLinkModel;
    int32_t m_bLinked = 0, m_bBusy = 0, m_bStopRequest = 0, m_bControllerOk = 0;
    float m_fGain2[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    vnk::stage::StepTimer m_timer;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    bool Send(unsigned code, const int32_t* words, int count);
    void ApplyMotorTypeValues(int type);
    // The status byte of a move, polled while messages are pumped; -1 after Stop (the abort
    // byte sent) or when the controller stays silent past the move's own time.
    int WaitForStatus(uint32_t limitMs);
    void CycleMove(int axis, double distance);
    void OnDac78(int id);
    void OnDac16(int id);

    CSerialLink m_link;
    CStageSender m_sender;
};

class CStepperMotorDlg822 : public CStepperMotorDlg702 {
public:
    explicit CStepperMotorDlg822(QWidget* parent = nullptr)
        : CStepperMotorDlg702(kStepper56V, parent)
    {
    }
};

// The numbered box of the motor panels ("Error").
const char* StepperPanelErrorText(int code);
// Opens a panel (service use: no menu command reaches it) with the opener's model.
void OpenStepperMotorPanel(QWidget* parent, bool lowVoltage, int32_t model);
