// What the plot and its results column say after runs against vnk-instrument, on the X
// server's screen with the plot forms chosen through the menus: the titles of the two Bode
// panes, the square-wave difference current and its peaks, a sweep-step sequence with no
// segment to run, and a CV paused, resumed and reversed by its keys.
#include "DialogInput.h"
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"
#include "app/CMainFrame.h"

#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "document/ui/DataProcDialogs.h"
#include "platform/ui/CTableDialog.h"
#include "run/CRunEngine.h"
#include "support/CvFiles.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentTrace.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vnk::test::ChooseData;
using vnk::test::Control;
using vnk::test::DrawnTexts;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

// Index of the first text starting with `prefix` at or after `from`; -1 when none.
int Find(const std::vector<std::string>& texts, const std::string& prefix, int from = 0)
{
    for (int i = std::max(0, from); i < int(texts.size()); ++i)
        if (texts[i].rfind(prefix, 0) == 0) return i;
    return -1;
}

TEST(TechniqueResultsOnScreen, BodePanesCarryTheirOwnQuantitiesTitles)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    vnk::test::ChooseSingleFreqImpedance(s);
    ASSERT_TRUE(s.RunExperiment({}, 120000));
    ChooseData(s, 1); // "Bode: log Z & Phase  -  log freq"
    ASSERT_EQ(s.Doc().m_nPlotLayout, 3);
    const std::vector<std::string> t = DrawnTexts(s);
    // Upper pane: log |Z| over log f; lower pane: the phase over log f. No Nyquist titles.
    const int x1 = Find(t, "log (Freq/Hz)");
    const int y1 = Find(t, "log (Z/ohm)");
    const int x2 = Find(t, "log (Freq/Hz)", x1 + 1);
    const int y2 = Find(t, "-Phase");
    ASSERT_GE(x1, 0);
    ASSERT_GE(x2, 0) << "the upper pane has no frequency axis";
    EXPECT_GT(y1, x1);
    EXPECT_LT(y1, x2) << "the upper pane's Y title is not log Z";
    EXPECT_GT(y2, x2) << "the lower pane's Y title is not the phase";
    EXPECT_EQ(t.at(std::max(y2, 0)), "-Phase / deg");
    EXPECT_EQ(Find(t, "Z' "), -1);
    EXPECT_EQ(Find(t, "-Z\""), -1);
}

// The value of the first result line starting with `prefix` after the heading at `from`
// (and before the next heading); NAN when there is none.
double ResultAfter(const std::vector<std::string>& t, int from, const std::string& prefix)
{
    for (int i = from + 1; i >= 1 && i < int(t.size()); ++i) {
        if (!t[i].empty() && t[i].back() == ':') break;
        if (t[i].rfind(prefix, 0) == 0) return std::atof(t[i].c_str() + prefix.size());
    }
    return NAN;
}

