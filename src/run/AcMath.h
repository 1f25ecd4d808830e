#pragma once
// The arithmetic of the A.C. helpers: potential range for an amplitude, input gain for a
// frequency, current range plus x10 stages for a frequency band, the i/E filter for a
// frequency, the in-place FFT and the peak-bin choice. The engine's AC routines apply
// these and send the commands.
#include <cstdint>

namespace acmath {

// Smallest potential range (0..5) that holds the waveform amplitude a (V).
int PotentialRangeForAmplitude(float a);

struct ImpedanceGain {
    int gain = 1; // 1, 10, 100 or 1000
    int s1 = 0, s2 = 0, s3 = 0;
};
// Input gain for an amplitude (V) at frequency f (Hz) in impedance mode 0..2.
ImpedanceGain SelectImpedanceGain(float amplitude, float f, int impMode);

struct SensitivityStages {
    float scale = 0;         // A/V of the current channel
    int range = 0;           // current-range code sent
    int a = 0, b = 0, c = 0; // x10 stage words
    int stageCount = 0;      // stages the band table switched in
    // Accessory 22: 1 = send its range words (accRange0, accRange1), -1 = reset it.
    int accessoryAction = 0;
    int accRange0 = 0, accRange1 = 0;
    int InputConfig() const { return range + 16 * a + 32 * b + 64 * c; }
};
// Current range and stages for run-time code t (1 = 0.1 A/V .. 12 = 1e-12 A/V) at f (Hz).
SensitivityStages ComputeSensitivityStages(int t, float f, int accessory);

// i/E converter filter for frequency f with current-range code c, and the settling wait
// that follows it.
int IEFilterForFrequency(float f, int c);
struct SettleWait {
    uint32_t ms = 0;
    bool pump = false; // Wait (pumping) rather than a plain sleep
};
SettleWait IEFilterSettleWait(int rangePlusFilter);

// a + 5 - b limited to 0..6.
int ClampGainShift(int a, int b);

// In-place forward complex DFT (no scaling) of n points, n a power of two.
void FFT(float* re, float* im, int n);

// The strictly strongest of bins k-1, k, k+1 (bins outside 0..n-1 are not considered);
// returns false when two share the largest power, leaving the outputs unchanged.
bool PickPeakBin(const float* re, const float* im, int n, int k, float& peakRe, float& peakIm);

// The sine generator's seven words for an amplitude (V, multiplied by 1.414 for the peak)
// and a frequency (Hz), in the order the instrument receives them, and the frequency it
// then really produces (its clock / 2^28 x the phase increment).
struct SineWords {
    int32_t divider2 = 0;   // reload of the second 8-bit divider (252, 216, 56), else 0
    int32_t divider2On = 0; // the second divider is used (1 Hz and below)
    int32_t prescaler = 1;  // 1, 10, 100 or 250
    int32_t phaseLow = 0;   // phase increment modulo 16384
    int32_t phaseHigh = 0;  // phase increment / 16384
    int32_t amplitude = 0;  // amplitude code
    int32_t fullRange = 1;  // 0: small amplitudes at audio frequencies, coded ten times larger
    float frequency = 0;    // the generated frequency
};
SineWords ComputeSineWords(float amplitude, float f);

// The divider b (bStart..254) of the 50 MHz sampling clock whose 2048-sample record spans
// most nearly a whole number of periods of f; 0 when no divider was tried.
float FindFrequencyDivider(float f, int bStart);
// The same search with the figures of the best divider: its ratio of the record's periods to
// the nearest whole count, the record time 2048 b / 5e7 s and that whole count of periods.
struct DividerSearch {
    float divider = 0, ratio = 0, recordTime = 0, cycles = 0;
};
DividerSearch SearchFrequencyDivider(float f, int bStart);

} // namespace acmath
