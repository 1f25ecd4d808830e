// The lines of the Hardware Test Results window: the nominal summary exactly, the limits of
// the summary and the detailed layouts, the galvanostat band and the date text.
#include "run/HwTestReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A baseline in which each section passes: a factor of 1.0 is zero error. Fields not set here, the
// offsets and bDigitalOk among them, keep SHwTestResults's own initial values, so the tests also
// depend on those being passing ones.
SHwTestResults Nominal()
{
    SHwTestResults r;
    r.bHasChannel2 = 1;
    r.bHasGalvanostat = 1;
    r.nYear = 2009, r.nMonth = 3, r.nDay = 15;
    r.anCheckCode[0] = 52, r.anCheckCode[1] = 18;
    // Held in hundredths: 100 is printed as 1.00.
    r.fRomVersion = 100;
    for (float& f : r.afSensFactor) f = 1.0f;
    for (float& f : r.afGainFactor) f = 1.0f;
    r.fGalvanostat = 2.0f;
    return r;
}

} // namespace

TEST(HwTestReport, NominalSummaryIsExactAndBeepsOnce)
{
    // The whole list is compared, so the empty lines between sections count too.
    const SHwTestReport report = BuildHwTestReport(Nominal());
    // clang-format off
    const std::vector<std::string> expected = {
        "Digital circuitry test results:", "    ROM version: 1.00", "    ROM revision date: 15-Mar-2009",
        "    Check Code: 52  18", "", "Potential offset test OK.", "", "Channel 1 offset test OK.", "",
        "Channel 2 offset test OK.", "", "Sensitivity test OK.", "", "Gain stages test OK.", "",
        "Galvanostat test OK.", "", "Analog circuitry test OK.",
    };
    // clang-format on
    EXPECT_EQ(report.lines, expected);
    EXPECT_EQ(report.beeps, 1);
}

TEST(HwTestReport, LimitsOfTheTwoLayouts)
{
    // The same 0.01 offset passes in the summary and fails in the detailed layout, whose limit is
    // tighter. The galvanostat reading is judged by size, not sign: -2.0 passes, 1.7 does not.
    struct Case {
        const char* name;
        void (*change)(SHwTestResults&);
        bool detailed;
        bool ok;
    };
    // clang-format off
    const Case cases[] = {
        {"offset 0.01 summary", [](SHwTestResults& r) { r.afOffset[3] = 0.01f; }, false, true},
        {"offset 0.01 detailed", [](SHwTestResults& r) { r.afOffset[3] = 0.01f; }, true, false},
        {"sens 2% at 1e-3 summary", [](SHwTestResults& r) { r.afSensFactor[2] = 1.02f; }, false, true},
        {"galvanostat -2.0", [](SHwTestResults& r) { r.fGalvanostat = -2.0f; }, false, true},
        {"galvanostat 1.7", [](SHwTestResults& r) { r.fGalvanostat = 1.7f; }, false, false},
        {"digital failed", [](SHwTestResults& r) { r.bDigitalOk = 0; }, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHwTestResults r = Nominal();
        r.bDetailed = c.detailed;
        c.change(r);
        const SHwTestReport report = BuildHwTestReport(r);
        EXPECT_EQ(report.analogOk, c.ok);
        EXPECT_EQ(report.lines.back(), c.ok ? "Analog circuitry test OK."
                                            : "Analog circuitry test error! See details above.");
        // A digital failure alone leaves analogOk true and the closing line good, yet still gives
        // two beeps.
        EXPECT_EQ(report.beeps, (c.ok && r.bDigitalOk) ? 1 : 2);
    }
}

TEST(HwTestReport, FailuresAreListedPerSectionAndTheMonthCanBeMissing)
{
    SHwTestResults r = Nominal();
    r.fEOffset = 0.02f;
    // Shown as the deviation from 1: (1.05 - 1) x 100 = 5.00%.
    r.afGainFactor[1] = 1.05f;
    // No such month, so its name and one hyphen drop out of the date.
    r.nMonth = 13;
    r.nYear = 2009;
    const SHwTestReport report = BuildHwTestReport(r);
    // The fixed indices hold because each failure line here takes the place of its section's OK
    // line: potential offset at 5, channel 1 at 7, gain stages at 13.
    const auto& l = report.lines;
    EXPECT_EQ(l[2], "    ROM revision date: 15-2009");
    EXPECT_EQ(l[5], "E offset (V) = 0.0200");
    EXPECT_EQ(l[7], "Channel 1 offset test OK.")
        << "a failed potential offset leaves the channel 1 line";
    EXPECT_EQ(l[13], "2nd gain stage error = 5.00%");
    // Two failed sections still give two beeps; the count does not grow with the failures.
    EXPECT_EQ(report.beeps, 2);
}
