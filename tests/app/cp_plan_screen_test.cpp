// Chronopotentiometry chosen through Setup > Technique... on the X server's screen and run on
// vnk-instrument's couple: OK of its dialog says what the run will do in place of what was
// typed. The instrument holds at High E before each cathodic segment, so one anodic segment
// has no High E hold: the hold time becomes 0, and the interval typed is kept. With a cathodic
// segment after it the 70 s hold takes place, 70,000 readings at 1 ms that its word cannot
// hold: the interval becomes 2 ms, and the run stores its points 2 ms apart.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;

class ChronopotentiometryPlan : public vnk::test::ScreenTest {};

TEST_F(ChronopotentiometryPlan, OkSaysTheHoldAndIntervalTheRunWillUse)
{
    const std::string said = "The run will use these values in place of those entered:\n\n";
    struct Case {
        const char* name;
        const char* segments;
        std::string box;
        float interval, highHold;
    };
    const Case cases[] = {
        {"one anodic segment", "1", said + "High E Hold Time (sec): 0 (entered 70)", 0.001f, 0},
        {"anodic then cathodic", "2", said + "Data Storage Intvl (sec): 0.002 (entered 0.001)",
         0.002f, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiSession s({"--redox", "--speed", "40"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));
        ASSERT_EQ(s.ChooseTechniqueWith("CP - ",
                                        [&](QWidget& w) {
                                            vnk::test::Type(w, 128, c.segments);
                                            vnk::test::Type(w, 449, "1e-5");
                                            vnk::test::Type(w, 450, "1e-5");
                                            vnk::test::Type(w, 138, "0.001");
                                            vnk::test::Type(w, 524, "0.2");
                                            vnk::test::Type(w, 525, "0.2");
                                            vnk::test::Type(w, 1550, "70");
                                            vnk::test::Type(w, 1551, "0");
                                            auto* polarity = vnk::test::Control<QComboBox>(w, 377);
                                            ASSERT_NE(polarity, nullptr);
                                            polarity->setCurrentIndex(1); // Anodic
                                        }),
                  "");
        CRoDoc& d = s.Doc();
        ASSERT_EQ(d.m_nTechnique, TECH_CP);
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{c.box});
        EXPECT_FLOAT_EQ(d.m_afStepTime[2], c.highHold);
        s.Boxes().Clear();
        ASSERT_TRUE(s.RunExperiment({}, 120000));
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
        ASSERT_GT(d.m_nDataPoints, 10);
        EXPECT_NEAR(d.m_pfDataX[1] - d.m_pfDataX[0], c.interval, c.interval * 1e-3);
    }
}

} // namespace
