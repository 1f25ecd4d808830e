#pragma once
// One CV simulation of a reaction mechanism by implicit finite differences: a diffusive
// system (semi-infinite planar diffusion on an expanding grid) or a surface-confined one.
// The engine draws nothing itself; a display hooks in through the observer, which is also
// how the run-control requests (stop, pause, reverse) reach the loop.
#include "sim/SimMatrix.h"
#include "sim/SimSetup.h"

#include <cstdint>
#include <vector>

class CCvSimulator {
public:
    // What the loop asks and tells its host once per potential step.
    class Observer {
    public:
        virtual ~Observer() = default;
        // Called before the step: 1 ends the simulation (stop; pauses are served inside).
        virtual int PollRunControl() { return 0; }
        // A reverse-scan request, taken (and cleared) by the call.
        virtual bool TakeReverseRequest() { return false; }
        // The point just computed (index k, its stored values, the segment counter).
        virtual void OnPoint(int /*k*/, float /*e*/, float /*i*/, int /*seg*/) {}
        // About every 10 mV, before the step's point: the concentration profile may be redrawn.
        virtual void OnProfileDue() {}
    };

    static constexpr int kGridPoints = 150;
    static constexpr int kGridLimit = 148; // largest grid in use; the arrays hold two more

    explicit CCvSimulator(int nDataLength);

    // ---- Inputs ----
    int m_nTechnique = 0; // 0 CV, 1 LSV
    int m_nSystem = 0;    // 0 diffusive, 1 surface-confined
    int m_nSpecies = 1;
    int m_nReactions = 0;
    char m_szSpecies[vnk::sim::kSpeciesCells] = {};
    char m_acReactions[vnk::sim::kLineCells][vnk::sim::kLineBytes] = {};
    double m_adKoKf[vnk::sim::kLineCells] = {};
    double m_adEoKb[vnk::sim::kLineCells] = {};
    double m_adAlpha[vnk::sim::kLineCells] = {};
    double m_adConc[vnk::sim::kSpeciesCells] = {};
    double m_adDiffusion[vnk::sim::kSpeciesCells] = {};
    float m_fInitE = 0, m_fFinalE = 0, m_fHighE = 0, m_fLowE = 0;
    float m_fSegments = 2;
    float m_fInitPolarity = 0;
    float m_fScanRate = 0.1f;
    float m_fSampleInterval = 0.001f;
    double m_dTemperatureC = 25.0;
    double m_dArea = 1.0;
    double m_dCapacitance = 0.0; // microfarad
    int m_nDelayUs = 0;
    int m_bDimensionless = 0;
    int m_bCathodicPositive = 1;
    // Implicit time sub-steps inside each potential step; 0 takes as many as keep the peaks
    // where a finely stepped simulation puts them (SubStepsFor).
    int m_nSubSteps = 0;

    // Copies a set-up (concentrations at equilibrium when it asks for that).
    void TakeSetup(const vnk::sim::SimSetup& s, int technique);

    // ---- Outputs ----
    std::vector<float> m_pfE, m_pfI; // m_nPoints + 2 after Run (the spare holds steps past the end)
    int m_nPoints = 0;
    float m_fSegmentsDone = 0;
    float m_fStep = 0.001f;
    int m_bReversed = 0;

    // 0 when the potential limits are refused (after its message), else 1.
    int Run(Observer* observer = nullptr);
    // The limit check alone: 0 ok, else the error code 1 or 2.
    int CheckLimits() const;
    static const char* SimErrorText(int code);

    // ---- Working state, readable by a display and by tests ----
    int m_nGridMax = 0;
    int m_nGrid = 0;
    double m_dTau = 0, m_dStepRatio = 0, m_dTotalConc = 0;
    double m_adLambda[vnk::sim::kSpeciesCells] = {};
    double m_adGridPos[kGridPoints] = {};
    int m_nElectronSteps = 0;
    int m_bNonlinear = 0;
    vnk::sim::ReactionRow m_aReactions[vnk::sim::kLineCells];
    // Fraction of species s at grid point x (diffusive; point 0 the surface) or the surface
    // fraction (surface system, x ignored).
    double Fraction(int s, int x) const;
    // The diffusion coefficient the dimensionless current of a diffusive system is scaled by
    // (that of the reactant of the first electron-transfer step of the last simulation).
    double ReferenceDiffusion() const
    {
        return m_nElectronSteps > 0 ? m_adDiffusion[m_aSteps[1].reactant] : 1.0;
    }

    // ---- Steps of the engine (CCvSimulatorTerms.cpp, CCvSimulatorSolve.cpp) ----
    void DecodeReactions();
    void BuildSurfaceMatrix(double E);
    void BuildDiffusionMatrices(double E);
    void SolveBlockTridiagonal();

    // Diffusive preparation and a single step at a fixed potential: with these a host can
    // drive the grid through any waveform (the potential-step tests do).
    void PrepareDiffusive();
    double StepDiffusive(double E, int k);
    // The sub-steps a potential step of dE volts is solved in.
    static int SubStepsFor(double dE);
    static constexpr int kMaxSubSteps = 80;

private:
    struct ElectronStep {
        int reactant = 0, product = 0, oxidation = 0;
        double k1 = 0, k2 = 0;
    };
    int m_nDataLength;
    double m_dTemperatureK = 298.15;
    ElectronStep m_aSteps[vnk::sim::kLineCells];
    double m_dLambdaMax = 0;
    double m_e1 = 0, m_e2 = 0;
    int m_nSub = 1;         // sub-steps of the present simulation
    double m_dSubRatio = 0; // m_dStepRatio of one sub-step (its reciprocal the time step)
    double m_dFirstBox = 0; // distance from the electrode to grid point 1, cm
    // Grid arrays: point x species s at 10 x + s; point matrices at 100 x.
    std::vector<double> m_C, m_Cold, m_Cprev, m_d, m_dPrime, m_L, m_U;
    std::vector<double> m_A, m_B, m_Binv;
    // The eliminated blocks of rows 1..m_nElimGrid stay valid while the grid keeps its size
    // and no term depends on the concentrations (the blocks are then the same every step);
    // -1 when they must be rebuilt. Diagonal blocks (no chemical line) are solved per species.
    int m_nElimGrid = -1;
    bool m_bElimDiagonal = false;
    bool m_bChemicalLines = false; // some chemical line takes part
    double m_P[100] = {};          // the electrode relation C_1 = P C_0
    // Surface system
    double m_M[100] = {}, m_r[10] = {}, m_c0[10] = {}, m_cs[10] = {};

    void RegisterElectronStep(int L, int s, double E, bool surface);
    template <class Visit> void VisitTerms(double E, bool surface, Visit&& visit);
    // The terms of a chemical line for species s standing in cell q, into M and r.
    void AddChemicalTerms(double* M, double* r, const double* c0, int L, int s, int q) const;
    double CurrentOfStep(double ic, double* dimensionless) const;
    int RunLoop(Observer* observer, bool diffusive);
    void StepSurface(double E);
    void SolveDiffusive(double E);
    // The sub-step count and the couplings of one sub-step, for the present step.
    void TakeSubSteps();
    void SetGridFor(int k); // the grid in use at potential step k
    // A mechanism without chemical lines: the eliminated diagonal blocks kept compact, and
    // the solve of one step with them.
    void KeepDiagonalElimination();
    void SolveDiagonal(double E);
    // The electron steps at E and the electrode relation P they make (no chemical terms).
    void BuildElectrodeRelation(double E);
    void AddFluxTerms(int reactant, const ElectronStep& st);
    std::vector<double> m_diagInv, m_diagCarry;
};
