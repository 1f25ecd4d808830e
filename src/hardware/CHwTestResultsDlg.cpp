/*
 * Turns the self test's results into report lines, joins them into one text and shows that in a
 * modal box after beeping.
 */
#include "hardware/CHwTestResultsDlg.h"

#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogBuilder.h"
#include "run/CHardwareTestDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

struct SResultsText {
    std::string text;
};
using R = vnk::ui::Control<SResultsText>;

const vnk::ui::DialogTable<SResultsText> kResultsDlg235{235,
                                                        "Hardware Test Results",
                                                        {
                                                            R::Lines(349, "", &SResultsText::text),
                                                        }};

} // namespace

void ShowHwTestResults(const SHwTestResults& results)
{
    const SHwTestReport report = BuildHwTestReport(results);
    SResultsText model;
    // Each line, the last included, ends in a line break.
    for (const std::string& line : report.lines) model.text += line + "\r\n";
    vnk::ui::CTableDialog dlg(kResultsDlg235, model);
    dlg.InitDialog();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(dlg.Item(349))) edit->setReadOnly(true);
    // There is nothing to cancel: the text is a local copy, dropped on closing.
    if (auto* cancel = dlg.findChild<QPushButton*>(vnk::ui::ControlName(vnk::ui::IDC_CANCEL)))
        cancel->hide();
    vnk::Prompt::Beep();
    if (report.beeps > 1) {
        // The pause keeps the two beeps apart. A count above two still sounds only two.
        vnk::Sleep(200);
        vnk::Prompt::Beep();
    }
    dlg.DoModal();
}

void InstallHwTestResultsWindow() { CHardwareTestDlg::SetResultsWindow(ShowHwTestResults); }
