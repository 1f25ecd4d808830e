// The frame of the plot preparation: copies, time axis, range, segment range, probe images,
// the tip-distance search and the shape of the mode table.
#include "PlotModeFixture.h"
#include "view/PlotMode.h"
#include "view/PlotModeTechniques.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

using namespace plottech;

// Runs Prepare and SetSegmentRangeOf on hand-made records and checks what they write back. A
// PlotDoc holds the working arrays, the state d.s and the output arrays; a test fills these first,
// then calls Prepare with a mode number and reads the output and the half-open range First to
// Last. Point j of block b sits at b * n + j. Output slots start at -7, which shows where nothing
// was written. The last tests query the mode table without any arrays.
TEST(PlotFrame, NoPointsGivesAnEmptyRange)
{
    PlotDoc d(CV, 0);
    d.s.m_nDataSegmentFrom = 1;
    d.s.m_nDataSegmentTo = 2;
    d.s.m_fSampleInterval = 0.001f;
    d.s.m_fHighE = 1.0f;
    d.Prepare(0);
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), 0);
    EXPECT_EQ(d.dx[0], -7.0f); // nothing copied
}

TEST(PlotFrame, CvTimeDisplayRestartsInEveryBlock)
{
    PlotDoc d(CV, 3);
    d.s.g_bCvTimeDisplay = true;
    d.s.m_fScanRate = 0.1f;
    d.s.m_fSampleInterval = 0.001f;
    d.s.m_bDataSecondChannel = true;
    d.s.m_bNoSegments = true;
    for (int j = 0; j < 3; ++j) {
        d.X(0, j) = 0.5f + 0.001f * j;
        d.X(1, j) = 0.5f + 0.001f * j;
    }
    d.Prepare(0);
    for (int j = 0; j < 3; ++j) {
        // The time per point is interval over scan rate, 0.001 / 0.1 = 0.01 s, and the first point
        // already counts as one step. A count that ran on into block 1 would start it at 0.04 s.
        EXPECT_NEAR(d.DX(0, j), 0.01 * (j + 1), 1e-6);
        EXPECT_NEAR(d.DX(1, j), 0.01 * (j + 1), 1e-6);
    }
}

TEST(PlotFrame, TimeAxisOnlyForCyclicAndLinearSweeps)
{
    PlotDoc d(SCV, 2);
    d.s.g_bCvTimeDisplay = true;
    d.s.m_fScanRate = 0.1f;
    d.s.m_fSampleInterval = 0.001f;
    d.X(0, 0) = 0.25f;
    d.X(0, 1) = 0.26f;
    d.Prepare(0);
    EXPECT_FLOAT_EQ(d.DX(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(d.DX(0, 1), 0.26f);
}

TEST(PlotFrame, CrystalMicrobalanceNeverCopiesTheSecondBlock)
{
    PlotDoc d(QCM, 4);
    d.s.m_bDataQcmRecording = true;
    d.Y(1, 0) = 5.0f;
    d.Prepare(0);
    EXPECT_EQ(d.DY(1, 0), -7.0f);
}

TEST(PlotFrame, SpectrumDataAreShownAsCopiedWhateverTheMode)
{
    PlotDoc d(TAFEL, 4);
    d.s.m_bSpectrumData = true;
    for (int j = 0; j < 4; ++j) d.Y(0, j) = float(j);
    d.Prepare(1); // would swap and take logarithms
    for (int j = 0; j < 4; ++j) EXPECT_EQ(d.DY(0, j), float(j));
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), 4);
}

TEST(PlotFrame, CommonBranchDividesByTheAreaAndFollowsTheChannel)
{
    PlotDoc d(DPV, 2);
    d.s.m_bDataSecondChannel = true;
    d.s.m_nDataPlotChannel = 1;
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fDataElectrodeArea = 0.5f;
    d.Y(0, 0) = 1.0f;
    d.Y(1, 0) = 3.0f;
    d.Prepare(0);
    // Channel form 1 selects the second block: with n = 2 that is [2, 4), and its first point
    // becomes 3 / 0.5 = 6.
    EXPECT_EQ(d.First(), 2);
    EXPECT_EQ(d.Last(), 4);
    EXPECT_FLOAT_EQ(d.DY(1, 0), 6.0f);
    EXPECT_FLOAT_EQ(d.DY(0, 0), 1.0f); // outside the range: plain copy
}

