#pragma once
// SECM Probe Control for the inchworm stage: moves each motor by a travel at a rate and
// follows it from the instrument's reply stream, shows absolute and relative positions and
// the probe and substrate currents during a move, measures the converter offsets and
// calibrates each motor by positions measured by hand.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageSender.h"
#include "stage/InchwormMotion.h"

#include <cstdint>

struct SInchwormValues {
    float travel[3] = {10, 10, 10};   // um
    float rate[3] = {1, 1, 1};        // um/s
    float probeE = 0, substrateE = 0; // V
    float calDistance[3] = {};        // um
    int32_t probeOn = 0, substrateOn = 0;
    float radius = 0;    // um
    float ratio[2] = {}; // forward/reverse distance ratio X, Y
    float calClicks[3] = {};
    int32_t probeSens = 3, substrateSens = 3; // sensitivity list positions
};

class CInchwormProbeDlg302 : public vnk::ui::CTableDialog {
public:
    explicit CInchwormProbeDlg302(SInchwormValues& values, QWidget* parent = nullptr);

    enum : int { kMoveX = 1025, kZeroX = 1001, kProbeI = 449, kSubstrateI = 450 };
    static const int kStopIds[3];
    static const int kCalibIds[3];
    static const int kAbsIds[3];
    static const int kRelIds[3];

    bool OnOK() override;
    void OnCancel() override;
    void OnMove(int axis);
    void OnCalibrate(int axis);
    void TestAdcOffsets();
    void UpdatePositionDisplay();

    SInchwormValues& m_v;
    int32_t m_nModel;
    int32_t m_bLinked = 0, m_bMoving = 0, m_bStopRequest = 0;
    float m_afPosition[3] = {};
    float m_fProbeAmpsPerVolt = 1e-6f, m_fSubstrateAmpsPerVolt = 1e-6f;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;
    void OnTimer(int id) override;
    static constexpr int kTimerId = 2;

private:
    bool Send(unsigned code, std::initializer_list<int32_t> words);
    bool CheckLink();
    bool ElectrodesOn();
    void ElectrodesOff();
    void MoveInchworm(int axis);
    // A reply byte within the limit of its wait; -1 when the link stayed silent.
    int Reply(uint32_t ms);
    bool ReadConverter(unsigned setup, int32_t channel, unsigned conversion, double& volts);
    void OnStop();

    CSerialLink m_link;
    CStageSender m_sender;
};

// Opens the panel over the shared inchworm calibration (service use: no menu command reaches
// it); after OK the calibration distances and clicks go back to the shared values.
void OpenInchwormProbePanel(QWidget* parent, int32_t model);
