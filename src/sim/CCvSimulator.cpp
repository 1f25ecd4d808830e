// The CV simulation loop: the potential waveform and its step, the preparation of the
// expanding grid of the diffusive system, the time stepping of both systems and the current.
#include "sim/CCvSimulator.h"

#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vnk::sim;

namespace {
// Sets how fast the grid expands: the spacing between neighbouring points grows by exp(0.2), about
// 1.22, per point.
constexpr double kBeta = 0.2;
constexpr double kSubStepPotential = 0.000125; // V
} // namespace

// The buffers are sized when a simulation knows its points and its grid, so a simulator made
// for a long data length costs nothing until it runs.
CCvSimulator::CCvSimulator(int nDataLength) : m_nDataLength(std::max(nDataLength, 1))
{
    for (double& a : m_adAlpha) a = 0.5;
}

// The species count is kept at 1 or more because PrepareDiffusive takes species 1 as its reference
// for diffusion. The values are copied, so the corrections made there to m_adDiffusion do not
// reach the set-up.
void CCvSimulator::TakeSetup(const SimSetup& s, int technique)
{
    m_nTechnique = technique;
    m_nSystem = s.nSystem;
    m_nSpecies = std::clamp<int>(s.nSpecies, 1, kMaxSpecies);
    m_nReactions = std::clamp<int>(s.nReactions, 0, kMaxLines);
    std::memcpy(m_szSpecies, s.szSpecies, sizeof m_szSpecies);
    std::memcpy(m_acReactions, s.acReactions, sizeof m_acReactions);
    for (int L = 0; L < kLineCells; ++L) {
        m_adKoKf[L] = s.afKoKf[L];
        m_adEoKb[L] = s.afEoKb[L];
        m_adAlpha[L] = s.afAlpha[L];
    }
    for (int i = 0; i < kSpeciesCells; ++i) {
        m_adConc[i] = s.bStartAtEquilibrium ? s.afEquilibriumConc[i] : s.afConc[i];
        m_adDiffusion[i] = s.afDiffusion[i];
    }
    m_fInitE = s.fInitE;
    m_fFinalE = s.fFinalE;
    m_fHighE = s.fHighE;
    m_fLowE = s.fLowE;
    m_fSegments = s.fSegments;
    m_fInitPolarity = s.fInitPolarity;
    m_fScanRate = s.fScanRate;
    m_fSampleInterval = s.fSampleInterval;
    m_dTemperatureC = s.fTemperature;
    m_dArea = s.fArea;
    m_dCapacitance = s.fCapacitance;
    m_nDelayUs = s.nDelayLoop;
    m_bDimensionless = s.bDimensionless;
}

// Pairs with the codes of CheckLimits; a code other than 1 gets the High E and Low E text.
const char* CCvSimulator::SimErrorText(int code)
{
    return code == 1 ? "Init E and Final E should be at least 0.010V apart."
                     : "High E and Low E should be at least 0.010V apart.";
}

// Returns 0 when the run may start. CV is judged by its two limits, LSV by its initial and final
// potentials, and other techniques pass.
int CCvSimulator::CheckLimits() const
{
    if (m_nTechnique == TECH_CV && std::fabs(double(m_fHighE) - double(m_fLowE)) < 0.01) return 2;
    if (m_nTechnique == TECH_LSV && std::fabs(double(m_fFinalE) - double(m_fInitE)) < 0.01)
        return 1;
    return 0;
}

int CCvSimulator::Run(Observer* observer)
{
    if (const int code = CheckLimits()) {
        vnk::Prompt::BeepAndShow(SimErrorText(code), vnk::MB_OK | vnk::MB_ICONERROR, "Error");
        return 0;
    }
    // RunLoop needs the absolute temperature for RT/F before PrepareDiffusive is reached.
    m_dTemperatureK = m_dTemperatureC + kKelvinOffset;
    RunLoop(observer, m_nSystem == 0);
    return 1;
}

// The share of the total concentration, not a concentration. Cells are laid out as 10 * x + s with
// s from 1, x is clamped to the points that exist, and a surface system has one value per species
// whatever x is. Before a diffusive run has sized the buffers the result is 0.
double CCvSimulator::Fraction(int s, int x) const
{
    if (m_nSystem != 0) return m_cs[s];
    if (m_C.empty()) return 0.0;
    return m_C[10 * std::clamp(x, 0, m_nGridMax + 1) + s];
}

