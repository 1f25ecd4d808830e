// The series loop: numbered saves, the mean from its own accumulator, Stop and Cancel,
// base names and multiplexer channel words.
#include "document/RunSeries.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Scripted steps for the loop. The -1 defaults match no run number used here, so a plain FakeSteps
// lets each run go ahead, finish and be saved.
struct FakeSteps : CRunSeriesSteps {
    int stopAt = -1, cancelAt = -1;
    std::vector<float> y = std::vector<float>(4, 0.0f);
    std::map<std::string, std::vector<float>> files;
    std::vector<int> runs;
    int abortAt = -1;
    // Answers before the run begins, so a cancelled or aborted number never reaches Run and isn't
    // listed in runs.
    SeriesStep BeforeRun(int, int number) override
    {
        return number == cancelAt  ? SeriesStep::Cancel
               : number == abortAt ? SeriesStep::Abort
                                   : SeriesStep::Go;
    }
    bool Run(int number) override
    {
        // Recorded before the stop check: a stopped run still appears in runs, though it leaves y
        // as it was and must not be saved.
        runs.push_back(number);
        if (number == stopAt) return false;
        // Run n gives n * 10 + j at point j, so run 2 holds 20, 21, 22, 23 and each file shows
        // which run it came from.
        for (size_t j = 0; j < y.size(); ++j) y[j] = float(number * 10 + int(j));
        return true;
    }
    const float* PresentY() const override { return y.data(); }
    void SetPresentY(const std::vector<float>& v) override { y = v; }
    std::string failSave;
    bool Save(const std::string& stem) override
    {
        if (stem == failSave) return false;
        files[stem] = y;
        // After a save y holds only -99, so the loop must add a run to its accumulator before
        // saving it. A mean read back from y afterwards would come out wrong.
        y.assign(y.size(), -99.0f); // the text save overwrites the data set's arrays
        return true;
    }
};

TEST(RunSeries, ThreeRunsWithAveragingGiveNumberedFilesAndTheirMean)
{
    FakeSteps steps;
    const RunSeriesResult r = RunSeries(steps, {1, 2, 3}, "B", true, 4);
    EXPECT_EQ(r.saved, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(steps.files.size(), 4u);
    EXPECT_EQ(steps.files["B2"], (std::vector<float>{20, 21, 22, 23}));
    // The mean goes under number 0. At point 0 it is (10 + 20 + 30) / 3 = 20, and the other points
    // follow likewise, so it equals run 2.
    EXPECT_EQ(steps.files["B0"], (std::vector<float>{20, 21, 22, 23}));
}

TEST(RunSeries, StopAndCancelEndTheSeries)
{
    FakeSteps stop;
    stop.stopAt = 3;
    const RunSeriesResult r = RunSeries(stop, {1, 2, 3, 4, 5}, "B", true, 4);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.saved, (std::vector<int>{1, 2}));
    // Averaging was asked for, but a stopped series writes no mean, not even of the two runs
    // already saved.
    EXPECT_EQ(stop.files.count("B0"), 0u);
    EXPECT_EQ(stop.runs, (std::vector<int>{1, 2, 3}));

    FakeSteps cancel;
    cancel.cancelAt = 2;
    const RunSeriesResult c = RunSeries(cancel, {1, 2, 3}, "B", false, 4);
    EXPECT_TRUE(c.cancelled);
    EXPECT_EQ(c.saved, (std::vector<int>{1}));

    FakeSteps aborted;
    aborted.abortAt = 7;
    const RunSeriesResult a = RunSeries(aborted, {3, 7}, "B", false, 4);
    // Abort ends the series as Cancel does but sets its own flag, so a caller can tell the two
    // apart. Run 3, finished earlier, stays saved.
    EXPECT_TRUE(a.aborted);
    EXPECT_FALSE(a.cancelled);
    EXPECT_EQ(a.saved, (std::vector<int>{3}));

    // A file that could not be written is not counted as saved; the series goes on.
    FakeSteps failing;
    failing.failSave = "B2";
    EXPECT_EQ(RunSeries(failing, {1, 2, 3}, "B", false, 4).saved, (std::vector<int>{1, 3}));

    FakeSteps unsaved;
    EXPECT_TRUE(RunSeries(unsaved, {3, 7}, "", true, 4).saved.empty());
    EXPECT_EQ(unsaved.runs, (std::vector<int>{3, 7}));
}

TEST(RunSeries, BaseNamesAndChannelWords)
{
    // Dots count only after the last slash or backslash, so the one in the folder name stays.
    // Within the file name the cut is at the first dot, which is why cv.bin.old gives cv.
    EXPECT_EQ(SeriesBaseName("/data/run.v2/cv.bin"), "/data/run.v2/cv");
    EXPECT_EQ(SeriesBaseName("c:\\my.data\\cv"), "c:\\my.data\\cv");
    EXPECT_EQ(SeriesBaseName("cv.bin.old"), "cv");
    // The argument counts from zero. In these five words the high byte is the index plus one:
    // index 9 gives 2657, which is 0x0A61 with the high byte 10, and index 63 gives 0x40, which is
    // 64.
    EXPECT_EQ(MuxChannelWord(0), 368);
    EXPECT_EQ(MuxChannelWord(2), 0x0350); // channel 3
    EXPECT_EQ(MuxChannelWord(6), 0x0710); // channel 7
    EXPECT_EQ(MuxChannelWord(9), 2657);
    EXPECT_EQ(MuxChannelWord(63), 0x4007);
}

} // namespace
