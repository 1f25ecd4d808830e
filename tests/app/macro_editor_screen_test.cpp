// The Macro Command dialog on the X server's screen, reached through Control > Macro
// Command...: the macro last confirmed with OK is the one the editor shows when the dialog
// opens again, also from a document window opened later.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

class MacroEditorOnScreen : public vnk::test::ScreenTest {};

// Opens the macro dialog, reads its editor, puts `text` into it (unless null) and closes it
// with OK; what the editor showed when it opened.
std::string OpenMacroDialog(GuiSession& s, const char* text)
{
    std::string shown = "(no dialog)";
    ModalScript script;
    script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        auto* editor = Control<QPlainTextEdit>(w, 308);
        if (!editor) return static_cast<QDialog&>(w).reject();
        shown = editor->toPlainText().toStdString();
        if (text) editor->setPlainText(QString::fromLatin1(text));
        vnk::test::Click(w, 1);
    });
    if (!s.ChooseMenu("Control", "Macro Command...")) return "(menu item missing or greyed)";
    EXPECT_TRUE(script.Done()) << script.Report();
    return shown;
}

TEST_F(MacroEditorOnScreen, OpensWithTheMacroLastConfirmed)
{
    const char* const macro = "# kept\nei: 0.1\n";
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    const std::string first = OpenMacroDialog(s, macro);
    EXPECT_EQ(first.rfind("# Welcome to Macro Command!", 0), 0u) << first;
    EXPECT_EQ(OpenMacroDialog(s, nullptr), macro);
    // A new document window reads the settings file: it holds the macro too.
    ASSERT_TRUE(s.ChooseMenu("File", "New"));
    EXPECT_EQ(OpenMacroDialog(s, nullptr), macro);
}

} // namespace
