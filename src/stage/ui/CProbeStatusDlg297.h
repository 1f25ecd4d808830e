#pragma once
// Probe Status of the inchworm stage: five times a second the absolute and relative X, Y and
// Z positions computed from the motors' counters, clicks and calibration, and the last probe
// and substrate currents, with a Zero button per axis that takes the present position as the
// axis's zero reference. It only reads and writes process-wide values.
#include "platform/ui/CTableDialog.h"

class CProbeStatusDlg297 : public vnk::ui::CTableDialog {
public:
    CProbeStatusDlg297();

    bool OnOK() override;
    void OnCancel() override;
    void UpdateDisplay();

    static constexpr int kTimerId = 2;
    static constexpr int kPeriodMs = 200;
    static const int kAbsIds[3];
    static const int kRelIds[3];
    static const int kZeroIds[3];

    float m_afPosition[3] = {};
    float m_afRelative[3] = {};

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;
    void OnTimer(int id) override;

private:
    void ComputePositions();
};

// Creates the panel without a parent and shows it (service use: no menu command reaches it);
// closing its window destroys it.
CProbeStatusDlg297* ShowInchwormStatusPanel();
