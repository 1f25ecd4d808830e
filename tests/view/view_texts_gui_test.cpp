// The texts beside the plot: the text lines, the date line and the parameter list of the
// displayed data, inserted texts on the plot, and the processing line of a printed page.
#include "support/TextColumn.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Fixture that gives each test newly reset settings, a document and a view built on it. Tests
// write the document's fields directly, draw onto a recording surface and check the recorded
// texts, so nothing depends on a real window or on rendered pixels.
class ViewTexts : public ::testing::Test {
protected:
    ViewTexts()
    {
        // Comes before the document and view are built, so that no setting changed by an earlier
        // test reaches their constructors.
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        view = std::make_unique<CRoView>(doc.get());
        // The block draws nothing while this flag is 0, so the Block() and Params() checks need it
        // on from the start.
        view->m_bShowParam = 1;
    }

    // The parameter block as drawn: the texts of the column, top to bottom.
    Lines Block()
    {
        vnk::RecordingSurface dc(1000, 800);
        // Drawing advances this line counter. Without the reset, a second call in the same test
        // would start its block further down the column.
        view->m_fTextLine = 0;
        view->DrawDateAndScanText(&dc);
        Lines out;
        // Texts of the block are recognised by their x position alone: 8000 is the column's left
        // edge, and a text at another x is left out.
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
            if (op.pts[0].x == 8000) out.push_back(op.text);
        return out;
    }
    // The parameter lines only (after the date, technique and file lines).
    Lines Params()
    {
        Lines all = Block();
        // Skips the three heading lines. The min keeps the start iterator within range when the
        // block is empty or shorter than three lines, and the result is then an empty list.
        return Lines(all.begin() + std::min<size_t>(3, all.size()), all.end());
    }
    // Compares whole lines, not parts of them, so the label, unit and number format must all match
    // exactly.
    static bool Has(const Lines& lines, const std::string& text)
    {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    vnk::test::TempFolder folder;
    // Declared before the view because members are destroyed in reverse order: the view, built on
    // the raw document pointer, goes first.
    std::unique_ptr<CRoDoc> doc;
    std::unique_ptr<CRoView> view;
};

} // namespace

TEST_F(ViewTexts, TextLinesStepDownTheColumn)
{
    vnk::RecordingSurface dc(1000, 800);
    view->m_nLineStep = 150;
    view->m_szText = "a";
    for (int i = 0; i < 3; ++i) view->DrawTextLine(&dc);
    // The counter is a float, so a gap of half a line is possible. After three lines it stands at
    // 3 and this makes it 3.5.
    view->m_fTextLine += 0.5f;
    view->m_szText = std::string(140, 'x'); // longer than a line holds
    view->DrawTextLine(&dc);
    const auto texts = dc.OpsOf(vnk::DrawOp::Text);
    ASSERT_EQ(texts.size(), 4u);
    const int y[] = {9500, 9350, 9200, 8975};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(texts[i].pts[0].y, y[i]) << i;
    // Of the 140 characters passed in, 99 are drawn; the rest is cut off, not wrapped onto another
    // line.
    EXPECT_EQ(texts[3].text.size(), 99u);
}

TEST_F(ViewTexts, DateTechniqueAndFileHeadTheBlock)
{
    struct Case {
        int month;
        const char* line;
    };
    doc->m_strTechName = "Cyclic Voltammetry";
    doc->m_strDataTitle = "fc1.bin";
    // Month 13 has no name, and the expected line loses the comma along with it, so day 5 and year
    // 2024 run together as "52024".
    for (const Case& c : {Case{3, "Mar. 5, 2024   09:05:07"}, Case{9, "Sept. 5, 2024   09:05:07"},
                          Case{13, "52024   09:05:07"}}) {
        // The order is year, month, day, hour, minute, second. The time parts are padded to two
        // digits (9, 5, 7 gives 09:05:07), while the day is not.
        const int32_t stamp[6] = {2024, c.month, 5, 9, 5, 7};
        std::copy(stamp, stamp + 6, doc->m_anDataDateTime);
        const Lines lines = Block();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.line);
        EXPECT_EQ(lines[1], "Tech: Cyclic Voltammetry");
        EXPECT_EQ(lines[2], "File: fc1.bin");
    }
    // Param off: the block draws nothing; derived x-y plots draw no block either.
    view->m_bShowParam = 0;
    EXPECT_TRUE(Block().empty());
    // Switched back on so that the next empty block can only come from m_bParamPlot.
    view->m_bShowParam = 1;
    doc->m_bParamPlot = 1;
    EXPECT_TRUE(Block().empty());
}

