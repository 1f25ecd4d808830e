/*
 * Carries a series of numbered runs from file naming to the saved mean. RunSeries asks the steps
 * object for leave before each run, performs the run, adds its Y values to a local sum and saves
 * it under the base name plus its number. A refused step or a failed run ends the loop, and the
 * result tells which of these happened.
 */
#include "document/RunSeries.h"

#include <fstream>

int32_t g_nRepPeakShape = 0;
int32_t g_nRepDataType = 0;

std::string SeriesBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The search starts after the last slash and stops at the first dot, so "a.b/run.bin" gives
    // "a.b/run".
    const size_t dot = path.find('.', nameStart);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

void TakeSeriesPath(const std::string& path, std::string& base, std::string& folder)
{
    base = SeriesBaseName(path);
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) folder = path.substr(0, slash);
}

// Index 0 gives 256 + 112 + 0 = 368, and index 9 gives 2560 + 96 + 1 = 2657.
int32_t MuxChannelWord(int k) { return 256 * (k + 1) + 16 * (7 - k % 8) + k / 8; }

int CountExistingSeriesFiles(const std::string& base, const std::vector<int>& numbers)
{
    int count = 0;
    for (int n : numbers) {
        std::ifstream f(base + std::to_string(n) + ".bin", std::ios::binary);
        if (f.is_open()) ++count;
    }
    return count;
}

RunSeriesResult RunSeries(CRunSeriesSteps& steps, const std::vector<int>& numbers,
                          const std::string& base, bool average, int dataLength)
{
    RunSeriesResult result;
    const bool saving = !base.empty();
    // A zero or negative length gives an empty sum, so no Y value is read.
    std::vector<double> sum(size_t(dataLength > 0 ? dataLength : 0), 0.0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        const SeriesStep step = steps.BeforeRun(int(i), numbers[i]);
        if (step != SeriesStep::Go) {
            (step == SeriesStep::Cancel ? result.cancelled : result.aborted) = true;
            break;
        }
        if (!steps.Run(numbers[i])) {
            result.stopped = true;
            break;
        }
        if (!saving) continue;
        const float* y = steps.PresentY();
        // Must come before Save, because the text save overwrites the arrays that y points into.
        for (size_t j = 0; j < sum.size(); ++j) sum[j] += y[j];
        if (steps.Save(base + std::to_string(numbers[i]))) result.saved.push_back(numbers[i]);
        // Reached only when no run broke the loop, so the sum holds exactly numbers.size() runs.
        // The mean replaces the present Y values and is not listed in saved.
        if (average && i + 1 == numbers.size()) {
            std::vector<float> mean(sum.size());
            for (size_t j = 0; j < sum.size(); ++j)
                mean[j] = float(sum[j] / double(numbers.size()));
            steps.SetPresentY(mean);
            steps.Save(base + "0");
        }
    }
    return result;
}
