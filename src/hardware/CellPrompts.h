#pragma once
// The countdown prompts of the cell panel: the cell held on at a potential, and the
// collection of mercury drops, one knock per drop interval.
#include "link/ui/RunPrompts.h"

class CCellOnPromptDlg : public CTimedPromptDlg {
public:
    explicit CCellOnPromptDlg(QWidget* parent = nullptr);
};

class CDropCollectionDlg : public CRunPromptBase {
public:
    explicit CDropCollectionDlg(QWidget* parent = nullptr);
    int32_t m_nTotal = 0;     // 349: drops to be collected
    int32_t m_nRemaining = 0; // 350: drops remaining
    int32_t m_nModel;         // for the knocks
    float m_fInterval = 1;    // s between drops
    bool Paused() const { return m_bPaused; }

    static constexpr int kTimerMs = 100;

protected:
    void OnStart(uint32_t now) override;
    void OnTick(uint32_t now) override;
    void OnButton(int id) override;

private:
    bool m_bPaused = false;
    bool m_bKnocking = false; // a knock's handshake pumps messages: no second knock inside it
    uint32_t m_nIntervalsSeen = 0;
    uint32_t m_dwStart = 0;
};
