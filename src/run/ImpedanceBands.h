#pragma once
// The eleven decade bands of the A.C. impedance grid (band 0 = 100 kHz - 1 MHz down to band
// 10 = 10 uHz - 100 uHz) and the arithmetic of one frequency's measurement: the grid, the
// frequency snapped to what the record bands can measure, the expected FFT bin, the
// sensitivity thresholds and the index from an impedance estimate. Pure functions; the
// procedures apply them.
#include <cstdint>

namespace impband {

constexpr int kBands = 11;

// Base (lower edge, Hz) of band b.
double Base(int b);
// The band is entered: its entry tests on High and Low Frequency hold and it has points.
bool Entered(int b, float highFreq, float lowFreq, int pointsPerDecade);
// Grid frequency i (0 .. N - 1) of band b: base x 10^(i / N).
float GridFrequency(int b, int i, int pointsPerDecade);
// Index of the grid frequency nearest the band's start target (High Frequency for band 0,
// min(High, 10 x base) for the others); the first on a tie.
int StartIndex(int b, float highFreq, int pointsPerDecade);

// Bands 0 to 3: the snapped frequency k x step and its bin k (band 0 skips k = 537, band 1
// 2001, band 2 1003).
struct Snap {
    float frequency = 0;
    int bin = 0;
};
Snap SnapToBin(int b, float f);
// Bands 0 to 2: the expected bin of f in an N-point record at the sampling interval dt, and
// whether the signal is folded (it lies above half the rate of the doubling it falls in).
struct ExpectedBin {
    int bin = 0;
    bool folded = false;
};
ExpectedBin ExpectBin(float f, float dt, int n);

// The sensitivity search's thresholds (V at the current converter) for index idx in band b.
struct Thresholds {
    int top = 0;             // the band's highest index
    float overload = 0;      // search overload limit
    float spanTooLarge = -1; // bands 0 to 5 (-1: none)
    float window = -1;       // bands 4 to 10 (-1: none)
    float spanTooSmall = 0;
    float finalOverload = 0; // the final acquisition's limit (applies from index 1)
};
Thresholds ThresholdsFor(int b, int idx);

// Band 0's potential-range factor and magnitude correction at f.
float AmplitudeFactor(float f);
float MagnitudeCorrection(float f);

// The sensitivity index an estimate |Z| (ohm) calls for, within 0 .. top, the cap (above 0)
// and, when lowered, the index in force: the decade of |Z| plus offset, truncated. An
// estimate that is not a positive finite number gives index 0.
int IndexFromEstimate(float zEst, float amplitude, int top, int cap, bool lowered, int indexNow,
                      double offset = 1.6);

// One point of Z from the current and potential phasors: |Z|, the phase (degrees, wrapped
// into -180 .. 180; phI - phE when folded), Z' and Z''. A current of magnitude 0 or a
// non-finite ratio is an invalid reading: false, and zero results.
struct Point {
    float zRe = 0, zIm = 0, zMag = 0, phase = 0;
};
bool ZFromPhasors(double reI, double imI, double reE, double imE, bool folded, Point& out);
// Z' and Z'' of a magnitude and phase (degrees).
void FromPolar(float mag, float phase, Point& out);

// The strongest of bins k - 1, k, k + 1 of an n-point transform with k reduced modulo n and
// the neighbours kept inside 0 .. n - 1; on a tie the centre bin.
void PickPeak(const float* re, const float* im, int n, int k, float& peakRe, float& peakIm);

} // namespace impband
