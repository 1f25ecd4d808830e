#pragma once
// The loop shared by repetitive and multiplexer runs: per run, an optional wait, the run
// through the ordinary run path, the numbered save and the sum into a dedicated accumulator
// (the data set's own arrays are overwritten by the text save); optionally the mean.
// The document supplies the steps, so the loop runs the same without a window.
#include <cstdint>
#include <string>
#include <vector>

// Base name of a series: the chosen path without the extension of its last component (a dot
// in a folder name stays).
std::string SeriesBaseName(const std::string& path);
// Channel word of multiplexer channel index k (0..63, channel k + 1).
int32_t MuxChannelWord(int k);

class CRunSeriesSteps {
public:
    virtual ~CRunSeriesSteps() = default;
    // Before run number `number` (1-based); false ends the series (the user's Cancel).
    virtual bool BeforeRun(int index, int number) = 0;
    // The run; false when it failed or was stopped.
    virtual bool Run(int number) = 0;
    // The present Y values of the last run.
    virtual const float* PresentY() const = 0;
    virtual void SetPresentY(const std::vector<float>& y) = 0;
    // Saves the present data as base + suffix + ".bin" (and ".txt" when the text copy is on).
    virtual void Save(const std::string& fileStem) = 0;
};

struct RunSeriesResult {
    std::vector<int> saved; // numbers of the runs saved, in order
    bool stopped = false;   // a run failed or was stopped
    bool cancelled = false; // a prompt was cancelled
};

// Runs `numbers` in order; with saving (a non-empty base) each run is saved as base + number,
// and with `average` the mean of all runs (after the last one) as base + "0".
RunSeriesResult RunSeries(CRunSeriesSteps& steps, const std::vector<int>& numbers, const std::string& base,
                          bool average, int dataLength);