TEST_F(ViewTexts, CyclicVoltammetryParameters)
{
    CRoDoc& d = *doc;
    d.m_nDataTechnique = 0;
    d.m_fDataInitE = 0;
    d.m_fDataHighE = 0.5f;
    d.m_fDataLowE = -0.5f;
    d.m_fDataInitPN = 1;
    d.m_fDataScanRate = 0.1f;
    d.m_fDataSegments = 2;
    d.m_fDataSampleInterval = 0.001f;
    d.m_fDataQuietTime = 2;
    d.m_fDataSensitivity = 1e-5f;
    // With both automatic flags off, the list must end with the numeric sensitivity line.
    d.m_bAutoSens = d.m_bDataAutoSens = 0;
    // Compares the complete list, so a changed order or an additional line fails as well as a
    // wrong value.
    EXPECT_EQ(Params(),
              (Lines{"Init E (V) = 0", "High E (V) = 0.5", "Low E (V) = -0.5", "Init P/N = P",
                     "Scan Rate (V/s) = 0.1", "Segment = 2", "Smpl Interval (V) = 0.001",
                     "Quiet Time (s) = 2", "Sensitivity (A/V) = 1e-5"}));

    // Automatic sensitivity: no line at 0.01 V/s, "Auto Sens" above it while the setup
    // keeps the automatic setting.
    struct Sens {
        float rate;
        int dataAuto, setupAuto;
        const char* line; // nullptr: no sensitivity line
    };
    for (const Sens& c : {Sens{0.01f, 1, 1, nullptr}, Sens{0.02f, 1, 1, "Auto Sens"},
                          Sens{0.02f, 1, 0, "Sensitivity (A/V) = 1e-5"},
                          Sens{0.01f, 0, 0, "Sensitivity (A/V) = 1e-5"}}) {
        SCOPED_TRACE(c.rate);
        d.m_fDataScanRate = c.rate;
        d.m_bDataAutoSens = c.dataAuto;
        d.m_bAutoSens = c.setupAuto;
        const Lines p = Params();
        // True for either form of the sensitivity line, so the nullptr case rules out both the
        // automatic and the numeric one.
        const bool any = Has(p, "Auto Sens") || Has(p, "Sensitivity (A/V) = 1e-5");
        if (c.line) EXPECT_TRUE(Has(p, c.line));
        else EXPECT_FALSE(any);
    }
}

