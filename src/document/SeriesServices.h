#pragma once
// What repetitive and multiplexer runs ask of the window shell: their two dialogs and the
// prompts between runs. The GUI installs an implementation; without one (headless tests,
// tools) the dialogs answer Cancel and the prompts go on at once.
#include <cstdint>
#include <string>

class CRoDoc;

// The values of dialog 172 "Repetitive Runs", in the dialog's order.
struct SRepetitiveRunsValues {
    int32_t m_nRepRuns = 1;
    int32_t m_nRepInterval = 0;
    int32_t m_nRepPromptMode = 0; // 0 None, 1 Manual, 2 External Trigger
    int32_t m_bRepAverage = 0;
    int32_t m_bRepReport = 0;
    int32_t m_nRepPeakShape = 0;
    int32_t m_nRepDataType = 0;
    std::string m_strBaseFileName;
    std::string m_strDataFolder;
    int32_t m_bRunNow = 0; // closed with "Repetitive Run"
};

// The values of dialog 514 "Multiplexer".
struct SMultiplexerValues {
    int32_t m_anChannels[64] = {};
    int32_t m_nPromptMode = 0;
    std::string m_strBaseFileName;
    std::string m_strDataFolder;
    int32_t m_nModel = 0;      // input only
    int32_t m_nMuxChannel = 1; // immediate channel, 1..64
    int32_t m_nCounterRef = 0; // counter/reference wiring: 0 individual, 1 common (command 108)
    int32_t m_bRun = 0;        // closed with "Run Multiplexer"
};

// What the prompts between runs show.
struct SSeriesPrompt {
    int32_t nextRun = 0;
    int32_t totalRuns = 0;
    std::string baseFile;
    int32_t interval = 0; // repetitive run prompt: seconds to wait
    int32_t model = 0;    // trigger wait
};

class CSeriesServices {
public:
    virtual ~CSeriesServices() = default;
    // Modal dialogs: IDOK (1) or IDCANCEL (2); the values are stored back only on OK.
    virtual int RunRepetitiveRunsDialog(SRepetitiveRunsValues& /*values*/) { return 2; }
    virtual int RunMultiplexerDialog(SMultiplexerValues& /*values*/) { return 2; }
    // The prompts: IDOK goes on, IDCANCEL ends the series.
    // The wait of the interval between runs ("Repetitive Run Prompt").
    virtual int ShowIntervalPrompt(const SSeriesPrompt& /*prompt*/) { return 1; }
    // The wait for the user ("Run Prompt").
    virtual int ShowRunPrompt(const SSeriesPrompt& /*prompt*/) { return 1; }
    // The wait for the external trigger; the prompt sends the wait command itself.
    virtual int ShowTriggerWait(const SSeriesPrompt& /*prompt*/) { return 1; }

    static CSeriesServices& Get();
    static CSeriesServices* Install(CSeriesServices* services); // returns the previous one
};
