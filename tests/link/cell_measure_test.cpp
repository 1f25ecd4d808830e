// The suite's own measure of the cell (support/CellCheck.h, support/EnteredPotentials.h) on
// traces written by hand: a CV entered from 0.2 V between 0.8 and 0.2 V is held to what its
// user entered, whatever the program asked for itself, and its readings to a connected cell.
#include "run/CRunEngine.h"
#include "support/CellCheck.h"
#include "support/EnteredPotentials.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::CellBeyondAsked;
using vnk::test::CellBeyondEntered;
using vnk::test::MeasureEntered;
using vnk::test::ParseTrace;
using vnk::test::ReadingsOffTheCell;
using vnk::test::RunRecord;
using vnk::test::TraceEntry;

size_t Frames(const std::vector<TraceEntry>& trace)
{
    size_t n = 0;
    for (const TraceEntry& t : trace) n += t.kind == "CMD";
    return n;
}

// The CV of the traces below as its user entered it: Init E 0.2 V, High E 0.8 V, Low E 0.2 V.
RunRecord EnteredCv(uint64_t first, uint64_t end, bool dummyCell = false)
{
    CRunEngine e;
    e.m_nTechnique = TECH_CV;
    e.m_fInitE = 0.2f, e.m_fHighE = 0.8f, e.m_fLowE = 0.2f, e.m_fFinalE = 0;
    e.m_bInternalDummyCell = dummyCell;
    RunRecord r;
    r.technique = TECH_CV;
    r.firstFrame = first, r.endFrame = end;
    r.asksBeforeEnd = 0; // no ask came in its end frame before it ended
    r.measure = MeasureEntered(e);
    return r;
}

// Its frames: the range, the words of 0.2 V, the cell on, the start of the sweep and its
// stream; then the run's end.
const std::string kCvStart = "1 CMD code=74 count=1 words=1 name=range\n"
                             "2 CMD code=3 count=1 words=34768 name=scan-dac\n"
                             "2 CELL on=0 e=0.200000\n"
                             "3 CMD code=2 count=0 words= name=cell-on\n"
                             "3 CELL on=1 e=0.200000\n"
                             "4 CMD code=13 count=3 words=1,2,3 name=cv-start\n"
                             "4 STREAM start name=cv\n"
                             "90 STREAM end name=cv by=instrument bytes=600\n";
const std::string kStrayZero = "91 CMD code=3 count=1 words=32768 name=scan-dac\n"
                               "91 CELL on=1 e=0.000000\n"
                               "95 CMD code=63 count=0 words= name=accessory-query\n"
                               "99 CMD code=1 count=0 words= name=cell-off\n"
                               "99 CELL on=0 e=0.000000\n";
const std::string kCvEnd = "91 CMD code=1 count=0 words= name=cell-off\n"
                           "91 CELL on=0 e=0.200000\n";

TEST(CellMeasure, AStrayZeroVoltsInACvFailsThoughTheProgramAskedForIt)
{
    const auto trace = ParseTrace(kCvStart + kStrayZero);
    const size_t frames = Frames(trace);
    // The program's own ask names 0 V among the CV's potentials (an unused field at 0 V):
    // the check that asks the program lets the 0 V frame pass.
    const std::vector<CellAsk> asks = {{0, {}, {0.2, 0.8, 0.2, 0.0}}};
    EXPECT_TRUE(CellBeyondAsked(trace, asks, 0, frames).empty());
    const std::vector<RunRecord> runs = {EnteredCv(0, frames)};
    const std::string found = CellBeyondEntered(trace, asks, runs, 0, frames);
    EXPECT_NE(found.find(" 0 V after frame 3 (scan-dac)"), std::string::npos) << found;
    // The same run ending on its start potential passes.
    const auto clean = ParseTrace(kCvStart + kCvEnd);
    EXPECT_EQ(CellBeyondEntered(clean, asks, {EnteredCv(0, Frames(clean))}, 0, Frames(clean)), "");
}

TEST(CellMeasure, ACommandAfterTheRunIsHeldToItsOwnAskAndTheRunToItsEntry)
{
    // A Cell On at 0 V after the run, asked by that command: it passes; the same 0 V inside
    // the run does not.
    const auto trace = ParseTrace(kCvStart + kStrayZero);
    const size_t frames = Frames(trace);
    EXPECT_EQ(CellBeyondEntered(trace, {{4, {}, {0.0}}}, {EnteredCv(0, 4)}, 0, frames), "");
    EXPECT_NE(CellBeyondEntered(trace, {{4, {}, {0.0}}}, {EnteredCv(0, frames)}, 0, frames), "");
}

