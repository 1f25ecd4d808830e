#pragma once
// The run-time prompts: delay, stir, the pause between repetitive runs, the wait for the user
// or for an external trigger before a run, and the progress of the Step Functions output.
// The caller fills the public values, runs DoModal and decides what OK and Cancel mean.
#include "link/CSerialLink.h"
#include "link/PromptClock.h"
#include "link/ui/CRunPromptBase.h"

#include <string>

// Shared by the delay and stir prompts: a countdown with Pause/Resume.
class CTimedPromptDlg : public CRunPromptBase {
public:
    int32_t m_nTime = 0;      // 349: the delay or stir time (s)
    int32_t m_nRemaining = 0; // 350: remaining time (s), counted down
    bool Paused() const { return m_clock.Paused(); }

protected:
    CTimedPromptDlg(int templateId, const char* caption, const char* timeLabel, const char* endText,
                    QWidget* parent);
    void OnStart(uint32_t now) override;
    void OnTick(uint32_t now) override;
    void OnButton(int id) override;

private:
    CPromptCountdown m_clock;
};

class CDelayPromptDlg : public CTimedPromptDlg {
public:
    explicit CDelayPromptDlg(QWidget* parent = nullptr);
};

class CStirPromptDlg : public CTimedPromptDlg {
public:
    explicit CStirPromptDlg(QWidget* parent = nullptr);
};

class CPurgePromptDlg : public CTimedPromptDlg {
public:
    explicit CPurgePromptDlg(QWidget* parent = nullptr);
};

class CRepetitiveRunPromptDlg : public CRunPromptBase {
public:
    explicit CRepetitiveRunPromptDlg(QWidget* parent = nullptr);
    int32_t m_nNextRun = 0;    // 302
    int32_t m_nTotalRuns = 0;  // 303
    std::string m_strBaseFile; // 304
    int32_t m_nInterval = 0;   // 305 (s)
    int32_t m_nRemaining = 0;  // 306 (s), counted down
    bool Paused() const { return m_clock.Paused(); }

protected:
    void OnStart(uint32_t now) override;
    void OnTick(uint32_t now) override;
    void OnButton(int id) override;

private:
    CPromptCountdown m_clock;
};

// Shared by the run prompt and the trigger wait: the series fields and an elapsed count-up.
class CSeriesWaitDlg : public CRunPromptBase {
public:
    int32_t m_nNextRun = 0;                              // 302
    int32_t m_nTotalRuns = 0;                            // 303
    std::string m_strBaseFile;                           // 304
    uint32_t Elapsed() const { return m_clock.Shown(); } // 305 (s)

protected:
    CSeriesWaitDlg(int templateId, const char* caption, const char* okText, QWidget* parent);
    void OnStart(uint32_t now) override;
    void OnTick(uint32_t now) override;

private:
    CPromptCountUp m_clock;
};

class CRunPromptDlg : public CSeriesWaitDlg {
public:
    explicit CRunPromptDlg(QWidget* parent = nullptr);
};

class CTriggerWaitDlg : public CSeriesWaitDlg {
public:
    explicit CTriggerWaitDlg(QWidget* parent = nullptr);
    // One handshake; when answered, the code word and, for 101, the count word 0.
    void SendCommand(unsigned code);
    void SendWord(int32_t word);

    CSerialLink m_link;
    int32_t m_nModel;
    int32_t m_bLinked = 0;

protected:
    void OnTick(uint32_t now) override;
    void OnOK() override; // "&Resume": the abort byte ends the instrument's wait
};

class CStepPromptDlg : public CRunPromptBase {
public:
    explicit CStepPromptDlg(QWidget* parent = nullptr);
    int32_t m_nSteps = 0;
    float m_fT1 = 0, m_fT2 = 0, m_fT3 = 0;
    const CStepCountdown& Clock() const { return m_clock; }

protected:
    void OnStart(uint32_t now) override;
    void OnTick(uint32_t now) override;

private:
    void ShowRemainingTime();
    CStepCountdown m_clock;
};

// Control ids of the prompts.
enum : int {
    IDC_PROMPT_RUN_NEXT = 302,
    IDC_PROMPT_RUN_TOTAL = 303,
    IDC_PROMPT_BASE_FILE = 304,
    IDC_PROMPT_INTERVAL = 305, // the elapsed time in the run prompt and the trigger wait
    IDC_PROMPT_REMAINING_RUN = 306,
    IDC_PROMPT_PAUSE = 307,
    IDC_PROMPT_TIME = 349,      // steps done in the step prompt
    IDC_PROMPT_REMAINING = 350, // remaining steps in the step prompt
    IDC_PROMPT_STEP_TIME = 353,
};