// Relies on m_fStep, m_dTau, m_dStepRatio and the decoded m_aReactions, so RunLoop sets these
// first. It sizes the grid for the whole run and fills it with the bulk composition.
void CCvSimulator::PrepareDiffusive()
{
    m_dTemperatureK = m_dTemperatureC + kKelvinOffset;
    const int n = m_nSpecies;
    // The largest entry of the two columns, but at least 10, scales lambda; a larger lambda gives
    // a finer grid near the electrode.
    double kmax = 10.0;
    for (int L = 1; L <= m_nReactions; ++L) kmax = std::max({kmax, m_adKoKf[L], m_adEoKb[L]});
    // A diffusion coefficient that is not above 0 would leave the grid undefined.
    for (int s = 1; s <= n; ++s)
        if (!(m_adDiffusion[s] > 0.0)) m_adDiffusion[s] = 1e-20;
    double dmin = 1.0, dmax = 0.0;
    for (int s = 1; s <= n; ++s) {
        dmin = std::min(dmin, m_adDiffusion[s]);
        dmax = std::max(dmax, m_adDiffusion[s]);
    }
    dmin = std::max(dmin, 1e-15);
    dmax = std::max(dmax, 1e-15);
    const double dE = m_fStep;
    // Caps the largest lambda: with this dmin, dmax / dmin * kmax * dE / 0.001 comes to 1e20.
    if (dmax / dmin * kmax * dE / 0.001 > 1e20) dmin = dmax * kmax * dE / 1e17;
    const double d1 = m_adDiffusion[1];
    m_adLambda[1] = d1 / dmin * kmax * dE / 0.001;
    for (int s = 1; s <= n; ++s)
        m_adLambda[s] = std::max(m_adDiffusion[s] / d1 * m_adLambda[1], 1e-20);
    m_e1 = std::exp(kBeta) - 1.0;
    m_e2 = std::exp(kBeta / 2.0) - 1.0;
    // Point 1 lies at about 0.475, point 2 at 1.58 and point 3 at 2.93, in units of the grid's
    // length scale. The half-step offset puts the electrode between points 0 and 1.
    for (int x = 0; x < kGridPoints; ++x)
        m_adGridPos[x] = (std::exp((x - 0.5) * kBeta) - 1.0) / m_e1;
    TakeSubSteps();
    m_dLambdaMax = 0.0;
    for (int s = 1; s <= n; ++s) m_dLambdaMax = std::max(m_dLambdaMax, m_adLambda[s]);
    const double dHL = double(m_fHighE) - double(m_fLowE);
    // The first segment runs from the initial potential to one limit, Low E for polarity 0, and
    // each later one covers the full span. From 0 V with limits of -0.5 and 0.5 V, 1 mV steps and
    // two segments this makes 500 + 1000 steps.
    const double first = int(m_fInitPolarity) == 0 ? double(m_fInitE) - double(m_fLowE)
                                                   : double(m_fHighE) - double(m_fInitE);
    const double steps = first / dE + dHL / dE * (double(m_fSegments) - 1.0);
    // Solves the position formula for the point about 6 * sqrt(lambda * steps) out, beyond the
    // reach of diffusion during the run. With lambda 10 and 1000 steps the value is 25.48, so 25
    // points are used.
    const double gmax =
        std::log(1.0 + 6.0 * m_e1 * std::sqrt(m_dLambdaMax * std::max(steps, 0.0))) / kBeta + 1.0;
    m_nGridMax = std::clamp(static_cast<int>(gmax), 1, kGridLimit);

    // Points 0 to m_nGridMax + 1 take part; the matrices of one more stay unused.
    const size_t points = static_cast<size_t>(m_nGridMax) + 2;
    for (auto* v : {&m_C, &m_Cold, &m_Cprev, &m_d, &m_dPrime, &m_L, &m_U})
        v->assign(10 * points, 0.0);
    for (auto* v : {&m_A, &m_B, &m_Binv}) v->assign(100 * points, 0.0);
    m_dTotalConc = 0.0;
    for (int s = 1; s <= n; ++s) m_dTotalConc += m_adConc[s];
    // With no material at all the divisor is 1, so the fractions are 0 instead of NaN.
    const double total = m_dTotalConc != 0.0 ? m_dTotalConc : 1.0;
    for (int x = 0; x <= m_nGridMax + 1; ++x)
        for (int s = 1; s <= n; ++s) m_C[10 * x + s] = m_adConc[s] / total;
    m_Cold = m_C;
    m_Cprev = m_C;
    m_d = m_C;
    // The grid stays that of the whole potential step; a sub-step's couplings are its share.
    for (int s = 1; s <= n; ++s) {
        const double lam = m_adLambda[s] / m_nSub;
        // Point 1 differs from the rest because its distance to the electrode is m_e2 / m_e1 and
        // not a full spacing.
        m_L[10 + s] = lam * m_e1 / m_e2;
        m_U[10 + s] = std::exp(-kBeta / 2.0) * lam;
        for (int x = 2; x <= m_nGridMax; ++x) {
            m_L[10 * x + s] = std::exp(2.0 * kBeta * (1.25 - x)) * lam;
            m_U[10 * x + s] = std::exp(2.0 * kBeta * (0.75 - x)) * lam;
        }
    }
    // The distance from the electrode to grid point 1, cm.
    m_dFirstBox =
        std::sqrt(m_dTau * m_adDiffusion[1] / (m_adLambda[1] * m_dStepRatio)) * m_e2 / m_e1;
    m_nGrid = 1;
    // The grid in use is at least 1, so -1 cannot match it and SolveDiffusive does not reuse an
    // elimination from an earlier run.
    m_nElimGrid = -1;
    m_bNonlinear = 0;
    m_bChemicalLines = false;
    for (int L = 1; L <= m_nReactions; ++L) {
        const ReactionRow& row = m_aReactions[L];
        if (row.IsElectronTransfer() || row.c[1] == 0) continue;
        m_bChemicalLines = true;
        // A second species on a chemical line makes a product of two concentrations, which
        // SolveDiffusive has to iterate on.
        if (row.c[2] != 0 || row.c[4] != 0) m_bNonlinear = 1;
    }
}