TEST_F(ViewTexts, LineConditions)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the set-up lambdas cannot capture anything and work only on
        // the document passed in.
        void (*set)(CRoDoc&);
        Lines present, absent;
    };
    // clang-format off
    const Case cases[] = {
        {"stripping at Init E shows the time only",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 6;
             x.m_bDataStripping = 1;
             x.m_bDataDepositionEOn = 0;
             x.m_fDataDepositionTime = 15;
         },
         {"Deposition T (s) = 15"}, {"Deposition E (V) = 0"}},
        {"deposition time below 1e-6 s shows neither",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 1;
             x.m_bDataStripping = 1;
             x.m_bDataDepositionEOn = 1;
             // Below the 1e-6 s limit the time hides both lines, even though the deposition
             // potential is switched on above.
             x.m_fDataDepositionTime = 1e-7f;
         },
         {}, {"Deposition T (s) = 1e-7", "Deposition E (V) = 0"}},
        {"RDE rate of 10 rpm during the run",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 0;
             x.m_bDataRdeDuringRun = 1;
             x.m_fDataRdeRate = 10;
         },
         {"RDE Rate (rpm) = 10"}, {}},
        {"RDE rate of 9.99 rpm is not shown",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 0;
             x.m_bDataRdeDuringRun = 1;
             x.m_fDataRdeRate = 9.99f;
         },
         {}, {"RDE Rate (rpm) = 9.99"}},
        {"step numbering follows the element",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 29;
             // Steps with zero time are left out but the others keep their own numbers: elements 0
             // and 2 hold 1 s and 2 s, so the list shows T1 and T3 and not a renumbered T2.
             const float t[6] = {1, 0, 2, 0, 0, 0};
             std::copy(t, t + 6, x.m_afDataStepTime);
         },
         {"E1 (V) = 0", "T1 (s) = 1", "E3 (V) = 0", "T3 (s) = 2"}, {"T2 (s) = 0"}},
        {"multi-current steps give their currents in amperes",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 32;
             // For this technique the step potential array holds currents, so the same element is
             // labelled i1 in amperes instead of a potential in volts.
             x.m_afDataStepE[0] = 0.001f;
             x.m_afDataStepTime[0] = 10;
         },
         {"i1 (A) = 0.001", "T1 (s) = 10"}, {"i1 (V) = 0.001"}},
        {"sweep-step plot mode 5 shows step segment 2",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 27;
             // The segment shown is one more than the plot mode, so mode 5 gives "Segment = 6",
             // and the step values come from element 2 of the arrays.
             x.m_nDataPlotMode = 5;
             x.m_afDataStepE[2] = 0.3f;
             x.m_afDataStepTime[2] = 4;
         },
         {"Step E (V) = 0.3", "Step Time (s) = 4", "Segment = 6"}, {"All Segments"}},
        {"sweep-step plot mode 14 ends with All Segments",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 27;
             x.m_nDataPlotMode = 14;
         },
         {"All Segments"}, {"Step E (V) = 0.3"}},
        {"chronocoulometry on sensitivity index 13",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 5;
             x.m_nDataSensitivityIndex = 13;
         },
         {"Sensitivity (C/V) = 1e-7"}, {}},
        {"impedance down to 1 Hz: the mode line, no cycle line",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 14;
             // The range ends exactly at 1 Hz, so the .1-1Hz band holds no measured frequency and
             // its cycle line must not appear.
             x.m_fDataLowFreq = 1;
             x.m_fDataHighFreq = 1000;
             x.m_nDataImpMode = 1;
         },
         {"Imp SF"}, {"Cycles (.1-1Hz) = 0"}},
        {"impedance Low Freq 0.01 counts as below 0.01",
         [](CRoDoc& x) {
             x.m_nDataTechnique = 14;
             // As a float, 0.01 is stored as about 0.0099999998, slightly below the double 0.01.
             // That is why the .001-.01Hz line is expected although the range nominally ends at
             // its upper edge.
             x.m_fDataLowFreq = 0.01f;
             x.m_fDataHighFreq = 0.1f;
         },
         {"Cycles (.001-.01Hz) = 0", "Cycles (.01-.1Hz) = 0"}, {}},
        {"a Tafel list has no sensitivity",
         [](CRoDoc& x) { x.m_nDataTechnique = 3; }, {"Init E (V) = 0"},
         {"Sensitivity (A/V) = 0", "Auto Sens"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case keeps the fields set by one case from leaking into the
        // next.
        doc = std::make_unique<CRoDoc>();
        view = std::make_unique<CRoView>(doc.get());
        // The fixture set this only on the view that has just been replaced, so it is needed again
        // here.
        view->m_bShowParam = 1;
        c.set(*doc);
        const Lines p = Params();
        for (const std::string& s : c.present) EXPECT_TRUE(Has(p, s)) << s;
        for (const std::string& s : c.absent) EXPECT_FALSE(Has(p, s)) << s;
    }
}

