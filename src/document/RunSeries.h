#pragma once
// The loop shared by repetitive and multiplexer runs: per run, an optional wait, the run
// through the ordinary run path, the numbered save and the sum into a dedicated accumulator
// (the data set's own arrays are overwritten by the text save); optionally the mean.
// The document supplies the steps, so the loop runs the same without a window.
#include <cstdint>
#include <string>
#include <vector>

// Report settings of the Repetitive Runs dialog, kept for the process.
extern int32_t g_nRepPeakShape; // 0 Default, 1 Gaussian, 2 Diffusive, 3 Sigmoidal
extern int32_t g_nRepDataType;  // 0 Original, 1 Semi-derivative, 2 derivative

// Base name of a series: the chosen path without the extension of its last component (a dot
// in a folder name stays).
std::string SeriesBaseName(const std::string& path);
// A path chosen with Browse: its base name as above, and its folder as the data folder
// (left as it is when the path names none).
void TakeSeriesPath(const std::string& path, std::string& base, std::string& folder);
// Channel word of multiplexer channel index k (0..63, channel k + 1).
int32_t MuxChannelWord(int k);

enum class SeriesStep {
    Go,     // run next
    Cancel, // the user ended the series: the end-of-series restoration follows
    Abort,  // the series ends at once (a failed channel switch), without the restoration
};

class CRunSeriesSteps {
public:
    virtual ~CRunSeriesSteps() = default;
    // Before run number `number` (1-based); index counts the runs of this series from 0.
    virtual SeriesStep BeforeRun(int index, int number) = 0;
    // The run; false when it failed or was stopped.
    virtual bool Run(int number) = 0;
    // The present Y values of the last run.
    virtual const float* PresentY() const = 0;
    virtual void SetPresentY(const std::vector<float>& y) = 0;
    // Saves the present data as stem + ".bin" (and ".txt" when the text copy is on); false
    // when the data file could not be written (the save reports it itself).
    virtual bool Save(const std::string& fileStem) = 0;
};

struct RunSeriesResult {
    std::vector<int> saved; // numbers of the runs whose data file was written, in order
    bool stopped = false;   // a run failed or was stopped
    bool cancelled = false; // a prompt was cancelled
    bool aborted = false;   // a step ended the series at once
};

// Runs `numbers` in order; with saving (a non-empty base) each run is saved as base + number,
// and with `average` the mean of all runs (after the last one) as base + "0".
RunSeriesResult RunSeries(CRunSeriesSteps& steps, const std::vector<int>& numbers,
                          const std::string& base, bool average, int dataLength);

// Of base + n + ".bin" for the numbers given, how many exist and can be opened.
int CountExistingSeriesFiles(const std::string& base, const std::vector<int>& numbers);
