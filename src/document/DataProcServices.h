#pragma once
// What the DataProc commands ask of the window shell: their small modal dialogs. Each
// command fills a values record from the document, the dialog edits a copy and hands it
// back only on OK. The GUI installs the dialogs; without them (headless tools) every dialog
// answers Cancel. Tests install their own answers.
#include <cstdint>

// Dialog 245 "Smoothing".
struct SSmoothValues {
    int32_t m_nMethod = 0;   // 0 least squares, 1 Fourier transform
    int32_t m_nPoints = 7;   // least-squares window, odd 5..49
    float m_fCutoff = 30.0f; // 1e-5 .. 10000
    int32_t m_bSmoothAfterRun = 0;
    int32_t m_bOverride = 1;
};

// Dialog 147 "Derivative".
struct SDerivativeValues {
    int32_t m_nOrder = 1;  // 1..5
    int32_t m_nPoints = 7; // odd 5..49, always above the order
    int32_t m_bOverride = 1;
};

// Dialogs with the override check alone: 158 "Integration", 135 "Baseline Correction".
struct SOverrideValues {
    int32_t m_bOverride = 1;
};

// Dialog 143 "Semi-derivative and Semi-integral".
struct SSemiValues {
    int32_t m_nMode = 0; // 0 semi-derivative, 1 semi-integral
    int32_t m_bOverride = 1;
};

// Dialog 159 "Interpolation".
struct SInterpolationValues {
    int32_t m_nFactor = 2; // 2, 4, ... 64
    int32_t m_bOverride = 1;
};

// Dialog 518 "Baseline Fitting & Subtraction".
struct SBaselineFitValues {
    float m_afWindow[10] = {}; // From/To of the five windows
    int32_t m_nOrder = 6;      // 1..9
    int32_t m_nAlgorithm = 0;  // 0 orthogonal, 1 least square
    int32_t m_nAction = 0;     // 0 no action, 1 difference, 2 baseline
    int32_t m_bViewBaseline = 0;
    int32_t m_bViewDifference = 0;
};

// Dialog 228 "Data Point Removing".
struct SPointRemovingValues {
    int32_t m_nTechnique = 0; // input: the beginning count is locked for cyclic voltammetry
    int32_t m_nBegin = 0;
    int32_t m_nEnd = 0;
    int32_t m_bOverride = 1;
};

// The "Data Point Modifying" chooser: dialog 167 (segment), 166 (data set) or 169.
struct SPointModifyValues {
    int32_t m_nTechnique = 0; // input: picks the dialog
    int32_t m_nSelection = 0;
    int32_t m_bOverride = 1;
};

// Dialog 165 "Math Operation".
struct SMathValues {
    int32_t m_nOperation = 0; // 0 add .. 8 reciprocal
    int32_t m_nData = 1;      // 0 X, 1 Y, 2 Y2
    float m_fAdd = 0, m_fSub = 0, m_fMul = 1, m_fDiv = 1;
    int32_t m_bOverride = 1;
};

// Dialog 154 "Fourier Spectrum".
struct SFourierValues {
    int32_t m_bOverride = 0;
    int32_t m_nYExpression = 0; // 0 magnitude, 1 real, 2 imag
    int32_t m_nTechnique = 0;   // input: the X-scale rules
    int32_t m_nXScale = 0;      // 0 component, 1 Hz, 2 1/V
    int32_t m_nYScale = 0;      // 0 linear, 1 logarithmic
};

// The dialog ids the point-modify chooser shows, by technique.
int PointModifyDialogId(int32_t nTechnique);
// The X scale the Fourier dialog shows on opening, and after a click on an X-scale radio.
int32_t FourierOpeningXScale(int32_t nTechnique, int32_t nStored);
int32_t FourierClickedXScale(int32_t nTechnique, int32_t nClicked);
// A derivative window made greater than the order: raised once by 2 when it is not.
int32_t DerivativeWindowFor(int32_t nOrder, int32_t nPoints);

class CDataProcDialogs {
public:
    virtual ~CDataProcDialogs() = default;
    // Each: IDOK (1) with the values edited, or IDCANCEL (2) with them untouched.
    virtual int RunSmooth(SSmoothValues& /*v*/) { return 2; }
    virtual int RunDerivative(SDerivativeValues& /*v*/) { return 2; }
    virtual int RunIntegration(SOverrideValues& /*v*/) { return 2; }
    virtual int RunSemi(SSemiValues& /*v*/) { return 2; }
    virtual int RunInterpolation(SInterpolationValues& /*v*/) { return 2; }
    virtual int RunBaselineFit(SBaselineFitValues& /*v*/) { return 2; }
    virtual int RunBaselineCorrection(SOverrideValues& /*v*/) { return 2; }
    virtual int RunPointRemoving(SPointRemovingValues& /*v*/) { return 2; }
    virtual int RunPointModify(SPointModifyValues& /*v*/) { return 2; }
    virtual int RunMath(SMathValues& /*v*/) { return 2; }
    virtual int RunFourier(SFourierValues& /*v*/) { return 2; }

    static CDataProcDialogs& Get();
    static CDataProcDialogs* Install(CDataProcDialogs* dialogs); // returns the previous one
};
