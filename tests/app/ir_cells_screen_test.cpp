// Control > iR Compensation... on the screen against healthy emulated cells without their own
// time constant: a plain resistor and the redox couple with no uncompensated resistance set.
// The step test measures the resistance and reaches the level asked, with no box. On a
// Randles cell the level search runs on the current range of the technique's parameters: a
// range the test step overloads is named, never passed off as a level of 0, and a range that
// holds the step reaches the level the cell allows. An SECM document, whose parameters take a
// range the compensation has no feedback resistance for, is told where the range is chosen,
// and tests once it is chosen there.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Text;

class IrCellsOnScreen : public vnk::test::ScreenTest {};

TEST_F(IrCellsOnScreen, StepTestOnCellsWithoutATimeConstantReachesTheLevelAsked)
{
    struct Case {
        std::vector<std::string> cell;
        double ohms, tolerance; // the resistance the test should measure
    };
    // The redox couple has only its leads and solution (10 ohm) in series.
    const Case cases[] = {{{"--resistor", "1000"}, 1000, 50}, {{"--redox"}, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell[0]);
        std::vector<std::string> args = c.cell;
        args.insert(args.end(), {"--speed", "20"});
        GuiSession s(args);
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));
        CRoDoc& doc = s.Doc();
        doc.m_nTechnique = 0;
        doc.m_nSensitivityIndex = 2; // 1e-3 A/V
        doc.m_bIrCompAuto = 1;
        doc.m_bIrTestDone = 0;
        std::string r, level;
        ModalScript script;
        script.Expect("iR", ModalScript::TitleIs("iR Compensation"), [&](QWidget& w) {
            vnk::test::Control<QLineEdit>(w, 369)->setText("100"); // Comp Level (%)
            vnk::test::Click(w, 367);                              // Test
            r = Text(w, 370);
            level = Text(w, 353);
            vnk::test::Click(w, 2);
        });
        ASSERT_TRUE(s.ChooseMenu("Control", "iR Compensation..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
        EXPECT_NEAR(std::atof(r.c_str()), c.ohms, c.tolerance) << r;
        EXPECT_GE(std::atof(level.c_str()), 90) << level;
    }
}

