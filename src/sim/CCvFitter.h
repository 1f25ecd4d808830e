#pragma once
// The CV fitting engine embedded in each document: fits the constants of a reaction mechanism
// (per line ko or kf, Eo or kb, alpha, and the double-layer capacitance) to a measured cyclic
// voltammogram by a restarting simplex search. Each trial vector is simulated by the CV
// simulator; the error is the rms difference of the two curves scaled to a peak of 1 over the
// fit window. The core draws nothing: the host is told of progress through a callback and
// asks for a stop through an atomic flag, so the iteration can run on a worker thread.
#include "sim/CSimMechanism.h"
#include "sim/CvFitParams.h"
#include "sim/SimSetup.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vnk {
class DrawSurface;
}
class CCvSimulator;

class CCvFitter {
public:
    static constexpr int kMaxPoints = 130000;
    static constexpr int kVector = 43; // 3 x 13 lines + capacitance, 1-based
    static constexpr int kMaxIterationsDefault = 200000;

    CCvFitter();
    ~CCvFitter();

    int32_t m_bFitting = 0; // a fit is running

    // ---- Inputs the caller fills before a fit ----
    CSimMechanism m_mech; // the prepared mechanism (rows, species, diffusion, temperature)
    std::vector<float> m_afCurrent; // measured current per point, A
    int32_t m_nPoints = 0;
    float m_fInitE = 0, m_fHighE = 0, m_fLowE = 0, m_fScanRate = 0.1f;
    float m_fInitPolarity = 0, m_fSegments = 2, m_fSampleInterval = 0.001f;
    float m_afDocKoKf[vnk::sim::kLineCells] = {}, m_afDocEoKb[vnk::sim::kLineCells] = {};
    float m_afDocAlpha[vnk::sim::kLineCells] = {};
    float m_fDocCapacitance = 0;
    int32_t m_bDimensionless = 1;
    int32_t m_nSystem = 0;

    // ---- The values of the CV Fitting Parameter dialog ----
    float m_afUserKoKf[vnk::sim::kLineCells] = {}, m_afUserEoKb[vnk::sim::kLineCells] = {};
    float m_afUserAlpha[vnk::sim::kLineCells] = {};
    float m_fUserCapacitance = 1.0f;
    int32_t m_abHeldKoKf[vnk::sim::kLineCells] = {}, m_abHeldEoKb[vnk::sim::kLineCells] = {};
    int32_t m_abHeldAlpha[vnk::sim::kLineCells] = {};
    int32_t m_bHeldCapacitance = 0;
    // The constants listed beside the plot leave the capacitance out while this is set.
    int32_t m_bOmitCapacitance = 1;
    double m_dTolerance = 1e-7;
    float m_fFitLowE = 0, m_fFitHighE = 0;
    int32_t m_nSkip = 1;
    int32_t m_nMaxSkip = 1;
    int32_t m_bNewData = 1;

