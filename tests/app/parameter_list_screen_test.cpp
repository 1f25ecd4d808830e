// The parameter list beside the plot after runs against vnk-instrument, their parameters set
// in the technique dialogs through the menus on the X server's screen: the interrogation
// probe's waveform and segments, and the cycle counts of the low-frequency impedance bands.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::DrawnTexts;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Type;

using Texts = std::vector<std::string>;

Texts::const_iterator FindText(const Texts& t, const std::string& text, Texts::const_iterator from)
{
    return std::find(from, t.end(), text);
}

// Surface interrogation with the substrate swept and the probe stepped three times: the
// probe's block is the step block, straight after the substrate's lines, and counts the
// probe's three segments, not the substrate's two.
TEST(ParameterListOnScreen, InterrogationProbeStepsWithItsOwnSegments)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_TRUE(s.ChooseTechnique("SISECM - "));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_SISECM);
    ModalScript script;
    script.Expect("interrogation parameters",
                  ModalScript::TitleIs("Surface Interrogation SECM Parameters"), [](QWidget& w) {
                      Type(w, 134, "0"); // substrate: 0 -> 0.1 V and back at 0.1 V/s
                      Type(w, 135, "0.1");
                      Type(w, 137, "0.1");
                      Type(w, 128, "2");
                      Type(w, 139, "0");
                      Type(w, 1073, "0"); // probe: steps 0 / 0.1 V of 0.05 s
                      Type(w, 1074, "0.1");
                      Type(w, 540, "0.05");
                      Type(w, 1212, "0.002");
                      Type(w, 129, "3");
                      Type(w, 143, "0");
                      Control<QRadioButton>(w, 201)->click(); // substrate: Sweep
                      Control<QRadioButton>(w, 204)->click(); // probe: Step
                      // 1e-3 A/V on both: the probe's first readings after a step sum the
                      // layer's titration through the interval.
                      Control<QComboBox>(w, 321)->setCurrentIndex(2);
                      Control<QComboBox>(w, 510)->setCurrentIndex(2);
                      Click(w, 1);
                  });
    ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    ASSERT_TRUE(s.RunExperiment({}, 60000));
    QTest::qWait(300);
    ASSERT_GT(d.m_nDataPoints, 0);

    const Texts t = DrawnTexts(s);
    const auto substrate = FindText(t, "Substrate Sweep:", t.begin());
    ASSERT_NE(substrate, t.end());
    const auto probe = FindText(t, "Probe Step:", substrate);
    ASSERT_NE(probe, t.end()) << "the probe's block is not its step block";
    EXPECT_EQ(FindText(t, "Probe Sweep:", t.begin()), t.end());
    EXPECT_NE(*(probe - 1), " ");
    EXPECT_NE(std::find(substrate, probe, "Segment = 2"), probe);
    EXPECT_NE(FindText(t, "Segment = 3", probe), t.end()) << "the probe's segments";
    EXPECT_NE(FindText(t, "Pulse Width (s) = 0.05", probe), t.end());
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// A.C. impedance from 10 kHz down to 0.5 Hz with 3 cycles measured in the 0.1 - 1 Hz band:
// the list's line of that band shows 3, where the high bands' averaging values stay 1.
TEST(ParameterListOnScreen, ImpedanceLowBandShowsItsCycleCount)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ModalScript script;
    script.Expect(
        "technique chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
        [](QWidget& w) {
            QListWidget* list = Control<QListWidget>(w, 1120);
            const auto rows = list->findItems("A.C. Impedance", Qt::MatchContains);
            ASSERT_FALSE(rows.isEmpty());
            list->setCurrentItem(rows.front());
            Control<QPushButton>(w, 1)->click();
        });
    script.Expect("impedance parameters", ModalScript::TitleIs("A.C. Impedance Parameters"),
                  [](QWidget& w) {
                      Type(w, 154, "0.005");
                      Type(w, 159, "10000");
                      Type(w, 469, "0.5");
                      Type(w, 139, "0");
                      for (int id : {1420, 1421, 1422, 1423, 1424, 1425}) Type(w, id, "2");
                      Type(w, 466, "3");                      // 0.1 - 1 Hz (cycles)
                      Control<QRadioButton>(w, 202)->click(); // "Single Freq."
                      Click(w, 1);
                  });
    ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_IMP);
    ASSERT_TRUE(s.RunExperiment({}, 120000));
    QTest::qWait(300);
    ASSERT_GT(d.m_nDataPoints, 0);

    const Texts t = DrawnTexts(s);
    EXPECT_NE(FindText(t, "Cycles (.1-1Hz) = 3", t.begin()), t.end());
    EXPECT_EQ(FindText(t, "Cycles (.01-.1Hz) = 1", t.begin()), t.end()); // 0.5 Hz is above
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

} // namespace
