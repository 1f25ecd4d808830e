#pragma once
// CPeakBaseline: the numbers behind lines drawn on the plot. It finds the data points nearest
// to picked line ends, fits a line over a picked range, measures a peak or a wave against a
// drawn baseline and subtracts a drawn baseline. Built on the stack for one operation; the
// caller fills the inputs and copies the data range [first, last) into X and Y.
#include <cstdint>
#include <vector>

class CPeakBaseline {
public:
    // Arrays of length points (the process-wide data length), zeroed.
    explicit CPeakBaseline(int length);

    // Chooses the ranges and runs the line fit, peak or wave measurement; false when the
    // range is too short (after its message) or the drawn line has no horizontal extent.
    bool Measure();
    // The drawn line's slope removed from Y (its level at the first pick kept).
    void SubtractLine();
    // The first pick's level removed from every Y of the range.
    void SubtractOffset();

    int NearestIndex(float v, int first, int last) const;
    void FitLine(int start, int end);
    void MeasureGaussianPeak();
    void MeasureDiffusivePeak();
    void MeasureSigmoidalWave();

    // Inputs.
    int32_t m_bCathodicPositive = 1;
    int32_t m_nTechnique = 0;
    int32_t m_nPoints = 0;
    int32_t m_nStepPoints = 0;
    int32_t m_nFirst = 0, m_nLast = 0;
    int32_t m_nPeakShape = 0; // 0 Gaussian, 1 diffusive, 2 sigmoidal
    int32_t m_nStep = 0;      // chronoamperometry: 1 forward, 2 reverse
    int32_t m_nPeakPolarity = 0;
    int32_t m_bInverted = 0; // peaks point down from the baseline
    float m_fScanPolarity = 0;
    float m_fIncrE = 0;
    float m_fSampleInterval = 0.001f;
    float m_afPickX[4] = {}, m_afPickY[4] = {}; // line 1 start, end, line 2 start, end
    std::vector<float> m_x, m_y;

    // Results.
    int32_t m_nPeakIndex = 0, m_nHalfBefore = 0, m_nHalfAfter = 0;
    int32_t m_nRange1Start = 0, m_nRange1End = 0, m_nRange2Start = 0, m_nRange2End = 0;
    float m_fSlope = 0, m_fIntercept = 0, m_fCorrelation = 0;
    float m_fHeight = 0, m_fHalfValue = 0, m_fArea = 0, m_fWaveBase = 0;
    // SubtractLine and SubtractOffset: what a point past the range's last one would lose (the
    // correction there, 0 when the line was drawn back towards the range's first point).
    double m_dBeyondLast = 0;

private:
    float Base1(float x) const;
    float Base2(float x) const;
    void PeakAndArea(bool wholeRange);
    void HalfHeight(int from, int to, int startIndex, int& index);
    bool OrderRange1();
    static void TooFew(const char* text);
};