    // ---- Results ----
    double m_adKoKf[vnk::sim::kLineCells] = {}, m_adEoKb[vnk::sim::kLineCells] = {};
    double m_adAlpha[vnk::sim::kLineCells] = {};
    double m_dCapacitance = 0;
    double m_adParams[kVector] = {};
    double m_dError = 1.2e20;
    std::vector<float> m_afSimCurrent; // fitted current in amperes-scale units, per point
    std::vector<double> m_adPotential;
    std::vector<float> m_afSweepSign;
    // From the height of the measured curve against the simulated one (the error compares
    // shapes only): the diffusion coefficients of a diffusive system, with each ko rescaled so
    // the shape stays, or the surface concentrations of a surface system.
    int32_t m_bAmplitudeFitted = 0;
    double m_adFitDiffusion[vnk::sim::kSpeciesCells] = {};
    double m_adFitConc[vnk::sim::kSpeciesCells] = {};
    // What the height asked of a diffusive system: the species it gives the D of (0 none),
    // that D even where the set-up cannot hold it, and the area that gives the same height
    // with the set-up's D. Per species how its D followed: 0 scaled with the wave's (the
    // set-up gives them the same), 1 kept as in the set-up (Eo and ko of the couple moved
    // with it), 2 scaled in the set-up's ratio (the curve does not give it).
    int32_t m_nHeightSpecies = 0;
    double m_dHeightD = 0, m_dHeightArea = 0;
    int32_t m_anDiffusionRule[vnk::sim::kSpeciesCells] = {};
    // Eo and ko of line 1 as the search left them, with the set-up's D's.
    double m_dEoBeforeHeight = 0, m_dKoBeforeHeight = 0;
    // A lone couple whose product the set-up gives a D other than the reactant's: that
    // species, and Eo and ko of line 1 with its D the same as the reactant's (0: none).
    int32_t m_nAlikeSpecies = 0;
    double m_dEoAlikeD = 0, m_dKoAlikeD = 0;
    // How the search ended: at the tolerance, stopped by the user, or on one of its limits
    // (more than 35 restarts, 200000 iterations), where the best vector found is no answer.
    enum class EFitEnd { None, Converged, Stopped, RestartLimit, IterationLimit };
    EFitEnd m_eEnd = EFitEnd::None;
    // A free constant the data do not determine: moved to `moved`, the fitted curve changes by
    // less than m_dUnseen.
    struct SLooseConstant {
        int param;    // its place in the parameter vector
        double value; // the fitted value
        std::vector<double> moved;
    };
    std::vector<SLooseConstant> m_aLoose;
    double m_dNoise = 0;        // the data's noise, rms in units of the peak current (as the error)
    double m_dUnseen = 0;       // the larger of that noise and the fit error
    int32_t m_nEvaluations = 0; // vectors evaluated
    int32_t m_nSimulations = 0; // of those, the ones simulated (the others were remembered)
    int32_t m_nIterations = 0;

    // ---- Working state ----
    int32_t m_nReactions = 0, m_nSpecies = 0, m_nParams = 1;
    int32_t m_anKind[vnk::sim::kLineCells] = {};
    int32_t m_nFreeLine = 0, m_nFree = 0;
    int32_t m_anFreeIndex[kVector] = {};
    int32_t m_anRank[kVector] = {};
    double m_adBestParams[kVector] = {};
    double m_dBestError = 1.2e20;
    double m_aadVertex[kVector - 1][kVector] = {};
    double m_adVertexError[kVector - 1] = {};
    double m_adDocParams[kVector] = {};
    double m_dDocError = 1e20;
    int32_t m_bDocFits = 0;
    float m_fCurrentScale = 1;
    std::vector<float> m_afNormCurrent;
    float m_fEstCapacitance = 1;
    float m_afKoStart[vnk::sim::kLineCells] = {}, m_afEoStart[vnk::sim::kLineCells] = {};
    float m_afPeakSeparation[vnk::sim::kLineCells] = {};
    int32_t m_nDetermined = 0;
    int32_t m_anDetermined[vnk::sim::kLineCells] = {};
    int32_t m_nMaxIndex = 0, m_nMinIndex = 0;
    int32_t m_bPeakAtHigherE = 0;
    int32_t m_nMinPeaks = 0, m_nMaxPeaks = 0;
    int32_t m_anMinPeak[vnk::sim::kLineCells] = {}, m_anMaxPeak[vnk::sim::kLineCells] = {};
    double m_adStartConc[vnk::sim::kSpeciesCells] = {};
    double m_dTotalConc = 0.001;
    // The set-up's concentrations and their sum, taken before the fit (the equilibrium of each
    // trial vector works on fractions in the set-up's place).
    double m_adSetupConc[vnk::sim::kSpeciesCells] = {};
    double m_dSetupConc = 0;
    int32_t m_nStall = 0, m_nCollapses = 0, m_nRestarts = 0;
    int32_t m_nWorst = 0, m_nSecondWorst = 0, m_nBest = 0;
    int32_t m_nMaxIterations = kMaxIterationsDefault;