void CCvSimulator::SolveDiffusive(double E)
{
    // An elimination kept for this same grid size is reused when it is diagonal; a change of
    // m_nGrid rules that out.
    if (m_nElimGrid == m_nGrid && m_bElimDiagonal) return SolveDiagonal(E);
    const int n = m_nSpecies;
    for (int i = 0; i < 10 * (m_nGrid + 1); ++i) m_Cold[i] = m_C[i];
    // A linear system is done after one pass. Otherwise passes repeat, ten at most, while a
    // fraction comes out negative (it is set to 0) or changes by more than 20 %: going from 0.0010
    // to 0.0013 is 23 % of the new value and asks for another pass.
    for (int pass = 0; pass < 10; ++pass) {
        // Only second-order terms are linearised about the previous pass.
        if (m_bNonlinear)
            for (int i = 0; i < 10 * (m_nGrid + 1); ++i) m_Cprev[i] = m_C[i];
        BuildDiffusionMatrices(E);
        SolveBlockTridiagonal();
        if (!m_bNonlinear) break;
        bool again = false;
        for (int x = 0; x <= m_nGrid; ++x)
            for (int s = 1; s <= n; ++s) {
                double& c = m_C[10 * x + s];
                if (c < 0.0) {
                    c = 0.0;
                    again = true;
                } else if (c > 1e-20 && std::fabs(c - m_Cprev[10 * x + s]) / c > 0.2) {
                    again = true;
                }
            }
        if (!again) break;
    }
}

// The 1e-6 absorbs rounding: 0.001 held as a float divides to slightly more than 8, and without it
// ceil would give 9 sub-steps instead of 8.
int CCvSimulator::SubStepsFor(double dE)
{
    // An implicit step lags the sweep by a quarter of its length, so the peak separation
    // comes out half a step wide; an eighth of a millivolt per sub-step keeps the peaks of
    // reversible and quasi-reversible couples within a tenth of a millivolt of the limit.
    return std::clamp(static_cast<int>(std::ceil(std::fabs(dE) / kSubStepPotential - 1e-6)), 1,
                      kMaxSubSteps);
}

void CCvSimulator::TakeSubSteps()
{
    // A positive m_nSubSteps overrides the automatic count. m_dSubRatio is RT/F divided by the
    // length of one sub-step.
    m_nSub = m_nSubSteps > 0 ? std::min(m_nSubSteps, kMaxSubSteps) : SubStepsFor(m_fStep);
    m_dSubRatio = m_dStepRatio * m_nSub;
}

