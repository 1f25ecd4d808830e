// Control > iR Compensation... on the screen against healthy emulated cells without their own
// time constant: a plain resistor and the redox couple with no uncompensated resistance set.
// The step test measures the resistance and reaches the level asked, with no box.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"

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

} // namespace