    // Stop request (Stop Run, Esc) from any thread while the iteration runs. Whoever starts
    // a fit clears it (the CV Fitting command, Fit); the search itself never does.
    std::atomic<int> m_bStopRequest{1};
    // Called from the fitting thread when the error improves (iteration, error).
    std::function<void(int, double)> m_onProgress;
    // Called from the fitting thread as it begins, before the first evaluation (a test holds
    // the search there to act while it is being set up).
    std::function<void()> m_onSearchStart;

    // ---- The fit ----
    // The checks before a fit: 0 when the data can be fitted, else a message for the user.
    const char* RefusalText() const;
    // Preparation, start values and the first evaluation; 0 when the fit is refused
    // (more than 12 Determined lines).
    int BeginFit();
    // Takes the dialog's values: 1 something to fit, 3 nothing free (the curve is computed).
    int AcceptFitParameters();
    // The search itself (may run on a worker thread); returns the final error.
    double RunSearch();
    // One whole fit without the dialog: Begin, Accept, Search. 1 when a fitted curve exists.
    int Fit();
    // After the fit: the diffusion coefficients or surface concentrations from the curve's
    // height (see m_bAmplitudeFitted); nothing when the current is dimensionless or the
    // set-up has no concentration or area.
    void DeriveAmplitudeConstants();
    // The species the wave draws on: the one with the larger share at the start.
    int WaveSpecies() const;
    // What DeriveAmplitudeConstants changed, named for the user with the set-up's values and
    // the area it read them with, how each other D followed and the Eo and ko that go with
    // it, or the D the height would need where the set-up cannot hold it; "" when it changed
    // nothing shown to three digits.
    std::string HeightReport() const;
    // After the search (CCvFitterReport.cpp): each free constant moved a step either way
    // (a rate constant or kb tenfold, Eo 10 mV, alpha 0.1, the capacitance twofold) with the
    // others kept; those whose curve stays within m_dUnseen of the fitted one go into m_aLoose.
    // Two evaluations a constant.
    void CheckDeterminacy();
    // The rms noise of the measured curve inside the window, from the second differences of
    // consecutive points, in units of the peak current; at least a thousandth of it.
    double DataNoise() const;
    // What the user must know of the fit's result: that it ended on a limit, that the data do
    // not determine some constants; "" when neither.
    std::string FitReport() const;
    // How a report names a constant: "ko of line 1", "Cdl".
    std::string ConstantName(int param) const;

    // ---- Steps ----
    void PrepareFit();
    void OfferFitParameters(); // dialog defaults into the user values (start of the dialog)
    double Evaluate(double* P, bool bFull);
    double ComputeFitError();
    void NormaliseCurve(bool bSimulated);
    int RecomputeEquilibrium(double* Q);
    void Simulate();
    void BuildPotentialAxis();
    void FindPeaks();
    void EstimateStartValues();
    // The Eo start of a line from the mean of its peak potentials, to the millivolt.
    static double FormEoStart(double e, bool electron);
    void SearchSweeps(const int* low, int nLow, const int* high);
    static void StretchPeakList(int* list, int c, int n);
    int BuildSimplex(int mode);
    double IterateFit();
    int SimplexStep();
    void RankVertices();
    int PumpMessages() const { return m_bStopRequest.load(); }

    // ---- The CV Fitting Parameter dialog (CCvFitterDialog.cpp) ----
    // The values the dialog opens with (after BeginFit).
    vnk::sim::CvFitParams OfferDialogValues();
    // The values of its OK; AcceptFitParameters then builds the free map.
    void TakeDialogValues(const vnk::sim::CvFitParams& p);
    // The tolerance, skip and window kept from the last OK go back to their start-up values.
    static void ForgetDialogValues();