// Control > iR Compensation..., Comp Level 100 and Test; the dialog's four results, then
// Cancel.
struct IrShown {
    std::string r, rc, level, uncompR;
};
IrShown TestIrCompensation(GuiSession& s)
{
    IrShown shown;
    ModalScript script;
    script.Expect("iR", ModalScript::TitleIs("iR Compensation"), [&](QWidget& w) {
        vnk::test::Control<QLineEdit>(w, 369)->setText("100"); // Comp Level (%)
        vnk::test::Click(w, 367);                              // Test
        shown = {Text(w, 370), Text(w, 371), Text(w, 353), Text(w, 354)};
        vnk::test::Click(w, 2);
    });
    EXPECT_TRUE(s.ChooseMenu("Control", "iR Compensation..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    return shown;
}

TEST_F(IrCellsOnScreen, RandlesCellLevelSearchNeedsARangeThatHoldsTheStep)
{
    // Rs 100 ohm, Cdl 1 uF: the 50 mV step draws 0.5 mA and decays in 100 us.
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    struct Case {
        int sensitivityIndex;
        const char* range;
    };
    // CV's own 1e-6 A/V holds 10 uA; 1e-3 A/V, set in Setup > Parameters..., 10 mA.
    ASSERT_EQ(s.ChooseCv({}), "");
    for (const Case c : {Case{5, "1e-6"}, Case{2, "1e-3"}}) {
        SCOPED_TRACE(c.range);
        {
            ModalScript parameters;
            parameters.Expect(
                "CV", ModalScript::TitleIs("Cyclic Voltammetry Parameters"), [&](QWidget& w) {
                    vnk::test::Control<QComboBox>(w, 321)->setCurrentIndex(c.sensitivityIndex);
                    vnk::test::Click(w, 1);
                });
            ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
            ASSERT_TRUE(parameters.Done()) << parameters.Report();
        }
        s.Boxes().Clear();
        const IrShown shown = TestIrCompensation(s);
        if (c.sensitivityIndex == 5) {
            ASSERT_EQ(s.Boxes().Texts().size(), 1u);
            const std::string box = s.Boxes().Texts()[0];
            EXPECT_NE(box.find("overloads the current range of the present parameters (1e-6 A/V)"),
                      std::string::npos)
                << box;
            // A failed test gives no numbers: the fields stay as the dialog opened with them.
            for (const std::string* f : {&shown.r, &shown.rc, &shown.level, &shown.uncompR})
                EXPECT_EQ(*f, "") << "a number from a test that failed";
        } else {
            // The step response measures the cell on a range of the test's own choosing.
            EXPECT_NEAR(std::atof(shown.r.c_str()), 100, 5) << shown.r;
            EXPECT_NEAR(std::atof(shown.rc.c_str()), 100, 10) << shown.rc;
            EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
            // Past 90 % the double layer makes the compensated response ring.
            EXPECT_GE(std::atof(shown.level.c_str()), 90) << shown.level;
            EXPECT_LE(std::atof(shown.level.c_str()), 100) << shown.level;
        }
    }
}

// The couple at 1e-5 A/V: the 50 mV step overloads the range at Test E 0 V and 0.3 V.
// Each try in the dialog says so, says that it gave no result, and leaves the four results as
// they were before it: empty in a dialog that has shown none.
TEST_F(IrCellsOnScreen, AFailedTestShowsNoResultsAndSaysSo)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.ChooseCv({}), "");
    for (const char* testE : {"0", "0.3"}) {
        SCOPED_TRACE(testE);
        s.Boxes().Clear();
        std::vector<IrShown> tries;
        ModalScript script;
        script.Expect("iR", ModalScript::TitleIs("iR Compensation"), [&](QWidget& w) {
            vnk::test::Control<QLineEdit>(w, 154)->setText("0.05"); // Step Amplitude
            vnk::test::Control<QLineEdit>(w, 368)->setText(testE);  // Test E
            for (int k = 0; k < 2; ++k) {
                vnk::test::Click(w, 367); // Test
                tries.push_back({Text(w, 370), Text(w, 371), Text(w, 353), Text(w, 354)});
            }
            vnk::test::Click(w, 2);
        });
        ASSERT_TRUE(s.ChooseMenu("Control", "iR Compensation..."));
        ASSERT_TRUE(script.Done()) << script.Report();
        ASSERT_EQ(s.Boxes().Texts().size(), 2u);
        for (const std::string& box : s.Boxes().Texts()) {
            EXPECT_NE(box.find("overloads the current range of the present parameters (1e-5 A/V)"),
                      std::string::npos)
                << box;
            EXPECT_NE(box.find("No result was taken from this test: the results show what they "
                               "showed before it."),
                      std::string::npos)
                << box;
        }
        for (const IrShown& shown : tries)
            for (const std::string* f : {&shown.r, &shown.rc, &shown.level, &shown.uncompR})
                EXPECT_EQ(*f, "") << "a number from a test that failed";
    }
}

TEST_F(IrCellsOnScreen, SecmDocumentIsToldWhereItsRangeIsChosen)
{
    // Rs 10 kohm, Cdl 10 nF: the 50 mV step draws 5 uA and decays in 100 us.
    GuiSession s({"--randles", "1e4,1e5,1e-8", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_TRUE(s.ChooseTechnique("SECM"));
    ASSERT_EQ(s.Doc().RunCurrentRange(), 9); // SECM's own 1e-9 A/V
    s.Boxes().Clear();
    IrShown shown = TestIrCompensation(s);
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_EQ(s.Boxes().Texts()[0],
              "The iR compensation test needs a current range of 1e-8 A/V or less sensitive; the "
              "present parameters take 1e-9 A/V. Choose a less sensitive Sensitivity in the "
              "technique's parameters (Setup > Parameters...).");
    EXPECT_EQ(shown.r, "");
    {
        ModalScript parameters;
        parameters.Expect(
            "SECM",
            [](QWidget& w) {
                return w.windowTitle().contains("Scanning Electrochemical Microscope") &&
                       vnk::test::Control<QComboBox>(w, 321) != nullptr;
            },
            [](QWidget& w) {
                vnk::test::Control<QComboBox>(w, 321)->setCurrentIndex(4); // 1e-5 A/V
                vnk::test::Click(w, 1);
            });
        ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
        ASSERT_TRUE(parameters.Done()) << parameters.Report();
    }
    ASSERT_EQ(s.Doc().RunCurrentRange(), 5);
    s.Boxes().Clear();
    shown = TestIrCompensation(s);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_NEAR(std::atof(shown.r.c_str()), 1e4, 500) << shown.r;
    EXPECT_NEAR(std::atof(shown.rc.c_str()), 100, 10) << shown.rc;
    EXPECT_GE(std::atof(shown.level.c_str()), 90) << shown.level;
    EXPECT_LE(std::atof(shown.level.c_str()), 100) << shown.level;
}

} // namespace