// The probe's block follows the probe waveform the set-up keeps (its Sweep / Step choice),
// whatever the plot shows; its segment count is the probe's own.
TEST_F(ViewTexts, SurfaceInterrogationProbeStepFollowsWithoutABlankLine)
{
    CRoDoc& d = *doc;
    d.m_nDataTechnique = 39;
    d.m_nScanDirection = 0; // substrate sweep
    d.m_nPlotChannel = 1;   // probe step
    d.m_nPlotMode = 0;      // the plot's choice has no say
    d.m_nDataSensitivityIndex = 5;
    d.m_fDataSegments = 4;          // the substrate's segments
    d.m_afDataCycles2[1] = 3;       // the probe's segments
    // A decoy: 0.5 differs from both segment counts, so reading the wrong array would show up as
    // "Segment = 0.5".
    d.m_afDataBandCycles[1] = 0.5f; // a high band's averaging value
    const Lines p = Params();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), "Substrate Sweep:");
    const auto probe = std::find(p.begin(), p.end(), "Probe Step:");
    ASSERT_NE(probe, p.end());
    EXPECT_EQ(*(probe - 1), "Sensitivity (A/V) = 1e-6");
    // The separating blank line is drawn as a text of one space, which is what this looks for.
    EXPECT_FALSE(Has(p, " "));
    // Searches from the probe heading onwards, and the check on "Segment = 4" stops before that
    // heading, so neither block can satisfy the other's check.
    const auto segment = std::find(probe, p.end(), "Segment = 3");
    EXPECT_NE(segment, p.end()) << "the probe's segment count";
    EXPECT_FALSE(Has(p, "Segment = 0.5"));
    EXPECT_TRUE(Has(Lines(p.begin(), probe), "Segment = 4"));
    // Both values are swapped against the first half. The heading must change to the sweep with
    // m_nPlotChannel, although m_nPlotMode now says 1.
    d.m_nPlotChannel = 0;
    d.m_nPlotMode = 1;
    const Lines sweep = Params();
    const auto blank = std::find(sweep.begin(), sweep.end(), " ");
    ASSERT_NE(blank, sweep.end());
    EXPECT_EQ(*(blank + 1), "Probe Sweep:");
    EXPECT_NE(std::find(blank, sweep.end(), "Segment = 3"), sweep.end());
}

// The low-frequency bands' lines show the cycle counts measured there, not the averaging
// values of the high bands, on the fixed-mode impedance model and on the others.
TEST_F(ViewTexts, ImpedanceCycleLinesShowTheLowBandsCycleCounts)
{
    CRoDoc& d = *doc;
    d.m_nDataTechnique = 14;
    // From 0.0001 to 100 Hz the range covers all five bands, so a missing line is due to the model
    // and not to the frequencies.
    d.m_fDataLowFreq = 0.0001f;
    d.m_fDataHighFreq = 100;
    for (int k = 0; k < 5; ++k) {
        // The averaging values run from 0.5 to 1.5 and the cycle counts from 2 to 6. No number
        // occurs in both, so a line read from the wrong array or element cannot match.
        d.m_afDataBandCycles[k] = 0.5f + 0.25f * float(k);
        d.m_afDataCycles2[k] = float(k + 2);
    }
    const char* const lines[5] = {"Cycles (1-10Hz) = 2", "Cycles (.1-1Hz) = 3",
                                  "Cycles (.01-.1Hz) = 4", "Cycles (.001-.01Hz) = 5",
                                  "Cycles (.0001-.001Hz) = 6"};
    Lines p = Params();
    for (int k = 1; k < 5; ++k) EXPECT_TRUE(Has(p, lines[k])) << lines[k];
    EXPECT_FALSE(Has(p, lines[0])); // the 1-10 Hz line is the fixed-mode model's
    d.m_nModel = vnk::protocol::kModelFixedImpedance;
    p = Params();
    for (const char* l : lines) EXPECT_TRUE(Has(p, l)) << l;
}

