#pragma once
// Plays the windows for series tests: the view that carries out a pending run (as its paint
// does), and the series' dialogs and prompts, which record what they were asked to show and
// answer from a script.
//   SeriesWindows windows;
//   windows.repetitive.m_nRepRuns = 3; ...          // what the dialog is closed with
//   doc.OnRepetitiveRuns();
//   EXPECT_EQ(windows.Shown(), (std::vector<std::string>{"run 2/3", "run 3/3"}));
#include "document/FrameServices.h"
#include "document/SeriesServices.h"
#include "platform/RecordingSurface.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CRoDoc;

namespace vnk::test {

class SeriesWindows : public CFrameServices, public CSeriesServices {
public:
    SeriesWindows();
    ~SeriesWindows() override;
    SeriesWindows(const SeriesWindows&) = delete;
    SeriesWindows& operator=(const SeriesWindows&) = delete;

    // The dialogs close with OK and these values (with the run flag set).
    SRepetitiveRunsValues repetitive;
    SMultiplexerValues multiplexer;
    // Answers of the next prompts (default IDOK).
    std::deque<int> answers;
    // Each prompt shown: "<kind> <next>/<total>" with kind interval, run or trigger
    // ("interval 2/3 5s" for the interval prompt).
    const std::vector<std::string>& Shown() const { return m_shown; }
    int Runs() const { return m_runs; }

    void UpdateAllViews(CRoDoc& doc) override;
    int RunRepetitiveRunsDialog(SRepetitiveRunsValues& values) override;
    int RunMultiplexerDialog(SMultiplexerValues& values) override;
    int ShowIntervalPrompt(const SSeriesPrompt& prompt) override;
    int ShowRunPrompt(const SSeriesPrompt& prompt) override;
    int ShowTriggerWait(const SSeriesPrompt& prompt) override;

private:
    int Answer(const std::string& kind, const SSeriesPrompt& prompt);

    vnk::RecordingSurface m_surface;
    std::vector<std::string> m_shown;
    int m_runs = 0;
    CFrameServices* m_oldFrame;
    CSeriesServices* m_oldSeries;
};

} // namespace vnk::test