void CCvSimulator::SetGridFor(int k)
{
    // The grid in use grows with the square root of the steps taken, so early steps stay cheap.
    // For k = 0 the logarithm is 0 and one point is used; points further out keep their bulk
    // values.
    const double g = std::log(1.0 + 6.0 * m_e1 * std::sqrt(double(k) * m_dLambdaMax)) / kBeta + 1.0;
    m_nGrid = std::clamp(static_cast<int>(g), 1, m_nGridMax);
}

// Holds E through all the sub-steps, unlike RunLoop, which moves it along the sweep, and adds no
// charging current.
double CCvSimulator::StepDiffusive(double E, int k)
{
    SetGridFor(k);
    for (int j = 0; j < m_nSub; ++j) SolveDiffusive(E);
    return CurrentOfStep(0.0, nullptr);
}

void CCvSimulator::StepSurface(double E)
{
    // The old fractions are saved first because the solution overwrites m_cs.
    for (int s = 1; s <= m_nSpecies; ++s) m_c0[s] = m_cs[s];
    BuildSurfaceMatrix(E);
    double inv[100] = {};
    InvertMatrix(m_nSpecies, m_M, inv);
    MultiplyMatrixVector(m_nSpecies, inv, m_r, m_cs);
}

// Sums the net rates at the electrode with reduction counted as positive. The charging current ic
// goes into the returned current but not into the dimensionless value.
double CCvSimulator::CurrentOfStep(double ic, double* dimensionless) const
{
    double net = 0.0;
    for (int j = 1; j <= m_nElectronSteps; ++j) {
        const ElectronStep& st = m_aSteps[j];
        const double ca = Fraction(st.reactant, 0), cb = Fraction(st.product, 0);
        const double v = st.k1 * ca - st.k2 * cb;
        net += st.oxidation ? -v : v;
    }
    if (m_nSystem != 0) {
        if (dimensionless) *dimensionless = net;
        return net * kFaraday * m_dArea * m_dTotalConc / m_dTau + ic;
    }
    const double dref = m_nElectronSteps > 0 ? m_adDiffusion[m_aSteps[1].reactant] : 1.0;
    if (dimensionless) *dimensionless = std::sqrt(m_dTau / dref) * net;
    return net * kFaraday * m_dArea * m_dTotalConc / 1000.0 + ic;
}

