#pragma once
// The data-processing engine jobs of the plot preparation, each on an engine of its own.
// Every job returns false, leaving its output empty, when the engine refuses (a transform
// longer than the arrays, too few points).
#include <vector>

struct PlotSpectrumResult {
    std::vector<float> x, y; // bins 0..length-1 of x; y holds the engine's y (with extra parts)
    int length = 0;          // transform length (the input padded to a power of two)
};

// First derivative (order 1, 27 points) of y[0..n-1] sampled every interval.
bool PlotDerivative(const float* y, int n, long long dataLength, float interval,
                    std::vector<float>& out);

// Fourier spectrum of x, y [0..count-1]: frequency axis, optional logarithm, magnitude part.
bool PlotFourierSpectrum(int technique, const float* x, const float* y, int count, float interval,
                         bool logarithm, long long dataLength, PlotSpectrumResult& out);

// Band pass of y[0..count-1] around a harmonic bin.
bool PlotBandPass(const float* y, int count, int harmonic, long long dataLength,
                  std::vector<float>& out);
