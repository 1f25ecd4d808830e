/*
 * Implements the CSeriesServices interface with modal dialogs. InstallSeriesDialogs registers one
 * object that serves the settings dialogs and the prompts. Each method builds its dialog, fills it
 * from the caller's data and returns the DoModal result unchanged.
 */
#include "document/ui/SeriesDialogs.h"

#include "document/ui/CMultiplexerDlg514.h"
#include "document/ui/CRepetitiveRunsDlg.h"
#include "link/InstrumentCommand.h"
#include "link/ui/RunPrompts.h"

#include <QApplication>

namespace {

// Edits a copy held by the dialog, so the caller's values change only when it closes with OK.
template <class Dialog, class Values> int RunValuesDialog(Values& values)
{
    Dialog dlg(QApplication::activeWindow());
    dlg.m_values = values;
    const int result = dlg.DoModal();
    if (result == vnk::ui::IDC_OK) values = dlg.m_values;
    return result;
}

template <class Dialog> void FillSeriesFields(Dialog& dlg, const SSeriesPrompt& prompt)
{
    dlg.m_nNextRun = prompt.nextRun;
    dlg.m_nTotalRuns = prompt.totalRuns;
    dlg.m_strBaseFile = prompt.baseFile;
}

} // namespace

int CSeriesDialogs::RunRepetitiveRunsDialog(SRepetitiveRunsValues& values)
{
    return RunValuesDialog<CRepetitiveRunsDlg>(values);
}

int CSeriesDialogs::RunMultiplexerDialog(SMultiplexerValues& values)
{
    return RunValuesDialog<CMultiplexerDlg514>(values);
}

int CSeriesDialogs::ShowIntervalPrompt(const SSeriesPrompt& prompt)
{
    CRepetitiveRunPromptDlg dlg(QApplication::activeWindow());
    FillSeriesFields(dlg, prompt);
    dlg.m_nInterval = prompt.interval;
    // The countdown starts at the full interval.
    dlg.m_nRemaining = prompt.interval;
    return dlg.DoModal();
}

int CSeriesDialogs::ShowRunPrompt(const SSeriesPrompt& prompt)
{
    CRunPromptDlg dlg(QApplication::activeWindow());
    FillSeriesFields(dlg, prompt);
    return dlg.DoModal();
}

int CSeriesDialogs::ShowTriggerWait(const SSeriesPrompt& prompt)
{
    CTriggerWaitDlg dlg(QApplication::activeWindow());
    FillSeriesFields(dlg, prompt);
    dlg.m_nModel = prompt.model;
    // The command has to go out before DoModal, which returns only once the dialog has closed.
    dlg.SendCommand(kCmdWaitTrigger);
    return dlg.DoModal();
}

void InstallSeriesDialogs()
{
    // Static storage keeps the installed pointer valid after this function returns.
    static CSeriesDialogs dialogs;
    CSeriesServices::Install(&dialogs);
}
