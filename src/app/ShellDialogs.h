#pragma once
// The shell's own dialogs: Clock (141), Run Status (758) and System Setup (701, and its
// other form 251).
#include "document/RunStatusValues.h"
#include "document/SystemSetupValues.h"
#include "platform/ui/CTableDialog.h"

#include <string>

class QTimer;

struct SClockValues {
    std::string strDate;
    std::string strTime;
};

class CClockDlg : public vnk::ui::CTableDialog {
public:
    explicit CClockDlg(QWidget* parent = nullptr);
    // "5-Dec-2026" and "09 : 05 : 07" for a local time.
    static std::string DateText(int day, int month, int year);
    static std::string TimeText(int hour, int minute, int second);
    void ShowTime();

protected:
    void OnInitDialog() override;

private:
    SClockValues m_values;
    QTimer* m_pTimer = nullptr;
};

class CRunStatusDlg : public vnk::ui::CTableDialog {
public:
    CRunStatusDlg(SRunStatusValues& values, QWidget* parent = nullptr);
    bool OnOK() override;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    SRunStatusValues& m_v;
};

// System Setup: port, speed, line frequency, axis directions, current polarity, window
// style, data length and the system options; "&Set Com Port" tests and switches the port
// at once. The twelve port buttons are open only while automatic detection is off.
class CSystemSetupDlg701 : public vnk::ui::CTableDialog {
public:
    CSystemSetupDlg701(SSystemSetupValues& values, QWidget* parent = nullptr);

    bool OnOK() override;
    void OnSetComPort();

    // "ADC Calibration": after the warning, the converter calibration and its save.
    void OnAdcCalibration();

    enum : int {
        kFirstPort = 1222,
        kSpeed = 211,
        kAutoDetect = 1724,
        kSetComPort = 1598,
        kAdcCalibration = 1373
    };

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

    // The table of a form (701, or 251 without the speed group).
    CSystemSetupDlg701(int templateId, SSystemSetupValues& values, QWidget* parent);
    bool AutoDetectChecked() const;
    void UpdatePortButtons();

private:
    bool DetectAndTest();
    void RunAdcOffsetCheck();

    bool m_bWithSpeed = true;
    SSystemSetupValues& m_v;
    bool m_bPortOk = false;

protected:
    int32_t m_nSavedPort; // port number and speed when the dialog was built
    int32_t m_bSavedFast;
};

// The other form of System Setup, without the port speed group; no command opens it.
// "ADC Calibration" does nothing, "&Set Com Port" compares only the port, and Cancel
// restores only the port number.
class CSystemSetupDlg251 : public CSystemSetupDlg701 {
public:
    explicit CSystemSetupDlg251(SSystemSetupValues& values, QWidget* parent = nullptr)
        : CSystemSetupDlg701(251, values, parent)
    {
    }
    void OnCancel() override;

protected:
    void OnInitDialog() override;
};
