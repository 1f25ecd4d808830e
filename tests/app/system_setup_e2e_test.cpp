// Setup > System... against two emulated instruments: "&Set Com Port" with the detection off
// switches to the instrument on a second pseudo-terminal, and the opener confirms the change;
// a changed data length asks for a restart; Cancel keeps the old port.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentProcess.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::InstrumentProcess;
using vnk::test::MenuAction;
using vnk::test::ModalScript;

std::string OpenSystemSetup(GuiSession& s, const std::function<void(QWidget&)>& act)
{
    ModalScript script;
    script.Expect("setup", ModalScript::TitleIs("System Setup"), act);
    QAction* a = MenuAction(s.Frame(), "&Setup", "&System...");
    if (!a || !a->isEnabled()) return "no enabled System...";
    a->trigger();
    return script.Done() ? std::string() : script.Report();
}

} // namespace

TEST(SystemSetup, SetComPortSwitchesToTheSecondInstrument)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    InstrumentProcess second({"--speed", "20"}, 4, false);
    ASSERT_TRUE(second.Started()) << second.Error();
    ASSERT_EQ(g_nComPort, 3);

    // Cancel after choosing another port keeps COM3.
    EXPECT_EQ(OpenSystemSetup(s,
                              [&](QWidget& w) {
                                  EXPECT_FALSE(Control<QRadioButton>(w, 1225)->isEnabled());
                                  Click(w, 1724); // detection off: the port buttons open
                                  EXPECT_TRUE(Control<QRadioButton>(w, 1225)->isEnabled());
                                  Click(w, 1225);
                                  Click(w, 2);
                              }),
              "");
    EXPECT_EQ(g_nComPort, 3);

    s.Boxes().Clear();
    EXPECT_EQ(OpenSystemSetup(s,
                              [&](QWidget& w) {
                                  if (Control<QCheckBox>(w, 1724)->isChecked()) Click(w, 1724);
                                  Click(w, 1225); // "Com 4"
                                  Click(w,
                                        1598); // "&Set Com Port": opened at once, the dialog closes
                              }),
              "");
    EXPECT_EQ(g_nComPort, 4);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Serial port change successful."});
    // The next command goes to the second instrument.
    {
        ModalScript ocp;
        ocp.Expect("ocp", ModalScript::TitleIs("Open Circuit Potential Measurement"),
                   [](QWidget& w) { Click(w, 1); });
        QAction* a = MenuAction(s.Frame(), "&Control", "&Open Circuit Potential");
        ASSERT_TRUE(a);
        a->trigger();
        EXPECT_TRUE(ocp.Done()) << ocp.Report();
    }
    EXPECT_TRUE(second.WaitFor(
        [](const vnk::test::TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == 63; },
        30000))
        << "no accessory query reached the second instrument within 30 s";

    // A changed data length asks for a restart.
    s.Boxes().Clear();
    EXPECT_EQ(OpenSystemSetup(s,
                              [&](QWidget& w) {
                                  auto* list = Control<QComboBox>(w, 1248);
                                  ASSERT_TRUE(list);
                                  list->setCurrentIndex(5);
                                  Click(w, 1);
                              }),
              "");
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{
                  "System data length has been changed, Please quit and restart the program."});
    EXPECT_EQ(g_nDataLengthSetting, 5);
    g_nDataLengthSetting = 0;
}