TEST(PlotFrame, BlocksAndRangeStayInsideTheArrays)
{
    // A point count past the arrays and a four-block mode on a short array.
    PlotDoc d(DDPA, 100, 256);
    d.s.m_bDdpaPulseCurrents = true;
    d.Prepare(9); // blocks 0..3 -> 400 points wanted
    EXPECT_LE(d.Last(), 256);
    PlotDoc e(CV, 1000, 256);
    e.s.m_bNoSegments = true;
    e.Prepare(0);
    EXPECT_EQ(e.Last(), 256);
}

// ---- sweep segment range ----

TEST(SegmentRange, SegmentBoundsFromTheLimits)
{
    // pn above 0 starts the sweep upwards, 0 downwards; a and b count segments from 1, and last is
    // one past the final point. At 1 mV per point, 0 to 1 V takes 1000 points and a full leg
    // between 1 and -1 V takes 2000, so segments end at 1000, 3000, 5000 and so on.
    struct Case {
        float init, high, low, pn;
        int a, b;
        int first, last;
    } cases[] = {
        // g = 999.99994: the end is guarded as the starts are, so the point before the vertex
        // stays in the first segment
        {0.0f, 1.0f, -1.0f, 1.0f, 1, 1, 0, 1000},
        {0.0f, 1.0f, -1.0f, 1.0f, 1, 2, 0, 3000},
        {0.0f, 1.0f, -1.0f, 1.0f, 2, 2, 1000, 3000},
        {0.0f, 1.0f, -1.0f, 1.0f, 0, -3, 0, 1000},   // a below 1 as 1, b below a as a
        {0.0f, 1.0f, -1.0f, 1.0f, 3, 9, 3000, 8000}, // past the points: ends at n
        {0.5f, 1.0f, -1.0f, 0.0f, 1, 1, 0, 1500},    // downward: 1499.9999 in float
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        PlotDoc d(CV, 8000);
        d.s.m_fSampleInterval = -0.001f; // the sign is ignored
        d.s.m_fInitE = c.init;
        d.s.m_fHighE = c.high;
        d.s.m_fLowE = c.low;
        d.s.m_fInitPN = c.pn;
        SetSegmentRangeOf(d.s, c.a, c.b);
        EXPECT_EQ(d.s.m_nFirstPoint, c.first);
        EXPECT_EQ(d.s.m_nLastPoint, c.last);
    }
}

TEST(SegmentRange, ZeroIntervalOrOpenCircuitGivesTheWholeData)
{
    PlotDoc d(CV, 50);
    d.s.m_fHighE = 1.0f;
    // The interval is still zero here, so a leg cannot be turned into a number of points. The
    // request for segments 2 to 3 is then ignored instead of dividing by zero.
    SetSegmentRangeOf(d.s, 2, 3);
    EXPECT_EQ(d.s.m_nFirstPoint, 0);
    EXPECT_EQ(d.s.m_nLastPoint, 50);
    d.s.m_fSampleInterval = 0.01f;
    d.s.m_bNoSegments = true;
    SetSegmentRangeOf(d.s, 2, 3);
    EXPECT_EQ(d.s.m_nLastPoint, 50);
}