// Both current channels of a CV with parameters and results shown, the legend and results
// in a font smaller than the parameters': the channel legend sits on the line below the
// parameter lines and the peak results below the legend, nothing crossing anything.
TEST_F(ViewTexts, ChannelLegendLiesBetweenParametersAndResults)
{
    vnk::test::FreshSettings();
    g_bShowParam = g_bShowResult = 1;
    CRoDoc& d = *doc;
    d.m_nTechnique = 0;
    d.m_bPlotEnabled = 1;
    constexpr int n = 200;
    for (int i = 0; i < n; ++i) {
        // x runs from 0.5 down to -0.495, and the curve has its maximum of 1e-6 at x = 0, point
        // 100, which gives the results something to report.
        const double x = 0.5 - 0.005 * i;
        d.m_pfX[i] = float(x);
        d.m_pfY[i] = float(1e-6 * std::exp(-x * x / 0.0025));
        // The second channel lies in the same array directly after the first, at offset n (200 to
        // 399), with twice the height.
        d.m_pfY[n + i] = 2 * d.m_pfY[i];
    }
    d.m_nPoints = n;
    d.m_fSegments = 1;
    d.m_bSecondChannel = 1;
    d.m_nPlotChannel = 2;
    d.m_strDataTitle = "two.bin";
    d.CopySetupToData();
    d.PreparePlotData();
    g_aLogFont[3].lfHeight = -4;
    view->resize(1000, 800);
    vnk::RecordingSurface dc(1000, 800);
    view->OnDraw(&dc);
    const vnk::test::TextColumn c = vnk::test::ColumnOf(dc);
    ASSERT_GE(c.side.size(), 3u);
    ASSERT_EQ(c.legend.size(), 2u) << "Current 1, Current 2";
    ASSERT_FALSE(c.after.empty()) << "the peak results";
    // Line spacing of the legend font. The y values fall down the page, so the upper line minus
    // the lower one is positive.
    const int step = c.legend[0] - c.legend[1];
    // Where the next parameter line would start: the last one's y less one step of the parameter
    // font, which differs from the legend's.
    const int sideBottom = c.side.back() - vnk::test::LineStepOf(c.side);
    EXPECT_LE(c.legend.front(), sideBottom);
    // Together with the check above, this holds the first legend line within one legend step of
    // the parameters: no overlap, but no empty line between them either.
    EXPECT_GT(c.legend.front(), sideBottom - step);
    for (int y : c.samples) EXPECT_LT(y, sideBottom);
    EXPECT_LE(c.after.front(), c.legend.back() - step) << "results below the legend";
}

TEST_F(ViewTexts, InsertedTextsInsideThePlotBoxOfTheirPlotMode)
{
    CRoDoc& d = *doc;
    view->m_fXMin = 0;
    view->m_fXMax = 1;
    view->m_fYMin = 0;
    view->m_fYMax = 1;
    d.m_nDataTechnique = 4; // neither axis turned
    struct Item {
        float x, y;
        int plot;
        const char* text;
    };
    // One item for each rule: a point exactly on the axis limits still counts as inside, one
    // 0.0002 beyond them does not, one belongs to plot mode 2, and the last is rotated. Two remain
    // on the screen in mode 0.
    const Item items[] = {{1, 1, 0, "corner"},
                          {1.0002f, 0.5f, 0, "outside"},
                          {0.5f, 0.5f, 2, "other mode"},
                          {0.2f, 0.2f, 0, "tilted"}};
    d.m_nTextCount = 4;
    for (int i = 0; i < 4; ++i) {
        d.m_afTextX[i] = items[i].x;
        d.m_afTextY[i] = items[i].y;
        d.m_anTextPlot[i] = items[i].plot;
        d.m_astrStrings50[i] = items[i].text;
    }
    d.m_afTextAngle[3] = 30;
    auto drawn = [&](bool printing) {
        view->m_bPrinting = printing;
        vnk::RecordingSurface dc(1000, 800);
        view->DrawInsertedTexts(&dc);
        // Reset after each draw, so printing mode does not carry over into later checks.
        view->m_bPrinting = 0;
        return dc.OpsOf(vnk::DrawOp::Text);
    };
    g_nYTitleRotation = 0;
    const auto screen = drawn(false);
    ASSERT_EQ(screen.size(), 2u);
    EXPECT_EQ(screen[0].text, "corner");
    EXPECT_EQ(screen[0].pts[0].x, 9500);
    EXPECT_EQ(screen[0].pts[0].y, 9500);
    // lfEscapement counts tenths of a degree, so 30 degrees is 300. When printing, the angle turns
    // the other way: 3600 - 300 = 3300.
    EXPECT_EQ(screen[1].font.lf.lfEscapement, 300);
    EXPECT_EQ(drawn(true)[1].font.lf.lfEscapement, 3300);
    // Changing only the displayed plot mode reverses the choice: the three items of mode 0 vanish
    // and the one of mode 2 appears.
    d.m_nPlotMode = 2;
    const auto other = drawn(false);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].text, "other mode");
}