TEST(CellMeasure, ACvParkedOnTheDummyFailsTheReadingCheck)
{
    // The sweep starts with the cell still on the dummy: the words at 0.2 V, no cell-on.
    const std::string parked = "1 CMD code=74 count=1 words=1 name=range\n"
                               "2 CMD code=3 count=1 words=34768 name=scan-dac\n"
                               "2 CELL on=0 e=0.200000\n"
                               "4 CMD code=13 count=3 words=1,2,3 name=cv-start\n"
                               "4 STREAM start name=cv\n"
                               "90 STREAM end name=cv by=instrument bytes=600\n";
    const auto trace = ParseTrace(parked);
    const size_t frames = Frames(trace);
    // Nothing beyond the span: the first check cannot see it.
    EXPECT_EQ(CellBeyondEntered(trace, {}, {EnteredCv(0, frames)}, 0, frames), "");
    const std::string found = ReadingsOffTheCell(trace, {EnteredCv(0, frames)}, 0, frames);
    EXPECT_NE(found.find("the stream cv at 4 ms after frame 13 (cv-start) (technique 0) with the "
                         "cell off"),
              std::string::npos)
        << found;
    // On the dummy its user chose, or connected, it passes.
    EXPECT_EQ(ReadingsOffTheCell(trace, {EnteredCv(0, frames, true)}, 0, frames), "");
    const auto connected = ParseTrace(kCvStart);
    EXPECT_EQ(ReadingsOffTheCell(connected, {EnteredCv(0, 4)}, 0, 4), "");
}

TEST(CellMeasure, AQuietTimeReadOnTheDummyFailsAndACurrentControlledRunIsNotHeldToIt)
{
    // A quiet time's converter sums of the current (channel 0) with the cell off.
    const std::string quiet = "1 CMD code=3 count=1 words=34768 name=scan-dac\n"
                              "1 CELL on=0 e=0.200000\n"
                              "2 CMD code=7 count=2 words=0,10000 tx=00 name=converter-sum\n"
                              "3 CMD code=7 count=2 words=9,10000 tx=00 name=converter-sum\n";
    const auto trace = ParseTrace(quiet);
    const std::string found = ReadingsOffTheCell(trace, {EnteredCv(0, 3)}, 0, 3);
    EXPECT_NE(found.find("a current sum at 2 ms after frame 7 (converter-sum)"), std::string::npos)
        << found;
    // One sum only: channel 9 is a potential.
    EXPECT_EQ(found.find("at 3 ms"), std::string::npos) << found;
    RunRecord cp = EnteredCv(0, 3);
    CRunEngine e;
    e.m_nTechnique = TECH_CP;
    cp.measure = MeasureEntered(e);
    EXPECT_EQ(ReadingsOffTheCell(trace, {cp}, 0, 3), "");
    // Frames not matched one for one cannot be placed in a run: no finding.
    EXPECT_EQ(ReadingsOffTheCell(trace, {EnteredCv(0, 3)}, 0, 4), "");
}

// A sender outside a run is held to what its user entered too. The iR compensation test at
// Test E 0.5 V with a Step Amplitude of 0.1 V steps 0.05 V either way; the wider span its own
// ask names (Test E +- the whole amplitude) lets a cell connected at 0.6 V pass the check that
// asks the program, not the entered measure. Its frames within 0.45..0.55 V pass both.
TEST(CellMeasure, ASenderOutsideARunIsHeldToWhatItsUserEntered)
{
    const std::string stepped = "1 CMD code=3 count=1 words=32768 name=scan-dac\n"
                                "2 CMD code=4 count=1 words=34370 name=bias-dac\n"
                                "2 CELL on=0 e=0.500000\n"
                                "3 CMD code=2 count=0 words= name=cell-on\n"
                                "3 CELL on=1 e=0.500000\n"
                                "4 CMD code=3 count=1 words=33268 name=scan-dac\n"
                                "4 CELL on=1 e=%E\n"
                                "5 CMD code=1 count=0 words= name=cell-off\n"
                                "5 CELL on=0 e=0.500000\n";
    const std::vector<CellAsk> asks = {{0, {}, {0.5, 0.6, 0.4}}};
    RunRecord r;
    r.command = "iR compensation test";
    r.firstFrame = 0, r.endFrame = 5, r.asksBeforeEnd = 0;
    r.measure = MeasureEntered(
        CellSenderEntry{CellSender::IrCompTest, {{"TestE", 0.5}, {"StepAmplitude", 0.1}}});
    for (const char* e : {"0.600000", "0.550000"}) {
        SCOPED_TRACE(e);
        std::string text = stepped;
        text.replace(text.find("%E"), 2, e);
        const auto trace = ParseTrace(text);
        EXPECT_EQ(CellBeyondAsked(trace, asks, 0, 5), "");
        const std::string found = CellBeyondEntered(trace, asks, {r}, 0, 5);
        if (std::string(e) == "0.600000")
            EXPECT_NE(found.find(" 0.6 V after frame 3 (scan-dac) at 4 ms (span 0.45 .. 0.55)"),
                      std::string::npos)
                << found;
        else EXPECT_EQ(found, "");
    }
}

} // namespace