// Square-wave voltammetry through the couple's E0 (0.2 V), upward and downward, after the
// default quiet time. The difference current is drawn and listed as stored, first half minus
// second half of each step: on the way up the first half reduces back what the second half
// oxidised, so its peak is cathodic (positive with the default cathodic-positive polarity);
// on the way down it is anodic. Either way the results beside the plot find it at E0, in the
// "Difference" form and in "For, Rev & Diff" with the forward and reverse currents' peaks.
TEST(TechniqueResultsOnScreen, SquareWaveDifferencePeaksAtE0BothWays)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_TRUE(s.ChooseTechnique("SWV - "));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_SWV);
    const struct {
        float initE, finalE;
        double sign; // of the difference peak
    } scans[] = {{-0.2f, 0.6f, 1}, {0.6f, -0.2f, -1}};
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.initE);
        d.m_fInitE = scan.initE;
        d.m_fFinalE = scan.finalE;
        d.m_fSensitivity = 1e-5f;
        d.m_nSensitivityIndex = 4;
        ChooseData(s, 0); // "Difference"
        ASSERT_TRUE(s.RunExperiment({}, 60000));
        QTest::qWait(300);
        ASSERT_GT(d.m_nDataPoints, 100);
        const float* y = d.m_pfDataY;
        const int n = d.m_nDataPoints;
        const float top = *std::max_element(y, y + n), bottom = *std::min_element(y, y + n);
        if (scan.sign > 0) EXPECT_GT(top, -20 * bottom);
        else EXPECT_LT(bottom, -20 * top);

        std::vector<std::string> t = DrawnTexts(s);
        int at = Find(t, "Difference:");
        ASSERT_GE(at, 0);
        EXPECT_NEAR(ResultAfter(t, at, "Ep = "), 0.2, 0.006);
        EXPECT_GT(scan.sign * ResultAfter(t, at, "ip = "), 1e-6);

        ChooseData(s, 5); // "For, Rev & Diff"
        t = DrawnTexts(s);
        at = Find(t, "Difference:");
        const int forward = Find(t, "Forward:"), reverse = Find(t, "Reverse:");
        ASSERT_GE(at, 0);
        ASSERT_GT(forward, at);
        ASSERT_GT(reverse, forward);
        EXPECT_NEAR(ResultAfter(t, at, "Ep = "), 0.2, 0.006);
        EXPECT_GT(scan.sign * ResultAfter(t, at, "ip = "), 1e-6);
        // The forward current (the first half) peaks with the difference current's sign,
        // the reverse current with the other, both near E0.
        EXPECT_NEAR(ResultAfter(t, forward, "Ep = "), 0.2, 0.05);
        EXPECT_GT(scan.sign * ResultAfter(t, forward, "ip = "), 0);
        EXPECT_NEAR(ResultAfter(t, reverse, "Ep = "), 0.2, 0.05);
        EXPECT_LT(scan.sign * ResultAfter(t, reverse, "ip = "), 0);
        std::printf("scan %g -> %g, Init P/N %g: difference Ep %g ip %g, forward Ep %g ip %g, "
                    "reverse Ep %g ip %g\n",
                    double(scan.initE), double(scan.finalE), double(d.m_fDataInitPN),
                    ResultAfter(t, at, "Ep = "), ResultAfter(t, at, "ip = "),
                    ResultAfter(t, forward, "Ep = "), ResultAfter(t, forward, "ip = "),
                    ResultAfter(t, reverse, "Ep = "), ResultAfter(t, reverse, "ip = "));
    }
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// A square-wave file scanned down through -0.5 V, interpolated eight times over without
// overriding the working data: the results beside the plot search the shown points and find
// the difference peak with the sign it is stored with, as before the interpolation.
TEST(TechniqueResultsOnScreen, InterpolatedSquareWaveKeepsItsDifferencePeak)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    vnk::test::TempFolder folder;
    const std::string path = folder.File("down.bin");
    ASSERT_TRUE(vnk::test::WriteDataFile(path, vnk::test::SquareWaveScan(-0.1f, -0.9f, 0, -0.5)));
    ASSERT_TRUE(s.Doc().OnOpenDocument(path));
    vnk::test::Settle();
    struct Peak {
        double ep, ip;
    };
    auto difference = [&] {
        const std::vector<std::string> t = DrawnTexts(s);
        const int at = Find(t, "Difference:");
        return at < 0 ? Peak{NAN, NAN}
                      : Peak{ResultAfter(t, at, "Ep = "), ResultAfter(t, at, "ip = ")};
    };
    const Peak opened = difference();
    EXPECT_NEAR(opened.ep, -0.5, 0.0045);
    EXPECT_NEAR(opened.ip, -3e-6, 0.1e-6);
    // The reverse current alone, drawn back from its last point: the second half's peak.
    ChooseData(s, 3);
    std::vector<std::string> t = DrawnTexts(s);
    const int reverse = Find(t, "Reverse:");
    ASSERT_GE(reverse, 0);
    EXPECT_NEAR(ResultAfter(t, reverse, "Ep = "), -0.5, 0.0045);
    EXPECT_NEAR(ResultAfter(t, reverse, "ip = "), 2e-6, 0.1e-6);
    ChooseData(s, 0);

    ModalScript script;
    script.Expect("interpolation", ModalScript::TitleIs("Interpolation"), [](QWidget& w) {
        auto* density = Control<QComboBox>(w, IDC_INTERP_DENSITY);
        density->setCurrentIndex(2); // x8
        Q_EMIT density->activated(2);
        vnk::test::SetCheck(w, IDC_INTERP_OVERRIDE, false);
        vnk::test::ClickOk(w);
    });
    ASSERT_TRUE(s.ChooseMenu("DataProc", "Interpolation..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    vnk::test::Settle();
    ASSERT_EQ(s.Doc().m_nDataPoints, 1600);
    ASSERT_EQ(s.Doc().m_nPoints, 200); // the working data as they were
    const Peak interpolated = difference();
    EXPECT_NEAR(interpolated.ep, -0.5, 0.0045);
    EXPECT_NEAR(interpolated.ip, -3e-6, 0.1e-6);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// Sweep-step functions with their defaults: every sweep from 0 V to 0 V and every step of
// 0 s, so no segment would run. The run is refused with a message naming the fields and
// nothing reaches the instrument; one sweep of 0.5 V then runs.
TEST(TechniqueResultsOnScreen, SweepStepSequenceWithoutASegmentIsRefused)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_TRUE(s.ChooseTechnique("SSF - "));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_SSF);
    s.RunExperiment({}, 20000);
    const std::vector<std::string> boxes = s.Boxes().Texts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No segment to run"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Step Time"), std::string::npos) << boxes[0];
    EXPECT_TRUE(vnk::test::Select(s.Instrument().Trace(), "CMD", 81).empty());

    s.Boxes().Clear();
    d.m_afSweepStartE[0] = 0;
    d.m_afSweepEndE[0] = 0.5f;
    d.m_afSweepRate[0] = 0.1f;
    d.m_fSensitivity = 1e-5f;
    d.m_nSensitivityIndex = 4;
    ASSERT_TRUE(s.RunExperiment({}, 60000));
    EXPECT_EQ(vnk::test::Select(s.Instrument().Trace(), "CMD", 81).size(), 1u);
    EXPECT_GT(d.m_nDataPoints, 100);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

} // namespace