    // ---- The search on a worker thread (CCvFitterJob.cpp) ----
    // Starts RunSearch on a worker; progress is kept for the drawing thread.
    void StartSearch();
    bool SearchDone() const { return m_bSearchDone.load(); }
    // The search's pass (1 for the first simplex, one more at every restart), for the
    // progress line the view shows while the search runs.
    std::atomic<int> m_nPass{0};
    void JoinSearch();
    // Copies the newest progress into the shown curve and error; false when nothing new.
    bool TakeProgress(int* iteration);

    // ---- Drawing in the view (CCvFitterView.cpp) ----
    // The plot mapping: potential at the left edge, logical units per volt and per ampere,
    // the plot box's lower left corner and its top.
    float m_fPlotXStart = 0, m_fPlotXEnd = 0, m_fPlotYStart = 0, m_fPlotYEnd = 0;
    float m_fXScale = 1, m_fYScale = 1;
    int32_t m_nPlotLeft = 2000, m_nPlotBottom = 2000, m_nPlotTop = 9500;
    std::vector<int32_t> m_anCurveX, m_anCurveY, m_anFitY;
    float m_fShownLowE = 0, m_fShownHighE = 0, m_fPrevLowE = 0, m_fPrevHighE = 0;
    uint32_t m_dwStartTick = 0, m_dwElapsed = 0;
    double m_dErrorCeiling = 1e20;
    uint32_t m_crFit = 0x003F3F00;       // RGB(0, 63, 63)
    std::vector<float> m_afShownCurrent; // the fitted curve as last taken for drawing
    double m_dShownError = 1e20;
    int32_t m_nShownSkip = 1;

    // Maps the measured curve into the plot (after the mapping is set).
    void MapMeasuredCurve(const float* potential);
    void ShowCurrentState(); // the live values become the shown ones (no search running)
    void DrawFitCurves(vnk::DrawSurface* pDC);
    void DrawFitError(vnk::DrawSurface* pDC, int iteration);
    void DrawWindowChange(vnk::DrawSurface* pDC);
    void DrawFitWindow(vnk::DrawSurface* pDC);
    void DrawElapsedTime(vnk::DrawSurface* pDC, bool update);
    bool WindowEndShown(float e) const;
    // In-place compaction of number texts: "0.250" -> "0.25", "1.5e-005" -> "1.5e-5".
    static int TrimZeros(char* text);
    static int TrimExponent(char* text);

private:
    void DrawWindowEnd(vnk::DrawSurface* pDC, float e, bool label);
    std::thread m_worker;
    std::atomic<bool> m_bSearchDone{true};
    std::mutex m_progressMutex;
    std::vector<float> m_afProgressCurrent;
    double m_dProgressError = 1e20;
    int m_nProgressIteration = 0;
    int m_nProgressSkip = 1;
    bool m_bProgressFresh = false;
    // Evaluations remembered within one fit. The search evaluates the same vectors again and
    // again (every vertex in every iteration); an evaluation depends on nothing but the
    // vector, the skip and the window, so its error and curve are taken from here.
    struct Recorded {
        double q[kVector];
        int skip;
        float lowE, highE;
        double error;
        bool normalised;          // the measured curve was normalised for this vector
        std::vector<float> curve; // the curve at every skip-th point
        uint64_t used;
    };
    std::vector<Recorded> m_remembered;
    uint64_t m_nRememberClock = 0;
    int m_nMeasuredNormalised = 0; // counts NormaliseCurve of the measured curve
    Recorded* Recall(const double* Q);
    void Remember(const double* Q, double error, bool normalised);
    void Forget() { m_remembered.clear(); }
    std::unique_ptr<CCvSimulator> m_sim;
    int m_nSimLength = 0;
    int m_nSimSkip = 0;
    bool IsElectronLine(int L) const { return m_anKind[L] == 1 || m_anKind[L] == 2; }
};
