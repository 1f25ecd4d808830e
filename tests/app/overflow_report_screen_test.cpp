// Runs that drive the converter past its full scale, on the X server's screen against
// vnk-instrument's 10 kohm resistor: at the end of the run one warning box counts the
// clipped readings and names the sensitivity, and the results column says its results come
// from clipped points. A less sensitive scale shows neither; a macro's run shows no box.
#include "DialogInput.h"
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "support/TempFolder.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vnk::test::DrawnTexts;
using vnk::test::GuiSession;

constexpr const char* kResultsLine = "Overflow: results from clipped points";

bool Drawn(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string Warning(int clipped, int points, const char* sensitivity)
{
    return std::to_string(clipped) + " readings in the " + std::to_string(points) +
           " points of this run were past 98 % of the converter's full scale at sensitivity " +
           sensitivity +
           " A/V; the curve and results may be clipped there.\n"
           "Choose a less sensitive scale and run again.";
}

// One technique's short run on the resistor. At 1e-6 A/V a reading clips where the current
// passes 9.8 uA, that is beyond 98 mV across the 10 kohm either way; the counts follow from
// the potentials of the points.
struct Case {
    const char* name;
    const char* chooser;
    int technique;
    std::function<void(CRoDoc&)> setup;
    int points, clipped;
};

// Normal pulses 10 mV apart up to 0.2 V: pulses at 0.10 .. 0.20 V clip, 11 of 20.
void NpvSetup(CRoDoc& d)
{
    d.m_fInitE = 0;
    d.m_fFinalE = 0.2f;
    d.m_fIncrE = 0.01f;
    d.m_fPulseWidth = 0.05f;
    d.m_fSampleWidth = 0.0167f;
    d.m_fPulsePeriod = 0.1f;
}

// Two steps of 50 ms, each of at least 100 points: the 100 readings at 0.5 V clip, those back
// at 0 V do not.
void CaSetup(CRoDoc& d)
{
    d.m_fInitE = d.m_fLowE = 0;
    d.m_fHighE = 0.5f;
    d.m_fFinalE = 0;
    d.m_fInitPN = 1;
    d.m_fSegments = 2;
    d.m_fPulseWidth = 0.05f;
    d.m_fSampleInterval2 = 0.001f;
}

// The AC sweep 10 mV apart from -0.2 to 0.2 V with a 5 mV sine: its peaks pass 98 mV either
// way from the points at -0.10 V and 0.10 V outwards, 21 of 40 (whichever end of a step the
// potential of a point is taken at).
void AcvSetup(CRoDoc& d)
{
    d.m_fInitE = -0.2f;
    d.m_fFinalE = 0.2f;
    d.m_fIncrE = 0.01f;
    d.m_fAmplitude = 0.005f;
    d.m_fFrequency = 100;
    d.m_fPulsePeriod = 0.05f;
}

const Case kCases[] = {
    {"NPV", "NPV - ", TECH_NPV, NpvSetup, 20, 11},
    {"CA", "CA - ", TECH_CA, CaSetup, 200, 100},
    {"ACV", "ACV - ", TECH_ACV, AcvSetup, 40, 21},
};

// Chooses the technique through Setup > Technique, sets its short run and the scale, runs it.
void RunCase(GuiSession& s, const Case& c, float sensitivity, int sensitivityIndex)
{
    ASSERT_TRUE(s.ChooseTechnique(c.chooser));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, c.technique);
    c.setup(d);
    d.m_fQuietTime = 0;
    d.m_fSensitivity = sensitivity;
    d.m_nSensitivityIndex = sensitivityIndex;
    s.Boxes().Clear();
    ASSERT_TRUE(s.RunExperiment({}, 60000));
    QTest::qWait(200);
}

TEST(OverflowOnScreen, ClippedRunWarnsWithItsCountAndMarksItsResults)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GuiSession s({"--resistor", "10000", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));

        RunCase(s, c, 1e-6f, 5); // the default scale
        ASSERT_EQ(s.Doc().m_nDataPoints, c.points);
        std::vector<vnk::PromptRequest> boxes = s.Boxes().Requests();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, Warning(c.clipped, c.points, "1e-6"));
        EXPECT_EQ(boxes[0].caption, "Warning");
        EXPECT_TRUE(Drawn(DrawnTexts(s), kResultsLine));

        RunCase(s, c, 1e-4f, 3); // a hundred times less sensitive: nothing clips
        ASSERT_EQ(s.Doc().m_nDataPoints, c.points);
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
        EXPECT_FALSE(Drawn(DrawnTexts(s), kResultsLine));
    }
}