int CCvSimulator::RunLoop(Observer* observer, bool diffusive)
{
    Observer none;
    Observer& obs = observer ? *observer : none;
    int dir = static_cast<int>(m_fInitPolarity);
    const double hi = m_fHighE, lo = m_fLowE, dHL = hi - lo;
    const double first = dir == 0 ? double(m_fInitE) - lo : hi - double(m_fInitE);
    const double span = first + (double(m_fSegments) - 1.0) * dHL;
    const int m = m_nDataLength / 1000;
    double cand = 0.001;
    // Long scans get a coarser step so that they fit the data length: 25 V with 10000 points gives
    // trunc(2.5) / 1000 + 0.001 = 0.003 V. This automatic step stays within 0.001 to 0.02 V, but a
    // larger sample interval wins.
    if (m - 0.001 < span) cand = std::trunc(span / m) / 1000.0 + 0.001;
    if (cand > 0.02) cand = 0.02;
    float step = 0.001f;
    if (step < cand) step = float(cand);
    if (step < m_fSampleInterval) step = m_fSampleInterval;
    m_fStep = step;
    const double dE = step;
    // Counts the segments that fit the data length. With 10000 points, 500 steps in the first
    // segment and 1000 in each later one, 9.5 + 1 is cut to 10.
    const double fit = std::trunc((m_nDataLength - first / dE) / (dHL / dE) + 1.0);
    m_fSegmentsDone = float(std::min(fit, double(m_fSegments)));
    const int nMax = std::clamp(
        static_cast<int>(first / dE + dHL / dE * (double(m_fSegmentsDone) - 1.0) + 0.001), 0,
        m_nDataLength);
    m_pfE.assign(static_cast<size_t>(nMax) + 2, 0.0f);
    m_pfI.assign(static_cast<size_t>(nMax) + 2, 0.0f);
    // About one profile per 10 mV: every 10 points at 1 mV, and every point once the step exceeds
    // 10.1 mV.
    const int profileEvery = std::max(1, static_cast<int>(0.0101 / dE));
    const double RT_F = kGasConstant * m_dTemperatureK / kFaraday;
    // The time the sweep takes to cover RT/F; m_dStepRatio is the number of steps in that span,
    // about 25.7 at 25 °C and 1 mV.
    m_dTau = RT_F / double(m_fScanRate);
    m_dStepRatio = RT_F / dE;

    DecodeReactions();
    if (diffusive) {
        PrepareDiffusive();
    } else {
        m_dTotalConc = 0.0;
        for (int s = 1; s <= m_nSpecies; ++s) m_dTotalConc += m_adConc[s];
        const double total = m_dTotalConc != 0.0 ? m_dTotalConc : 1.0;
        for (int s = 0; s < 10; ++s)
            m_cs[s] = s >= 1 && s <= m_nSpecies ? m_adConc[s] / total : 0.0;
        TakeSubSteps();
    }
    double E = m_fInitE;
    int seg = 0, k = 0, profileCount = profileEvery;
    m_nPoints = 0;
    const int segmentsWanted = static_cast<int>(m_fSegments);
    // Where the scan stands a distance u past from (moving in direction d): the sub-steps
    // follow the sweep through the step, turning at a limit as the step itself does.
    auto travel = [lo, hi](double from, int d, double u) {
        double e = d == 0 ? from - u : from + u;
        if (d == 0 && e < lo - 1e-6) e = lo + (lo - e);
        if (d == 1 && e > hi + 1e-6) e = hi - (e - hi);
        return e;
    };
    for (;;) {
        // Kept from before the move, since a turn at a limit changes both E and dir while the
        // sub-steps still have to retrace the step from its start.
        const int gridStep = k;
        const double from = E;
        const int fromDir = dir;
        if (dir == 0) {
            E -= dE;
            // An overshoot is folded back: with Low E at -0.5, -0.5003 becomes -0.4997. The
            // tolerance keeps rounding in the repeated sums from turning a step that just lands on
            // the limit.
            if (E < lo - 1e-6) {
                E = lo + (lo - E);
                dir = 1;
                ++seg;
            }
        } else {
            E += dE;
            if (E > hi + 1e-6) {
                E = hi - (E - hi);
                dir = 0;
                ++seg;
            }
        }
        // Asked before the point is solved, so a stop leaves this step out and cuts
        // m_fSegmentsDone to the segments reached.
        if (obs.PollRunControl()) {
            if (seg < m_fSegmentsDone) m_fSegmentsDone = float(seg + 1);
            break;
        }
        // E has already moved, so the new direction takes effect with the next step. The turn
        // counts as a segment and brings the end of the scan nearer.
        if (obs.TakeReverseRequest()) {
            m_bReversed = 1;
            ++seg;
            dir = 1 - dir;
        }
        if (seg == segmentsWanted) break;
        // The charging current takes the sign of the sweep: positive going down, negative going
        // up, in line with reduction being positive.
        double ic = m_dCapacitance * 1e-6 * double(m_fScanRate);
        if (dir == 1) ic = -ic;
        m_pfE[k] = float(E);
        double dimless = 0.0, current;
        if (diffusive) SetGridFor(gridStep);
        for (int j = 1; j <= m_nSub; ++j) {
            // The last sub-step uses E itself, so the solution ends at the potential stored for
            // this point.
            const double e = j == m_nSub ? E : travel(from, fromDir, dE * j / m_nSub);
            if (diffusive) SolveDiffusive(e);
            else StepSurface(e);
        }
        current = CurrentOfStep(ic, &dimless);
        double stored = m_bDimensionless ? dimless : current;
        if (!m_bCathodicPositive) stored = -stored;
        m_pfI[k] = float(stored);
        if (--profileCount <= 0) {
            profileCount = profileEvery;
            obs.OnProfileDue();
        }
        obs.OnPoint(k, m_pfE[k], m_pfI[k], seg);
        // m_nPoints rises after OnPoint, so a replot made inside that call covers the earlier
        // points alone. Once k reaches nMax the scan goes on but reuses that last slot, for which
        // the two spare cells leave room.
        if (k < nMax) {
            ++k;
            m_nPoints = k;
        }
        // Sleeps whole milliseconds: 2500 gives 2 ms, and less than 1000 gives no pause.
        if (m_nDelayUs >= 1000) vnk::Sleep(static_cast<uint32_t>(m_nDelayUs / 1000));
    }
    return 1;
}
