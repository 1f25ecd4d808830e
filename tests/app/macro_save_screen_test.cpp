// A macro saved over an older one on a full disk, the way a person meets it on the X server's
// screen: Control > Macro Command..., a long macro typed into the editor, Save into the
// toolkit's own file dialog, whose question about replacing the file is answered Yes. The message
// names the reason, the older macro stays byte for byte and nothing is left beside it.
#include "FullDiskScreenTest.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CommandIds.h"
#include "document/MacroServices.h"
#include "macro/ui/MacroDialogs.h"
#include "platform/LittleEndian.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::PrivateDisk;
using vnk::test::Settle;
using vnk::test::TempFolder;

bool IsMessageBox(QWidget& w) { return qobject_cast<QMessageBox*>(&w) != nullptr; }

class MacroSaveOnScreen : public vnk::test::FullDiskScreenTest {};

TEST_F(MacroSaveOnScreen, SaveOverAnOlderMacroOnAFullDiskKeepsItAndSaysWhy)
{
    GuiSession& s = *m_session;
    CMacroServices* const oldServices = CMacroServices::Install(nullptr);
    InstallMacroDialogs();
    const std::string path = disk->File("old.mcr");
    const std::vector<uint8_t> old{5, 0, 0, 0, 'r', 'u', 'n', '\r', '\n'};
    ASSERT_TRUE(vnk::WriteFileBytes(path, old));
    disk->Fill();
    const std::vector<std::string> names = disk->Names();
    // Longer than a page of the disk.
    QString text;
    for (int k = 0; k < 600; ++k) text += "delay: 1\n";

    s.Boxes().Clear();
    ModalScript script;
    script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        auto* editor = Control<QPlainTextEdit>(w, 308);
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(text);
        // Posted: the file dialog comes up as the script's next modal window.
        QMetaObject::invokeMethod(Control<QPushButton>(w, 310), "click", Qt::QueuedConnection);
    });
    script.Expect("save", IsFileDialog, [&path](QWidget& w) {
        // Accepted posted: the toolkit's question about replacing the file comes up as the
        // script's next modal window.
        if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(QString::fromStdString(path));
        QMetaObject::invokeMethod(&w, "accept", Qt::QueuedConnection);
    });
    script.Expect("replace", IsMessageBox, [](QWidget& w) {
        static_cast<QMessageBox&>(w).button(QMessageBox::Yes)->click();
    });
    script.Expect("macro command, after", ModalScript::TitleIs("Macro Command"),
                  [](QWidget& w) { static_cast<QDialog&>(w).reject(); });
    ASSERT_TRUE(s.ChooseMenu("Control", "Macro Command..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    Settle(300);

    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"Can not open file for write.\nThe disk is full."}));
    std::vector<uint8_t> now;
    EXPECT_TRUE(vnk::ReadFileBytes(path, now));
    EXPECT_EQ(now, old);
    EXPECT_EQ(disk->Names(), names);
    CMacroServices::Install(oldServices);
}

} // namespace