TEST(SegmentRange, ChannelFormsPickTheBlock)
{
    // Segment 2 of a sweep 0 -> 1 -> -1 V at 10 mV per point: [100, 300) of n = 400. Block 1
    // (second channel, auxiliary voltage, crystal frequency) starts at 400.
    enum Flag { Second, Aux, Qcm };
    // A shift into block 1 adds n to both ends: 400 + 100 = 500 and 400 + 300 = 700. Where both
    // blocks are drawn as one curve, the range runs from 0 to the segment's end in block 1, hence
    // 0 to 700 and not 100 to 700.
    struct Case {
        int technique;
        Flag flag;
        int form, layout;
        int first, last;
    } cases[] = {
        {CV, Second, 1, 0, 500, 700},  {CV, Second, 2, 0, 100, 300},  // single plot: both over
        {CV, Second, 2, 1, 0, 700},    {CV, Second, 2, 2, 0, 700},    // one range; overlay and
        {SCV, Second, 2, 0, 100, 300}, {SCV, Second, 2, 2, 0, 700},   // parallel: one curve
        {LSV, Second, 2, 0, 0, 700},   {LSV, Second, 1, 0, 500, 700}, // linear: in every layout
        {CV, Aux, 1, 0, 500, 700},     {CV, Aux, 2, 0, 100, 300},     // voltage; both
        {LSV, Aux, 1, 0, 500, 700},    {SCV, Aux, 1, 0, 100, 300},    // no staircase voltage
        {CV, Qcm, 2, 0, 500, 700},     {CV, Qcm, 3, 0, 500, 700},     // frequency, mass
        {CV, Qcm, 1, 0, 100, 300},     {LSV, Qcm, 9, 0, 100, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.technique << " flag " << c.flag << " form " << c.form
                                        << " layout " << c.layout);
        PlotDoc d(c.technique, 400);
        d.s.m_fSampleInterval = 0.01f;
        d.s.m_fHighE = 1.0f;
        d.s.m_fLowE = -1.0f;
        d.s.m_fInitPN = 1.0f;
        d.s.m_bDataSecondChannel = c.flag == Second;
        d.s.m_bDataAuxRecording = c.flag == Aux;
        d.s.m_bDataQcmRecording = c.flag == Qcm;
        d.s.m_nDataPlotChannel = c.form;
        d.s.m_nPlotType = c.layout;
        SetSegmentRangeOf(d.s, 2, 2);
        EXPECT_EQ(d.s.m_nFirstPoint, c.first);
        EXPECT_EQ(d.s.m_nLastPoint, c.last);
    }
}

// ---- tip current to distance ----

TEST(CurrentToDistance, InvertsBothApproachCurves)
{
    // Normalised tip current against L, the distance in tip radii. The value 1 tells the curves
    // apart: at L = 1 they give about 0.54 and 1.58. The insulating formula itself passes 1 near L
    // = 5, so its samples stop at 2.5; at L = 7 it would give about 1.03 and be read on the
    // conductive curve.
    auto insulating = [](double l) {
        return 1.0 / (0.292 + 1.5151 / l + 0.6553 * std::exp(-2.4035 / l));
    };
    auto conductive = [](double l) { return 0.68 + 0.78377 / l + 0.3315 * std::exp(-1.0672 / l); };
    for (double l : {0.3, 1.0, 2.5}) { // the insulating curve below 1
        SCOPED_TRACE(l);
        EXPECT_NEAR(CurrentToDistanceL(float(insulating(l))), l, 1e-3);
        EXPECT_NEAR(CurrentToDistanceL(float(-insulating(l))), l, 1e-3); // magnitude
    }
    for (double l : {0.3, 1.0, 2.5, 7.0, 12.0}) {
        SCOPED_TRACE(l);
        EXPECT_NEAR(CurrentToDistanceL(float(conductive(l))), l, 1e-3);
    }
    EXPECT_NEAR(CurrentToDistanceL(1e6f), 0.0, 1e-3); // beyond the curves: search limits
    // The next float above 1 is smaller than the conductive curve's value at L = 16, about 1.04,
    // so the search ends at its upper limit. Huge and zero currents end at the lower one.
    EXPECT_NEAR(CurrentToDistanceL(1.0000001f), 16.0, 1e-3);
    EXPECT_NEAR(CurrentToDistanceL(0.0f), 0.0, 1e-3);
}

// ---- probe images ----

