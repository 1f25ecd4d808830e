// The suite's cell check (support/CellCheck.h) on traces written by hand: what it takes for
// a connected cell carried beyond the span of what it held and what was asked, and what it
// lets pass (galvanostat words, a cell switched off); a setting beyond the span counts even
// when the next converter word of the same change follows it.
#include "support/CellCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::CellBeyondAsked;
using vnk::test::ParseTrace;

struct CheckCase {
    const char* name;
    std::string trace;
    std::vector<CellAsk> asks; // frames counted from 0
    bool beyond;
};

// Frame lines of the emulated instrument's trace.
constexpr const char* kRun = "1 CMD code=74 count=1 words=1 name=range\n"
                             "2 CMD code=3 count=1 words=35768 name=scan-dac\n"
                             "2 CELL on=0 e=0.300000\n"
                             "3 CMD code=2 count=0 words= name=cell-on\n"
                             "3 CELL on=1 e=0.300000\n";

TEST(CellCheck, ACellCarriedBeyondWhatItHeldAndWhatWasAskedFailsTheTest)
{
    const std::string run = kRun;
    // clang-format off
    const CheckCase cases[] = {
        {"connected at the potential asked", kRun, {{0, {}, {0.3}}}, false},
        {"nothing asked: 0 V only", kRun, {}, true},
        {"asked 0.2 V: 0.3 V is beyond 0 .. 0.2 V", kRun, {{0, {}, {0.2}}}, true},
        {"the ask after the cell went on does not cover it", kRun, {{3, {}, {0.3}}}, true},
        {"from 0.3 V held towards 0.2 V asked: 0.25 V is inside",
         (run + "4 CMD code=3 count=1 words=35268 name=scan-dac\n4 CELL on=1 e=0.250000\n"
                "5 CMD code=1 count=0 words= name=cell-off\n5 CELL on=0 e=0.250000\n"),
         {{0, {}, {0.3}}, {3, {}, {0.2}}}, false},
        {"0.5 V on the way to 0.2 V, if only until the next converter word", (run +
            "4 CMD code=3 count=1 words=37768 name=scan-dac\n4 CELL on=1 e=0.500000\n"
            "5 CMD code=4 count=1 words=31767 name=bias-dac\n5 CELL on=1 e=0.200000\n"),
         {{0, {}, {0.3}}, {3, {}, {0.2}}}, true},
        {"0.5 V held past the next frame", (run +
            "4 CMD code=36 count=2 words=33423,0 name=cell-on-at-potential\n"
            "4 CELL on=1 e=0.500000\n"
            "5 CMD code=37 count=0 words= name=cell-off\n5 CELL on=0 e=0.500000\n"),
         {{0, {}, {0.3}}, {3, {}, {0.2}}}, true},
        {"the words at 0 V with the cell off", (run +
            "4 CMD code=1 count=0 words= name=cell-off\n4 CELL on=0 e=0.300000\n"
            "5 CMD code=3 count=1 words=32768 name=scan-dac\n5 CELL on=0 e=0.000000\n"),
         {{0, {}, {0.3}}, {3, {}, {}}}, false},
        {"galvanostat words are no potential", (run +
            "4 CMD code=40 count=1 words=4 name=galvanostat\n"
            "4 CELL on=1 e=0.300000 galvanostat\n"
            "5 CMD code=3 count=1 words=42768 name=scan-dac\n"
            "5 CELL on=1 e=1.300000 galvanostat\n"),
         {{0, {}, {0.3}}}, false},
        {"another model's layout is not held to a span", kRun, {{0, {}, {0.1}, true}}, false},
    };
    // clang-format on
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto trace = ParseTrace(c.trace);
        size_t frames = 0;
        for (const auto& t : trace) frames += t.kind == "CMD";
        const std::string found = CellBeyondAsked(trace, c.asks, 0, frames);
        EXPECT_EQ(!found.empty(), c.beyond) << found;
    }
}

TEST(CellCheck, FramesNotMatchedOneForOneAreHeldToEverythingAsked)
{
    const auto trace = ParseTrace(kRun);
    // One frame more was sent than came: 0.3 V lies within 0 .. 0.3 V of everything asked,
    // whichever frame the ask preceded; 0.2 V asked leaves it beyond.
    EXPECT_TRUE(CellBeyondAsked(trace, {{3, {}, {0.3}}}, 0, 4).empty());
    const std::string found = CellBeyondAsked(trace, {{0, {}, {0.2}}}, 0, 4);
    EXPECT_NE(found.find("frames not matched"), std::string::npos) << found;
}

} // namespace
