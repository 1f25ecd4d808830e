#pragma once
// The numerical data-processing engine: least-squares smoothing and differentiation,
// Fourier smoothing and band pass, integrals and semi-integrals, interpolation, arithmetic,
// Fourier spectra, peak searches, baselines and regression.
//
// Every user builds one for one job, copies x and y into m_pfX and m_pfY, sets the
// parameters the operation reads, calls the operation over a half-open index range
// [start, end) and reads the results back. Operations return a DataProcStatus; on any
// status but DP_OK the data are left as they were (the caller turns the status into its
// own message). The work arrays are float; the polynomial fits run in double.

#include <cstddef>
#include <cstdint>

namespace peakline {
class PointBlocks;
}

enum DataProcStatus {
    DP_OK = 0,
    DP_SHORT_RANGE,   // the range holds too few points for the operation: nothing changed
    DP_BAD_RANGE,     // the range or transform length lies outside the arrays
    DP_BAD_PARAMETER, // a zero interval, scan rate, step period, divisor or factor
    DP_NO_MEMORY,     // the engine's arrays could not be allocated
    DP_DEGENERATE,    // the data admit no unique result (regression over one x)
};

class CDataProc {
public:
    enum {
        kWeightSize = 49,
        kWeightCentre = 24,
        kMaxPeaks = 30,
        kPeakColumns = 17,
        kMaxCoeff = 31,
        kMaxCurrentPeaks = 28
    };

    // Allocates five zeroed float arrays of nLength points (the process-wide data length
    // g_nDataLength by default) and the weight table. IsValid() is false when the memory
    // could not be had; every operation then returns DP_NO_MEMORY.
    CDataProc();
    explicit CDataProc(int nLength);
    ~CDataProc();
    CDataProc(const CDataProc&) = delete;
    CDataProc& operator=(const CDataProc&) = delete;

    bool IsValid() const { return m_pfBase != nullptr; }
    int Length() const { return m_nLength; }

    // Smoothing and the least-squares convolution machinery.
    DataProcStatus Smooth(int start, int end);
    DataProcStatus FftSmooth(int start, int end);
    DataProcStatus SmoothEnd(int start, int end);
    DataProcStatus SmoothEnds(int start, int end);
    DataProcStatus NotchFilter(int start, int end);
    DataProcStatus FftBandPass(int count, int harmonic);
    DataProcStatus Fft(int n);
    DataProcStatus Convolve(int start, int end);
    void ComputeWeights(int m, int n, int s);
    static double SgWeight(int i, int t, int m, int n, int s);
    static double GramPoly(int i, int m, int k, int s);
    static double GenFact(int a, int b);

    // Transforms of the y data.
    DataProcStatus Derivative(int start, int end);
    DataProcStatus Integrate(int start, int end);
    DataProcStatus SemiDerivative(int start, int end);
    DataProcStatus SemiIntegrate(int start, int end);
    DataProcStatus SemiIntegrateFft(int start, int end);
    DataProcStatus Interpolate(int start, int end, int factor);
    DataProcStatus MathOperation(int operation);
    DataProcStatus FourierSpectrum(int start, int end);

    // Peak search.
    DataProcStatus FindPeaks(int start, int end);
    DataProcStatus FindCurrentPeaks(int start, int end);
    int FindLeftBase(int from, int limit, int rising) const;
    int FindRightBase(int from, int limit, int rising) const;
    // The measures of the peak between the work indices; false when its baseline has no
    // extent in x or the indices leave the arrays.
    bool MeasurePeak();
    bool MeasureDiffusivePeak();
    bool MeasureWave();

    // Regression and baselines.
    DataProcStatus LinearRegression(int start, int end);
    DataProcStatus FitOrthogonalPolynomial(int points, int order);
    DataProcStatus FitBestSubset();
    void EvaluatePolynomial(const double* c);
    // The names the analysis commands use for the two baseline fits.
    DataProcStatus FitOrthogonalBaseline(int points, int order)
    {
        return FitOrthogonalPolynomial(points, order);
    }
    DataProcStatus FitLeastSquaresBaseline() { return FitBestSubset(); }

    // Dense linear algebra of the fits (n at most 30, row-major n x n).
    static bool SolvePolynomial(int order, const double* x, const double* y, double* coeff);
    static void InvertMatrix(int n, double* a);
    static void GaussJordan(int n, double* a);
    static void MultiplyMatrixVector(int n, const double* a, const double* v, double* out);
    double RelativeFitError(const double* coeff) const;

