// Series 23's announced two-channel limits, and every scale against its decimal values.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vnk::test;

TEST(Series23, EdgeCases)
{
    const char* const k100 =
        "Maximum 100 V/s for two channel measurements. Automatically changed to 100 V/s.";
    // clang-format off
    RunSeriesCases<CTechParamsSeries23>({
        {"CV second dialog, Constant E at 150 V/s: one warning", TECH_CV, [](auto& p) { p.m_bElectrode2 = 3; },
         [](auto& d) { d.Edit("m_bE2On", 1).Edit("m_fScanRate", 150); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 100.0f); }, {k100}, 744},
        {"auxiliary recording switches electrode 2 off: 150 V/s stays", TECH_CV,
         [](auto& p) { p.m_bE2On = p.m_bAuxRecording = 1; p.m_fScanRate = 150; }, nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_bE2On, 0);
             EXPECT_FLOAT_EQ(p.m_fScanRate, 150.0f);
         }, {}, -1, true},
        {"i-t with i2 at 1e-5 s", TECH_IT, [](auto& p) { p.m_bI2On = 1; p.m_fSampleInterval = 1e-5f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 2e-5f); },
         {"Minimum 2e-5 sec sample interval for two channel measurements. Automatically changed to 2e-5 sec."}, -1,
         true},
        {"SWV electrode 2 at 30 kHz", TECH_SWV, [](auto& p) { p.m_bE2Scan = 1; p.m_fFrequency = 30000; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 25000.0f); },
         {"Maximum 25K Hz for two channel measurements. Automatically changed to 25K Hz."}, -1, true},
        {"LSV second dialog: ratio 8 cleared before, kept after", TECH_LSV,
         [](auto& p) { p.m_bElectrode2 = 1; p.m_bAutoSens = 1; p.m_fScanRate = 0.008f; },
         [](auto& d) { d.Edit("m_bAutoSens", 1); }, [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 1); }, {}, 746, false, 1,
         {{"m_bAutoSens", 0}}},
        {"IMP has no dialog and no impedance rule", TECH_IMP, [](auto& p) { p.m_fLowFreq = 5000; p.m_fHighFreq = 50; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fHighFreq, 50.0f); }, {}, 0},
    });
    // clang-format on
    CTechParamsSeries23 p;
    PromptRecorder boxes;
    p.ShowWarning(14);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{""}));
}

namespace {

// The decimal text of m x 10^e as a person writes it ("5e-4").
std::string Decimal(int m, int e)
{
    char text[24];
    std::snprintf(text, sizeof text, "%de%d", m, e);
    return text;
}

// Thresholds built from the rule with a different route: the next entry plus a thousandth of
// its decade, printed with four significant digits.
double NextEntryThreshold(int m, int e)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", (m + 0.001) * std::pow(10.0, e));
    return std::strtod(text, nullptr);
}

void ExpectDecades(const SensScale& s, int firstExp, int count, bool halfDecade, const char* what)
{
    SCOPED_TRACE(what);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(s.values[size_t(i)], std::strtof(Decimal(1, firstExp - i).c_str(), nullptr)) << i;
        if (size_t(i) >= s.thresholds.size()) continue;
        const double t = halfDecade ? NextEntryThreshold(5, firstExp - i - 1)
                                    : NextEntryThreshold(1, firstExp - i - 1);
        EXPECT_EQ(s.thresholds[size_t(i)], t) << i;
    }
}

void ExpectOneTwoFive(const SensScale& s, int count, const char* what, int firstExp = -1)
{
    SCOPED_TRACE(what);
    int m = 1, e = firstExp;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(s.values[size_t(i)], std::strtof(Decimal(m, e).c_str(), nullptr)) << i;
        const int nm = m == 1 ? 5 : m == 5 ? 2 : 1;
        const int ne = m == 1 ? e - 1 : e;
        EXPECT_EQ(s.thresholds[size_t(i)], NextEntryThreshold(nm, ne)) << i;
        m = nm;
        e = ne;
    }
}

} // namespace

TEST(SeriesScales, EntriesAreTheFloatsOfTheirDecimalsAndThresholdsFollowTheRule)
{
    ExpectDecades(Series01().scale1, -3, 7, true, "series 01");
    ExpectDecades(Series06().scale2, -3, 10, true, "series 06 channel 2");
    ExpectDecades(Series07().scale1, -2, 9, true, "series 07");
    ExpectDecades(Series12().scale1, -1, 12, false, "series 12");
    ExpectDecades(Series18().scale1, -1, 12, true, "series 18 (floor)");
    EXPECT_EQ(Series18().scale1.thresholds.size(), 11u);
    ExpectDecades(Series23().scale2, -3, 10, false, "series 23 channel 2");
    ExpectOneTwoFive(Series10().scale1, 34, "series 10");
    ExpectOneTwoFive(Series19().scale2, 28, "series 19 channel 2");
    ExpectDecades(Series21().scale1, -1, 12, false, "series 21");
    EXPECT_EQ(Series21().scale1.Size(), 16);
    ExpectOneTwoFive(Series22().scale2, 23, "series 22", -3);
    ExpectDecades(Series24().scale1, -3, 10, false, "series 24");
    ExpectDecades(Series25().scale1, -3, 10, true, "series 25");
    EXPECT_EQ(Series25().scale1.Size(), 10);
    ExpectDecades(Series26().scale1, -3, 10, true, "series 26");
    EXPECT_EQ(Series26().scale1.values[13], std::strtof("1e-9", nullptr));
    EXPECT_EQ(Series16().scale1.Size(), 44);
    EXPECT_EQ(Series16().scale1.values[43], std::strtof("1e-9", nullptr));
    EXPECT_EQ(Series13().scale1.Size(), 16);
    // The explicit scales as their Parts list them.
    const SensScale& s03 = Series03().scale1;
    EXPECT_EQ(s03.values[0], 0.2f);
    EXPECT_EQ(s03.thresholds[0], 0.05001);
    EXPECT_EQ(s03.thresholds[10], 5.001e-12);
    const SensScale& s04 = Series04().scale1;
    ASSERT_EQ(s04.Size(), 34);
    EXPECT_EQ(s04.values[2], 0.04f);
    EXPECT_EQ(s04.thresholds[2], 0.03001);
    EXPECT_EQ(s04.thresholds[7], 2.001e-4);
    EXPECT_EQ(s04.thresholds[33], 5.001e-13);
    EXPECT_EQ(Series05().scale1.thresholds[11], 1.001e-13);
}