TEST(PlotImages, ImpedanceQuantities)
{
    PlotDoc d(SECM, 0);
    d.WithImages();
    d.s.m_nProbeMode = 3;
    d.image[5] = 0.0f;
    d.image2[5] = 1.0f; // a = 0, b = 1
    d.image[6] = 3.0f;
    d.image2[6] = -4.0f;
    // q selects log modulus, phase, modulus, first part or second part. Pixel 6 holds 3 and -4:
    // modulus 5 and phase -atan2(-4, 3) = 53.13 degrees. The sign is turned, so pixel 5 with 0 and
    // 1 gives -90.
    const struct {
        int q;
        float v5, v6;
    } cases[] = {{0, 0.0f, std::log10(5.0f)},
                 {1, -90.0f, 53.130102f},
                 {2, 1.0f, 5.0f},
                 {3, 0.0f, 3.0f},
                 {4, 1.0f, -4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        d.s.m_nDataImageQuantity = c.q;
        d.Prepare(0);
        EXPECT_NEAR(d.dimage[5], c.v5, 1e-4);
        EXPECT_NEAR(d.dimage[6], c.v6, 1e-4);
        EXPECT_NEAR(d.dimage[0], c.q == 0 ? -3.0f : 0.0f, 1e-6); // zero modulus -> log 0.001
        EXPECT_EQ(d.dimage2[5], -7.0f);                          // second image untouched
    }
}

TEST(PlotImages, DistanceImageOverTheScannedColumns)
{
    PlotDoc d(SECM, 0);
    d.WithImages();
    d.s.m_nImageMode = 1;
    // The sign of the distance sets the direction and its size the count: 200 / 2 = 100 columns
    // from -200 to 0, and 4 / 2 = 2 rows from 0 to 4.
    d.s.m_fXDist = -200.0f;
    d.s.m_fYDist = 4.0f;
    d.s.m_fIncrDist = 2.0f;
    d.s.m_bXLongDirection = false;
    d.s.m_nPoints3 = 512;
    d.s.m_fInfiniteDistCurrent = 2e-9f;
    d.s.m_fTipRadius = 5.0f;
    // The insulating curve at L = 2 gives about 0.80. Multiplied by the current at infinite
    // distance it is the pixel value, from which the conversion must find L = 2 again and return 2
    // * 5 = 10.
    const float norm = float(1.0 / (0.292 + 1.5151 / 2.0 + 0.6553 * std::exp(-2.4035 / 2.0)));
    for (auto& v : d.image) v = norm * 2e-9f;
    d.Prepare(0);
    EXPECT_FLOAT_EQ(d.s.m_fImageXFrom, -200.0f);
    EXPECT_FLOAT_EQ(d.s.m_fImageXTo, 0.0f);
    EXPECT_FLOAT_EQ(d.s.m_fImageYFrom, 0.0f);
    EXPECT_FLOAT_EQ(d.s.m_fImageYTo, 4.0f);
    EXPECT_NEAR(d.dimage[0], 10.0f, 1e-2); // row 0, column 0: L = 2, radius 5
    EXPECT_NEAR(d.dimage[99], 10.0f, 1e-2);
    // Rows are 512 pixels apart in memory, however few columns were scanned. The tight tolerance
    // tells the kept current of about 1.6e-9 from zero too.
    EXPECT_NEAR(d.dimage[100], norm * 2e-9f, 1e-15);     // column 100 excluded: current kept
    EXPECT_NEAR(d.dimage[512 + 50], 10.0f, 1e-2);        // row 1
    EXPECT_NEAR(d.dimage[2 * 512], norm * 2e-9f, 1e-15); // row 2 excluded
}

TEST(PlotImages, ScanPast512PointsIsCutAndZeroIncrementNeverDivides)
{
    PlotDoc d(SECM, 0);
    d.WithImages();
    d.s.m_nImageMode = 1;
    d.s.m_fXDist = 5000.0f;
    d.s.m_fYDist = 5000.0f;
    d.s.m_fIncrDist = 1.0f;
    d.s.m_bXLongDirection = true;
    d.s.m_nPoints2 = 512;
    d.s.m_fInfiniteDistCurrent = 1.0f;
    d.s.m_fTipRadius = 1.0f;
    d.Prepare(0); // rows would run to 5000: cut at 512, no write past the image
    EXPECT_NEAR(d.dimage[511 * 512 + 511], CurrentToDistanceL(0.0f), 1e-6);
    d.s.m_fIncrDist = 0.0f;
    // With a zero increment the number of columns and rows is undefined, so no pixel is converted.
    // Had this one been, 0.5 would have come out as a distance of about 0.91.
    d.image[0] = 0.5f;
    d.Prepare(0);
    EXPECT_EQ(d.dimage[0], 0.5f);
}

// ---- the table ----

TEST(PlotModeTable, EveryListRunsFromModeZeroWithoutGapsOrDoubles)
{
    std::map<std::pair<int, int>, std::set<int>> lists;
    for (const PlotModeRow& r : PlotModeRows()) {
        auto& modes = lists[{r.technique, r.list}];
        EXPECT_TRUE(modes.insert(r.mode).second)
            << "technique " << r.technique << " list " << int(r.list) << " mode " << r.mode;
    }
    for (const auto& [key, modes] : lists) {
        SCOPED_TRACE(testing::Message() << "technique " << key.first << " list " << key.second);
        EXPECT_EQ(*modes.begin(), 0);
        // The set holds distinct integers from 0 up, so the largest equals size - 1 only when none
        // is left out: {0, 1, 3} has size 3 but ends at 3.
        EXPECT_EQ(*modes.rbegin(), int(modes.size()) - 1);
    }
    // Without this the loops above would pass on an empty table.
    EXPECT_GT(PlotModeRows().size(), 150u);
}

TEST(PlotModeTable, TextsOfAList)
{
    const auto texts = PlotModeTexts(SWV, kListMain);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_STREQ(texts[3], "Reverse");
    EXPECT_STREQ(PlotModeTexts(IMPE, kListMain)[17], "1/(Cs*Cs)  -  E     Mott-Schottky");
    EXPECT_STREQ(PlotModeTexts(FTACV, kListMain)[8], "3rd Harmonic ACV");
    EXPECT_EQ(FindPlotMode(TAFEL, kListMain, 3), nullptr);
    const auto potential = PlotModeTexts(ECN, kListOneSignal, 1);
    EXPECT_STREQ(potential[0], "Potential - time");
    EXPECT_STREQ(potential[1], "Potential Spectrum");
    const auto res = PlotModeTexts(CP, kListMain, 2);
    EXPECT_STREQ(res[10], "Freq & Res - time");
    EXPECT_STREQ(res[0], "Potential - time"); // entries without another wording keep theirs
}

TEST(PlotModeTable, ListOfThePresentData)
{
    PlotDataState s;
    // The technique decides which flags count: CA follows the setup flags and ignores the data
    // flags, while IT follows the data flags. When both data flags are set, the auxiliary list
    // wins. The last row sets everything for SWV, which still gets the main list.
    const struct {
        int technique;
        bool setupQcm, setupAux, dataAux, dataQcm;
        int noise, probe;
        int list;
    } cases[] = {
        {CA, true, false, false, false, 0, 0, kListQcm},
        {CA, false, true, false, false, 0, 0, kListAux},
        {CA, false, false, true, true, 0, 0, kListMain}, // chronoamperometry: setup flags
        {IT, false, false, false, true, 0, 0, kListQcm}, // i-t: data flags
        {IT, false, false, true, true, 0, 0, kListAux},
        {ECN, false, false, false, false, 2, 0, kListBothSignals},
        {ECN, false, false, false, false, 1, 0, kListOneSignal},
        {PSC, false, false, false, false, 0, 3, kListProbeImpedance},
        {PSC, false, false, false, false, 0, 4, kListProbeConstCurrent},
        {SWV, true, true, true, true, 2, 4, kListMain},
    };
    for (const auto& c : cases) {
        s.m_nTechnique = c.technique;
        s.m_bQcmRecording = c.setupQcm;
        s.m_bAuxRecording = c.setupAux;
        s.m_bDataAuxRecording = c.dataAux;
        s.m_bDataQcmRecording = c.dataQcm;
        s.m_nDataNoiseSignal = c.noise;
        s.m_nProbeMode = c.probe;
        EXPECT_EQ(PlotModeListOf(s), c.list) << c.technique;
    }
}