    // Settings and results, in the engine's declaration order.
    int m_bCathodicPositive = 1;
    int m_bNotchApplied = 0;
    int m_bNotch2ndHarmonic = 0;
    int m_bNotch3rdHarmonic = 0;
    int m_nTechnique = 0;
    int m_nLineFrequency = 60;
    int m_nPoints = 0;
    int m_nFitPoints = 0;
    int m_nOrder = 0;
    int m_nWindow = 5;
    int m_nSmoothMode = 0;
    int m_nSmoothPoints = 7;
    int m_nDerivPoints = 7;
    int m_nDerivOrder = 1;
    int m_bSemiIntegral = 0;
    int m_nFtXQuantity = 0;
    int m_bFtLog = 0;
    int m_nFtComponent = 0;
    int m_nPeakShape = 0;
    int m_nCurrentPeakPolarity = 1;
    int m_bNegativePeaks = 0;
    int m_nPeaks = 0;
    // Points visited by the last peak search's base walks and peak measurements: the search's
    // work, which grows with the points searched, not with points x search range.
    mutable int64_t m_nSearchSteps = 0;
    int m_iPeak = 0;
    int m_iHalfLeft = 0;
    int m_iHalfRight = 0;
    int m_iBaseLeft = 0;
    int m_iBaseRight = 0;
    int m_iTangentLeft = 0;
    int m_iTangentRight = 0;
    int m_aiPeakStart[kMaxPeaks] = {};
    int m_aiPeakEnd[kMaxPeaks] = {};
    float m_fScanPolarity = 0.0f;
    float m_fScanRate = 0.1f;
    float m_fInterval = 0.001f;
    float m_fStepPeriod = 0.1f;
    float m_fMinHeight = 1e-9f;
    float m_fSearchRange = 0.5f;
    float m_fMaxHalfWidth = 100.0f;
    float m_afOperand[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_fCutoff = 30.0f;
    float m_fNotchHalfWidth = 10.0f;
    float m_fSlope = 0.0f;
    float m_fIntercept = 0.0f;
    float m_fCorrelation = 0.0f;
    float m_fPeakHeight = 0.0f;
    float m_fHalfValue = 0.0f;
    float m_fPeakArea = 0.0f;
    float m_fTangentAtPeak = 0.0f;
    float m_afBaseX[4] = {};
    float m_afBaseY[4] = {};
    float m_afPeakTable[kPeakColumns][kMaxPeaks] = {}; // [column][row]
    double m_adCoeff[kMaxCoeff] = {};
    float* m_pfX = nullptr;
    float* m_pfY = nullptr;
    float* m_pfRe = nullptr;
    float* m_pfIm = nullptr;
    float* m_pfBase = nullptr;
    float* m_pfWeights = nullptr; // [t + 24][i + 24], kWeightSize x kWeightSize

private:
    // Smooths the last half window of [start, end), and the first one too when head is set.
    DataProcStatus SmoothEdges(int start, int end, bool head);
    struct Trend {
        double b; // mean of the first points
        double c; // trend per point
    };
    bool RangeOk(int start, int end) const
    {
        return start >= 0 && start <= end && end <= m_nLength;
    }
    float& Weight(int t, int i)
    {
        return m_pfWeights[(t + kWeightCentre) * kWeightSize + i + kWeightCentre];
    }
    int ConvolveHalfWidth(int window, int n) const;
    void ConvolveRows(const float* y, float* out, int start, int end, int m);
    void ConvolveEdges(const float* y, float* out, int start, int end, int m, bool first,
                       bool last);
    Trend DetrendedFrame(int start, int end, int N);
    void InverseFft(int N);
    double PerPointTime() const;
    void ZeroBins(int from, int to);
    bool MeasureOverLine(bool risingSideOnly);
    // MeasureOverLine in two parts: the peak and its left half-height point (what a candidate
    // is judged by), then its area and right half-height point (what a found peak records).
    bool LocateOverLine(const peakline::PointBlocks* blocks);
    void FinishOverLine(bool risingSideOnly);
    bool MeasureWaveOver(const peakline::PointBlocks* blocks);
    void RecordPeakRow(int shape);
    void SetPolarity(int direction);
    bool IsPeakCandidate(const float* d, int i, int h) const;
    static int NextPow2(int n);

    DataProcStatus SemiConvolve(int start, int end, bool integral, float* re, float* im, int M);

    // Fourier kernels (split real and imaginary arrays; the small tables must exist).
    void Transform(float* re, float* im, int N);
    void InverseTransform(float* re, float* im, int N);
    void FftPasses(float* re, float* im, int N);
    void BitReverse(float* re, float* im, int N);
    void EnsureSmallTwiddles();
    bool TransformReady()
    {
        EnsureSmallTwiddles();
        return m_pfTwiddle != nullptr;
    }
    // The checks before a transform: of the points of [start, end), giving their count n and
    // the padded length N; of count points, a power of two.
    DataProcStatus TransformFrame(int start, int end, int& n, int& N);
    DataProcStatus TransformLength(int count);

    int m_nLength = 0;
    size_t m_nBlockBytes = 0;     // mapped size of each array block, 0 for heap blocks
    float* m_pfTwiddle = nullptr; // tables of the in-cache transform levels
};