TEST_F(ViewTexts, ProcessingLineOfAPrintedPage)
{
    CRoDoc& d = *doc;
    d.m_strDataNote = "Pt disk, 0.1 M KCl";
    auto texts = [&] {
        vnk::RecordingSurface dc(1000, 800);
        view->DrawProcessingHistory(&dc);
        return dc.OpsOf(vnk::DrawOp::Text);
    };
    auto plain = texts();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "Pt disk, 0.1 M KCl");
    EXPECT_EQ(plain[0].pts[0].x, 150);
    EXPECT_EQ(plain[0].pts[0].y, 200);
    d.m_abProcessed[0] = 1;  // smoothed
    d.m_abProcessed[2] = 1;  // then a second derivative
    d.m_abProcessed[15] = 1; // a spectrum gives no word
    auto processed = texts();
    ASSERT_EQ(processed.size(), 2u);
    // Each word brings its own "; ", so the line ends with a separator and a blank. Flags 0 and 2
    // give words in index order, and flag 15 adds nothing.
    EXPECT_EQ(processed[0].text, "DataProc:  Smoothing; 2nd Deriv; ");
    EXPECT_EQ(processed[0].pts[0].x, 9850);
    // Masked because the alignment value may carry other bits besides TA_RIGHT.
    EXPECT_EQ(processed[0].align & vnk::TA_RIGHT, unsigned(vnk::TA_RIGHT));
}

TEST_F(ViewTexts, SmoothedDataKeepTheirTitles)
{
    CRoDoc& d = *doc;
    d.m_nTechnique = d.m_nDataTechnique = 0;
    d.m_bPlotEnabled = 1;
    for (int i = 0; i < 50; ++i) {
        d.m_pfDataX[i] = float(0.01 * i);
        d.m_pfDataY[i] = float(1e-6 * i);
    }
    d.m_nPoints = d.m_nDataPoints = 50;
    d.m_nDataFirstPoint = 0;
    d.m_nDataLastPoint = 50;
    auto yTitle = [&] {
        vnk::RecordingSurface dc(800, 600);
        view->resize(800, 600);
        view->OnDraw(&dc);
        // rfind with position 0 tests for a prefix only. The first text starting with "Current" or
        // "d" is taken as the title, which covers both the plain and the derivative form.
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
            if (op.text.rfind("Current", 0) == 0 || op.text.rfind("d", 0) == 0) return op.text;
        return std::string();
    };
    const std::string raw = yTitle();
    ASSERT_EQ(raw.rfind("Current", 0), 0u) << raw;
    d.m_abDataProcessed[0] = 1; // smoothing
    EXPECT_EQ(yTitle(), raw);
    // The smoothing flag stays set, so the difference from the raw title comes from the derivative
    // flag alone.
    d.m_abDataProcessed[1] = 1; // a first derivative changes the title
    EXPECT_NE(yTitle(), raw);
}

