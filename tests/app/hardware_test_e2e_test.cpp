// Setup > Hardware Test against vnk-instrument: the self test reads the instrument's test
// circuit and shows the results window; a nominal instrument passes with the exact text and
// one beep (a couple on the leads too), an offset fault lists its failures with two beeps, an
// Amp Booster is refused.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs Setup > Hardware Test; the lines of the results window ("" when none came).
std::vector<std::string> RunSelfTest(GuiSession& s, bool expectWindow = true)
{
    std::vector<std::string> lines;
    ModalScript script;
    if (expectWindow)
        script.Expect("results", ModalScript::TitleIs("Hardware Test Results"), [&](QWidget& w) {
            auto* edit = Control<QPlainTextEdit>(w, 349);
            EXPECT_TRUE(edit && edit->isReadOnly());
            if (edit) lines = Lines(edit->toPlainText().toStdString());
            Click(w, 1);
        });
    QAction* a = MenuAction(s.Frame(), "&Setup", "&Hardware Test");
    EXPECT_TRUE(a && a->isEnabled());
    if (a) a->trigger();
    EXPECT_TRUE(script.Done()) << script.Report();
    return lines;
}

void NominalPass(const std::vector<std::string>& args)
{
    GuiSession s(args);
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    std::vector<std::string> lines = RunSelfTest(s);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Digital circuitry test results:");
    EXPECT_EQ(lines[1], "    ROM version: 1.00");
    EXPECT_EQ(lines[2].rfind("    ROM revision date: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "    Check Code: 52  18");
    const std::vector<std::string> analog(lines.begin() + 4, lines.end());
    const std::vector<std::string> expected = {
        "", "Potential offset test OK.", "", "Channel 1 offset test OK.",
        "", "Channel 2 offset test OK.", "", "Sensitivity test OK.",
        "", "Gain stages test OK.",      "", "Galvanostat test OK.",
        "", "Analog circuitry test OK.",
    };
    EXPECT_EQ(analog, expected);
    EXPECT_EQ(s.Boxes().Beeps(), 1);
    EXPECT_TRUE(s.Boxes().Texts().empty());
}

} // namespace

// A nominal instrument passes with the exact text and one beep, also when it misses a
// handshake sync now and then (every setting must reach it before its reading is taken), and
// with the couple on its leads: the test reads the instrument's own circuit with the cell
// switched off and the reference lead away from the potential input, so a cell resting at
// 0.05 V is no potential offset.
TEST(HardwareTest, NominalInstrumentPassesWithOneBeep)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {{"every sync answered", {"--speed", "20"}},
                          {"every 7th sync missed", {"--speed", "20", "--drop-sync", "7"}},
                          {"the couple on the leads", {"--speed", "20", "--redox"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NominalPass(c.args);
    }
}

// The runs on the couple the self test follows: a chronopotentiometry at 20 uA and a CV.
struct RunOnTheCouple {
    const char* name;
    std::function<std::string(GuiSession&)> run;
};
const RunOnTheCouple kRunsOnTheCouple[] = {
    {"after a CP at 20 uA",
     [](GuiSession& s) -> std::string {
         if (!s.ChooseTechnique("CP - ")) return "no CP in the chooser";
         ModalScript script;
         script.Expect("cp", ModalScript::TitleIs("Chronopotentiometry Parameters"),
                       [&](QWidget& w) {
                           vnk::test::Type(w, 128, "1");
                           vnk::test::Type(w, 449, "2e-5");
                           vnk::test::Type(w, 450, "2e-5");
                           vnk::test::Type(w, 524, "0.5");
                           vnk::test::Type(w, 525, "0.5");
                           Control<QComboBox>(w, 377)->setCurrentIndex(
                               1); // anodic first: the couple is reduced
                           Click(w, 1);
                       });
         if (!s.ChooseMenu("Setup", "Parameters...")) return "no Parameters...";
         if (!script.Done()) return script.Report();
         return s.RunExperiment({}, 60000) ? "" : "the CP did not end";
     }},
    {"after a CV", [](GuiSession& s) { return s.RunShortCv(); }},
};

// Right after a run on the couple the self test still reads the instrument's own circuit:
// neither the 20 uA a chronopotentiometry drove nor the current a CV left behind shows as an
// offset of the current channel.
TEST(HardwareTest, TheCoupleAfterARunPassesTheAnalogTests)
{
    for (const RunOnTheCouple& c : kRunsOnTheCouple) {
        SCOPED_TRACE(c.name);
        GuiSession s({"--redox", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_EQ(c.run(s), "");
        s.Boxes().Clear();
        const std::vector<std::string> lines = RunSelfTest(s);
        EXPECT_EQ(lines.size(), 18u) << testing::PrintToString(lines);
        ASSERT_GT(lines.size(), 7u);
        EXPECT_EQ(lines[7], "Channel 1 offset test OK.");
        EXPECT_EQ(lines.back(), "Analog circuitry test OK.");
        EXPECT_EQ(s.Boxes().Beeps(), 1);
    }
}

// The readings a run's instrument sent before the abort that ended its stream are still on the
// line when the next exchange begins. When they hold the very bytes of a handshake's answer,
// the next reply read is still the instrument's own: with the Amp Booster switched on after
// the run, the self test refuses as it does on a fresh start.
TEST(HardwareTest, AfterARunsLastReadingsTheAccessoryIsTheInstrumentsAnswer)
{
    const RunOnTheCouple cases[] = {
        {"a CV run to its end", [](GuiSession& s) { return s.RunShortCv(); }},
        {"a CV ended by Stop Run",
         [](GuiSession& s) -> std::string {
             CvSettings cv;
             cv.scanRate = "0.1";
             if (std::string chosen = s.ChooseCv(cv); !chosen.empty()) return chosen;
             bool stopped = false;
             const bool ran = s.RunExperiment(
                 [&] {
                     if (stopped) return;
                     for (const vnk::test::TraceEntry& e : s.Instrument().Trace())
                         if (e.line.find("SWEEP point") != std::string::npos) {
                             stopped = s.ChooseMenu("Control", "Stop Run");
                             break;
                         }
                 },
                 60000);
             return ran && stopped ? "" : "the CV was not stopped";
         }},
    };
    for (const RunOnTheCouple& c : cases) {
        SCOPED_TRACE(c.name);
        GuiSession s({"--redox", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(s.Instrument().Control("tail A5,5A"));
        ASSERT_EQ(c.run(s), "");
        ASSERT_TRUE(s.Instrument().Control("accessory 3"));
        s.Boxes().Clear();
        RunSelfTest(s, false);
        EXPECT_EQ(
            s.Boxes().Texts(),
            std::vector<std::string>{"Turn off and disconnect Amp Booster before hardware test."});
    }
}

TEST(HardwareTest, AnOffsetFaultFailsTheOffsetsWithTwoBeeps)
{
    GuiSession s({"--speed", "20", "--offset-fault", "0.05"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    const std::vector<std::string> lines = RunSelfTest(s);
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[5], "Potential offset test OK.");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(lines[6 + k], "i1 offset (1e-" + std::to_string(k) + "A/V) = 0.0500");
    EXPECT_EQ(lines.back(), "Analog circuitry test error! See details above.");
    EXPECT_EQ(s.Boxes().Beeps(), 2);
}

TEST(HardwareTest, TheAmpBoosterAndAnErasedRecordAreReported)
{
    {
        GuiSession s({"--speed", "20", "--accessory", "3"});
        ASSERT_TRUE(s.Started()) << s.Error();
        s.Boxes().Clear();
        RunSelfTest(s, false);
        EXPECT_EQ(
            s.Boxes().Texts(),
            std::vector<std::string>{"Turn off and disconnect Amp Booster before hardware test."});
    }
    {
        GuiSession s({"--speed", "20", "--erased-calibration"});
        ASSERT_TRUE(s.Started()) << s.Error();
        s.Boxes().Clear();
        RunSelfTest(s);
        const auto texts = s.Boxes().Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "No ADC calibration data is stored. \nDo you want to calibrate now?");
    }
}