// Chronopotentiometry of the couple, cathodic first and then anodic, drawn against the
// capacity from zero: each phase has its own colour, and the legend names them.
TEST(TechniqueResultsOnScreen, ChronopotentiometryCapacityLegendNamesBothPhases)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_TRUE(s.ChooseTechnique("CP - "));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_CP);
    {
        ModalScript script;
        script.Expect("cp", ModalScript::TitleIs("Chronopotentiometry Parameters"),
                      [&](QWidget& w) {
                          vnk::test::Type(w, 128, "2");    // segments
                          vnk::test::Type(w, 449, "1e-6"); // cathodic current
                          vnk::test::Type(w, 450, "1e-6"); // anodic current
                          vnk::test::Type(w, 524, "20");
                          vnk::test::Type(w, 525, "20");
                          vnk::test::Click(w, 1);
                      });
        ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(s.RunExperiment({}, 120000));
    const std::vector<std::string> forms = ChooseData(s, 4);
    ASSERT_GT(forms.size(), 4u);
    ASSERT_EQ(forms[4], "Potential - capacity_zero");
    const std::vector<std::string> t = DrawnTexts(s);
    const auto cathodic = std::find(t.begin(), t.end(), "Cathodic");
    ASSERT_NE(cathodic, t.end()) << testing::PrintToString(t);
    EXPECT_EQ(std::find(t.begin(), t.end(), "Anodic"), cathodic + 1) << testing::PrintToString(t);
}

// Cyclic voltammetry through the couple: untouched; paused (F6) and resumed (F6) on the way
// up; and paused, resumed and reversed (F8) before the 0.5 V vertex. The first two hold
// whole sweeps, so the results column lists the peaks of both segments; the reversed run's
// segments are not those its parameters give, and its column lists none.
TEST(TechniqueResultsOnScreen, CvPausedAndResumedListsBothSegments)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "3"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.ChooseCv({}), "");
    CRoDoc& d = s.Doc();
    const struct {
        const char* name;
        std::vector<Qt::Key> keys; // pressed at 0.2, 0.5 and 0.7 s of the sweep
        bool reversed;
    } runs[] = {{"untouched", {}, false},
                {"paused and resumed", {Qt::Key_F6, Qt::Key_F6}, false},
                {"paused, resumed and reversed", {Qt::Key_F6, Qt::Key_F6, Qt::Key_F8}, true}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const size_t traced = s.Instrument().Trace().size();
        QElapsedTimer clock; // from the sweep's start, when reversal is allowed
        size_t pressed = 0;
        ASSERT_TRUE(s.RunExperiment(
            [&] {
                if (!clock.isValid() && g_bReverseAllowed) clock.start();
                const qint64 at[] = {200, 500, 700};
                if (clock.isValid() && pressed < run.keys.size() && clock.elapsed() > at[pressed]) {
                    // The keys go to the main window, active again after the menu closed.
                    if (!s.Frame().isActiveWindow()) return s.Frame().activateWindow();
                    QTest::keyClick(&s.Frame(), run.keys[pressed++]);
                }
            },
            60000));
        QTest::qWait(300);
        EXPECT_EQ(pressed, run.keys.size());
        // The keys reached the instrument: pause (19), resume (17), reverse (18).
        std::vector<int> bytes;
        const auto trace = s.Instrument().Trace();
        for (size_t k = traced; k < trace.size(); ++k)
            if (trace[k].kind == "STREAM" && trace[k].Field("rx").size() == 2)
                bytes.push_back(std::stoi(trace[k].Field("rx"), nullptr, 16));
        std::vector<int> expected;
        for (Qt::Key key : run.keys)
            expected.push_back(key == Qt::Key_F8 ? 18 : expected.empty() ? 19 : 17);
        bytes.erase(std::remove(bytes.begin(), bytes.end(), 27), bytes.end());
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(d.m_bDataScanReversed, run.reversed ? 1 : 0);
        ASSERT_GT(d.m_nDataPoints, 600);
        const std::vector<std::string> t = DrawnTexts(s);
        const int first = Find(t, "Segment 1:"), second = Find(t, "Segment 2:");
        if (run.reversed) {
            EXPECT_EQ(first, -1);
            EXPECT_EQ(Find(t, "Ep = "), -1);
            continue;
        }
        ASSERT_GE(first, 0);
        ASSERT_GT(second, first);
        // The couple's anodic peak on the way up, the cathodic one on the way down, about
        // 30 mV either side of its E0 of 0.2 V.
        EXPECT_NEAR(ResultAfter(t, first, "Ep = "), 0.23, 0.015);
        EXPECT_NEAR(ResultAfter(t, second, "Ep = "), 0.17, 0.015);
    }
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

