#include "macro/ui/MacroDialogs.h"

#include "document/MacroServices.h"
#include "link/ui/RunPrompts.h"
#include "macro/ui/CMacroDlg.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class CMacroDialogs : public CMacroServices {
public:
    int RunMacroDialog(SMacroDialogValues& values) override
    {
        CMacroDlg dlg(QApplication::activeWindow());
        dlg.m_macro.m_strMacro = values.m_strMacro;
        dlg.m_macro.m_strFolder = values.m_strFolder;
        const int result = dlg.DoModal();
        if (result != vnk::ui::IDC_OK) return result;
        values.m_strMacro = dlg.m_macro.m_strMacro;
        values.m_strFolder = dlg.m_macro.m_strFolder;
        values.m_bRun = dlg.m_macro.m_bRun;
        return result;
    }

    void ShowPrompt(EPrompt kind, int seconds) override
    {
        QWidget* parent = QApplication::activeWindow();
        switch (kind) {
        case EPrompt::Delay: Show(CDelayPromptDlg(parent), seconds); break;
        case EPrompt::Purge: Show(CPurgePromptDlg(parent), seconds); break;
        case EPrompt::Stir: Show(CStirPromptDlg(parent), seconds); break;
        }
    }

    void RequestExit() override
    {
        // The program ends here and now, with status 0: no question about unsaved data, no
        // file saved, so a macro that ends unattended never waits for a click.
        std::fflush(nullptr);
        std::exit(0);
    }

private:
    static void Show(CTimedPromptDlg&& dlg, int seconds)
    {
        dlg.m_nTime = seconds;
        dlg.m_nRemaining = seconds;
        dlg.DoModal();
    }
};

} // namespace

void InstallMacroDialogs()
{
    static CMacroDialogs dialogs;
    CMacroServices::Install(&dialogs);
}