// The results column's lines stand whole in the window: the view's last two columns of
// pixels stay white beside the clipped run's results.
TEST(OverflowOnScreen, TheClippedMarkStandsWholeInTheWindow)
{
    GuiSession s({"--resistor", "10000", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    RunCase(s, kCases[0], 1e-6f, 5);
    ASSERT_TRUE(Drawn(DrawnTexts(s), kResultsLine));
    const QImage shown = s.ViewImage();
    int edge = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x : {shown.width() - 1, shown.width() - 2})
            edge += (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(edge, 0) << "a results line runs into the window's right edge";
}

TEST(OverflowOnScreen, OpeningAFileClearsTheClippedMark)
{
    GuiSession s({"--resistor", "10000", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    vnk::test::TempFolder folder;
    const std::string file = folder.File("unclipped.bin");
    RunCase(s, kCases[0], 1e-4f, 3);
    ASSERT_TRUE(s.Doc().OnSaveDocument(file));
    RunCase(s, kCases[0], 1e-6f, 5);
    ASSERT_TRUE(Drawn(DrawnTexts(s), kResultsLine));
    s.Doc().m_bDataSaved = 1;
    ASSERT_TRUE(s.Doc().OnOpenDocument(file));
    QTest::qWait(200);
    EXPECT_FALSE(Drawn(DrawnTexts(s), kResultsLine));
}

TEST(OverflowOnScreen, MacroRunShowsNoBoxButMarksItsResults)
{
    vnk::test::TempFolder folder;
    const std::string macro = folder.File("clip.txt");
    std::ofstream(macro, std::ios::binary)
        << "tech: ca\r\nei: 0\r\neh: 0.5\r\nel: 0\r\nef: 0\r\npn: p\r\ncl: 2\r\npw: 0.05\r\n"
           "si: 0.001\r\nqt: 0\r\nsens: 1e-6\r\nrun\r\n";
    GuiSession s({"--resistor", "10000", "--speed", "20"}, {"/runmacro:" + macro});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    EXPECT_EQ(s.Doc().m_nDataTechnique, TECH_CA);
    EXPECT_EQ(s.Doc().m_nDataPoints, 200);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_TRUE(Drawn(DrawnTexts(s), kResultsLine));
}

// The pulse amperometries plot differences of a cycle's readings and count each reading that
// clips. Through the resistor at 1e-6 A/V: 0.12 V and -0.12 V give 12 uA and -12 uA, both
// beyond the 9.8 uA full scale, every cycle. DPA's two pulses are those two; DDPA's E3 0.05 V
// and E4 -0.05 V give 5 uA and -5 uA, neither clipped, though their difference of 10 uA lies
// beyond the full scale. Either way two readings are clipped in each of the 30 cycles.
TEST(OverflowOnScreen, PulseAmperometriesCountEachClippedReadingAndSayThePointsAreDifferences)
{
    struct Case {
        const char* technique;
        std::vector<std::pair<int, const char*>> typed;
    };
    const Case cases[] = {
        {"DPA - ", {{128, "30"}, {531, "0"}, {522, "0.12"}, {535, "-0.12"}}},
        {"DDPA - ", {{128, "30"}, {522, "0.12"}, {535, "-0.12"}, {523, "0.05"}, {536, "-0.05"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        GuiSession s({"--resistor", "10000", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));
        ASSERT_EQ(s.ChooseTechniqueWith(c.technique,
                                        [&c](QWidget& w) {
                                            for (const auto& [id, text] : c.typed)
                                                vnk::test::Type(w, id, text);
                                        }),
                  "");
        s.Boxes().Clear();
        ASSERT_TRUE(s.RunExperiment({}, 60000));
        QTest::qWait(200);
        ASSERT_EQ(s.Doc().m_nDataPoints, 30);
        EXPECT_EQ(
            s.Boxes().Texts(),
            std::vector<std::string>{
                "60 readings in the 30 points of this run were past 98 % of the converter's "
                "full scale at sensitivity 1e-6 A/V; the points made from them may be clipped.\n"
                "Each point plotted is the difference of two readings: it may lie beyond "
                "the full scale where neither reading does.\n"
                "Choose a less sensitive scale and run again."});
        EXPECT_TRUE(Drawn(DrawnTexts(s), kResultsLine));
    }
}

} // namespace