namespace {

// Runs the technique chosen and set up, its stream held at `holdAt` s of the run's clock and
// the run stopped through Control > Stop Run once `points` have come (holdAt 0: the run goes
// to its end); the texts drawn after it. The hold keeps the run from passing its time
// however late the stop comes.
std::vector<std::string> RunStoppedAt(GuiSession& s, double holdAt, int points)
{
    s.Boxes().Clear();
    if (holdAt > 0) {
        EXPECT_TRUE(s.Instrument().Control("hold " + std::to_string(holdAt)));
    }
    vnk::test::EngineWatch watch;
    bool stopped = false;
    const bool ended = s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || holdAt <= 0 || stopped || e->m_nPoints < points) return;
            stopped = true;
            s.Command(ID_STOP_RUN);
        },
        60000);
    s.Instrument().Control("release");
    EXPECT_TRUE(ended);
    vnk::test::Settle(200);
    return DrawnTexts(s);
}

bool Starts(const std::vector<std::string>& texts, const char* head)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.rfind(head, 0) == 0; });
}

} // namespace

// A run stopped before its wave or peak shows no result for it: a normal pulse run of the
// couple (E0 0.2 V, a point each 0.1 s from 0 V by 10 mV) stopped at 0.28 V, still rising,
// lists no wave and draws no tangents across the rise; run to 0.5 V it lists its wave at E0. A CV
// stopped at 0.12 V, before the couple's wave, heads no empty table with "Segment 1:".
TEST(TechniqueResultsOnScreen, AStoppedRunShowsNoResultItsDataDoNotHold)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_TRUE(s.ChooseTechnique("NPV - "));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_NPV);
    d.m_fInitE = 0;
    d.m_fFinalE = 0.5f;
    d.m_fIncrE = 0.01f;
    d.m_fPulseWidth = 0.05f;
    d.m_fSampleWidth = 0.0167f;
    d.m_fPulsePeriod = 0.1f;
    d.m_fQuietTime = 0;
    d.m_fSensitivity = 1e-5f;
    d.m_nSensitivityIndex = 4;
    std::vector<std::string> texts = RunStoppedAt(s, 2.85, 25);
    ASSERT_GT(d.m_nDataPoints, 10);
    ASSERT_LT(d.m_pfDataX[d.m_nDataPoints - 1], 0.3f);
    EXPECT_FALSE(Starts(texts, "Ew = ")) << testing::PrintToString(texts);
    EXPECT_FALSE(Starts(texts, "iw = ")) << testing::PrintToString(texts);
    texts = RunStoppedAt(s, 0, 0);
    std::string ew;
    for (const std::string& t : texts)
        if (t.rfind("Ew = ", 0) == 0) ew = t;
    ASSERT_FALSE(ew.empty()) << testing::PrintToString(texts);
    EXPECT_NEAR(std::atof(ew.c_str() + 5), couple::kE0, 0.02) << ew;

    ASSERT_TRUE(s.ChooseTechnique("CV - "));
    d.m_fInitE = 0, d.m_fHighE = 0.5f, d.m_fLowE = 0, d.m_fInitPN = 1;
    d.m_fScanRate = 0.1f;
    d.m_fSweepSegments = 2;
    d.m_fQuietTime = 0;
    d.m_fSensitivity = 1e-5f;
    d.m_nSensitivityIndex = 4;
    texts = RunStoppedAt(s, 1.2, 100);
    ASSERT_GT(d.m_nDataPoints, 10);
    ASSERT_LT(d.m_pfDataX[d.m_nDataPoints - 1], 0.15f);
    EXPECT_FALSE(Starts(texts, "Segment 1:")) << testing::PrintToString(texts);
}