TEST_F(ViewTexts, CompensatedResistanceLinesEndTheList)
{
    doc->m_nDataTechnique = 0;
    doc->m_fDataFloatReserved4 = 40; // uncompensated, never shown alone
    EXPECT_FALSE(Has(Params(), "UC R (ohm) = 40"));
    // The compensated value is what brings up both lines: 40 alone showed nothing, and with 250
    // set the two close the list in this order.
    doc->m_fDataFloatReserved3 = 250;
    const Lines p = Params();
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[p.size() - 2], "Comp R (ohm) = 250");
    EXPECT_EQ(p.back(), "UC R (ohm) = 40");
    doc->m_nDataTechnique = 35; // no lines of its own, the resistance all the same
    EXPECT_TRUE(Has(Params(), "Comp R (ohm) = 250"));
}

namespace {

// The fit results of the derived plot over the points, with the line drawn.
Lines FitTexts(CRoView& view, CRoDoc& d, std::initializer_list<std::pair<float, float>> pts,
               int* lines = nullptr)
{
    int n = 0;
    // Appends each pair at index n and counts it, overwriting the points of an earlier call from
    // the start.
    for (const auto& [x, y] : pts) d.m_pfDataX[n] = x, d.m_pfDataY[n] = y, ++n;
    d.m_nDataPoints = n;
    view.m_rcPlotBox = {1000, 9000, 1000, 9000};
    // Limits wide enough to hold the points of every call below, which stay within x -0.2 to 3 and
    // y -2 to 6.
    view.m_fXMin = -1, view.m_fXMax = 4, view.m_fYMin = -10, view.m_fYMax = 10;
    // Restarts the text column, since repeated calls in one test share the same view.
    view.m_fTextLine = 0;
    vnk::RecordingSurface dc(1000, 800);
    view.DrawFitResults(&dc);
    if (lines) *lines = int(dc.OpsOf(vnk::DrawOp::Line).size());
    return dc.Texts();
}

} // namespace

TEST_F(ViewTexts, LineFitResultsOfDerivedPlots)
{
    doc->m_bParamPlot = doc->m_bParamPlotResults = 1;
    int lines = 0;
    // The points lie exactly on y = 2x, hence slope 2, intercept 0 and correlation 1.
    EXPECT_EQ(FitTexts(*view, *doc, {{1, 2}, {2, 4}, {3, 6}}, &lines),
              (Lines{"Slp = 2", "Int = 0", "Cor = 1.00000"}));
    EXPECT_EQ(lines, 1);
    EXPECT_FLOAT_EQ(view->m_fFitSlope, 2);

    // The derived plot flag is cleared first, so the following results come from the special plot.
    doc->m_bParamPlot = 0;
    doc->m_bSpecialPlot = 1; // polarization resistance
    // The current rises by 10 for each volt, so the resistance is 1 / 10 = 0.1 ohm.
    EXPECT_EQ(FitTexts(*view, *doc, {{-0.2f, -2}, {-0.1f, -1}, {0.1f, 1}, {0.2f, 2}}),
              (Lines{"E (V, i=0) = -0.100 ", "Polar. R = 0.1 ohm", "Cor = 1.00000"}));
    doc->m_bCurrentDensity = 1;
    // All currents are positive, so there is no sign change to give a potential at i = 0 and the
    // list starts with the resistance. Current density turns its unit into ohm cm^2.
    const Lines oneSign = FitTexts(*view, *doc, {{0.1f, 1}, {0.2f, 2}, {0.3f, 3.5f}});
    ASSERT_FALSE(oneSign.empty());
    EXPECT_EQ(oneSign[0].rfind("R = ", 0), 0u) << oneSign[0];
    EXPECT_NE(oneSign[0].find(" ohm cm^2"), std::string::npos);
}
