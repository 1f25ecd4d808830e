/*
 * Stands in for the frame and the series dialogs while an instance lives: the constructor installs
 * it for both services and the destructor puts the previous ones back. Dialogs return preset
 * values, prompts go through one scripted answer queue, and a view update runs the pending
 * experiment at once.
 */
#include "SeriesHarness.h"

#include "document/CRoDoc.h"
#include "platform/Prompt.h"

namespace vnk::test {

SeriesWindows::SeriesWindows()
    : m_surface(640, 480), m_oldFrame(CFrameServices::Install(this)),
      m_oldSeries(CSeriesServices::Install(this))
{
    // Dialogs copy the whole struct, so a test that assigns a fresh one must set this flag again.
    repetitive.m_bRunNow = 1;
    multiplexer.m_bRun = 1;
}

SeriesWindows::~SeriesWindows()
{
    // Nested instances must end in reverse order, or a stale pointer is reinstalled.
    CFrameServices::Install(m_oldFrame);
    CSeriesServices::Install(m_oldSeries);
}

void SeriesWindows::UpdateAllViews(CRoDoc& doc)
{
    if (!doc.m_bRunning || doc.m_bRunStarted) return;
    // Set before the run so that a nested update during it returns above.
    doc.m_bRunStarted = 1;
    ++m_runs;
    doc.DoRunExperiment(&m_surface);
}

int SeriesWindows::RunRepetitiveRunsDialog(SRepetitiveRunsValues& values)
{
    values = repetitive;
    return IDOK;
}

int SeriesWindows::RunMultiplexerDialog(SMultiplexerValues& values)
{
    values = multiplexer;
    return IDOK;
}

int SeriesWindows::Answer(const std::string& kind, const SSeriesPrompt& prompt)
{
    std::string text =
        kind + " " + std::to_string(prompt.nextRun) + "/" + std::to_string(prompt.totalRuns);
    if (kind == "interval") text += " " + std::to_string(prompt.interval) + "s";
    m_shown.push_back(text);
    // With one scripted answer, the second prompt gets IDOK.
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int SeriesWindows::ShowIntervalPrompt(const SSeriesPrompt& prompt)
{
    return Answer("interval", prompt);
}
int SeriesWindows::ShowRunPrompt(const SSeriesPrompt& prompt) { return Answer("run", prompt); }
int SeriesWindows::ShowTriggerWait(const SSeriesPrompt& prompt)
{
    return Answer("trigger", prompt);
}

} // namespace vnk::test
