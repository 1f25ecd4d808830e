#pragma once
// The counters of the run-time prompts, driven by the millisecond tick counter: a countdown
// that can pause (delay, stir, pause between repetitive runs), a count-up (the wait for the
// user or the trigger before a run), and the step countdown of the Step Functions output.
// Each tick reads only the tick counter, so late or coalesced timer ticks lose no time.
#include <cstdint>

class CPromptCountdown {
public:
    void Start(int32_t remaining, uint32_t now);
    // True when the countdown has reached zero (the prompt closes with OK).
    bool Tick(uint32_t now);
    // Pause/Resume: resuming restarts the clock, so the paused time is not counted.
    void TogglePause(uint32_t now);
    int32_t Remaining() const { return m_nRemaining; }
    bool Paused() const { return m_bPaused; }

private:
    int32_t m_nRemaining = 0;
    bool m_bPaused = false;
    uint32_t m_nCounted = 0; // whole seconds already counted since the start
    uint32_t m_dwStart = 0;
    uint32_t m_dwLatest = 0;
};

class CPromptCountUp {
public:
    void Start(uint32_t now);
    // True when the whole seconds shown have grown.
    bool Tick(uint32_t now);
    uint32_t Shown() const { return m_nShown; }

private:
    uint32_t m_nShown = 0;
    uint32_t m_dwStart = 0;
    uint32_t m_dwLatest = 0;
};

// N steps after an initial step of T1 seconds, alternating T2 and T3.
class CStepCountdown {
public:
    void Start(int32_t steps, float t1, float t2, float t3, uint32_t now);
    // True when no step remains (the prompt closes with OK).
    bool Tick(uint32_t now);
    double TotalTime() const { return m_dTotal; }
    // Total time less the elapsed time, shown with one decimal.
    double RemainingTime() const;
    int32_t StepsDone() const { return m_nSteps - m_nRemainingSteps; }
    int32_t RemainingSteps() const { return m_nRemainingSteps; }
    // The remaining-step count changed at the last tick (the step fields are redrawn).
    bool StepsChanged() const { return m_bStepsChanged; }

private:
    int32_t m_nSteps = 0;
    float m_fT1 = 0, m_fT2 = 0, m_fT3 = 0;
    double m_dTotal = 0;
    uint32_t m_dwStart = 0;
    uint32_t m_dwLatest = 0;
    uint32_t m_dwElapsed = 0;
    int32_t m_nRemainingSteps = 0;
    bool m_bStepsChanged = false;
};
