#include "support/EnteredPotentials.h"

#include "link/CInstrumentCommand.h"
#include "run/CRunEngine.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <initializer_list>

namespace vnk::test {
namespace {

constexpr double kReach = 10; // V, the potentials a user may enter

bool Among(int t, std::initializer_list<int> set)
{
    for (const int s : set)
        if (s == t) return true;
    return false;
}

void Add(std::vector<double>& out, std::initializer_list<float> values)
{
    for (const float v : values) out.push_back(double(v));
}

void AddRange(std::vector<double>& out, const float* first, int count)
{
    for (int k = 0; k < count; ++k) out.push_back(double(first[k]));
}

// A pulse or a sine of `amplitude` on top of each potential of the window, either way.
void AddAmplitude(std::vector<double>& out, double amplitude)
{
    const std::vector<double> window = out;
    for (const double e : window) out.insert(out.end(), {e + amplitude, e - amplitude});
}

} // namespace

EnteredMeasure MeasureEntered(const CRunEngine& e)
{
    EnteredMeasure m;
    std::vector<double>& p = m.potentials;
    const int t = e.m_nTechnique;
    m.onDummyByChoice = e.m_bInternalDummyCell != 0;
    // The current-controlled runs, the open circuit and the noise, the LVDT: no potential
    // is held by the run itself (their limits are limits of a reading, not a setting).
    m.potentialControlled = !Among(t, {TECH_CP, TECH_PSA, TECH_CPCR, TECH_OCPT, TECH_ISTEP,
                                       TECH_ECN, TECH_LVDT, TECH_ICHRG, TECH_SWG}) &&
                            !(t == TECH_IMP && e.m_nImpMode == 2); // galvanostatic impedance
    switch (t) {
    case TECH_CV: // the two vertices and the start; Final E where it is enabled
        Add(p, {e.m_fInitE, e.m_fHighE, e.m_fLowE});
        if (e.m_bFinalEEnabled) Add(p, {e.m_fFinalE});
        break;
    case TECH_LSV:
        Add(p, {e.m_fInitE, e.m_fFinalE});
        m.anyPotential = e.m_bOcpAsCenter != 0; // the window is laid about a reading
        break;
    case TECH_SCV:
    case TECH_TAFEL:
    case TECH_HMV:
    case TECH_NPV: // the pulses go from Init E to the potentials of the staircase
        Add(p, {e.m_fInitE, e.m_fFinalE});
        break;
    case TECH_CA:
    case TECH_CC: // a step from Init E to the one level and on to the other
        Add(p, {e.m_fInitE, e.m_fHighE, e.m_fLowE, e.m_fFinalE});
        break;
    case TECH_DPV:
    case TECH_SWV:
    case TECH_DNPV:
    case TECH_ACV:
    case TECH_SHACV:
    case TECH_IMPE:
        Add(p, {e.m_fInitE, e.m_fFinalE});
        AddAmplitude(p, e.m_fAmplitude);
        break;
    case TECH_FTACV:
        Add(p, {e.m_fInitE, e.m_fFinalE, e.m_fHighE, e.m_fLowE});
        AddAmplitude(p, e.m_fAmplitude);
        break;
    case TECH_IMP:
    case TECH_IMPT:
        Add(p, {e.m_fInitE});
        AddAmplitude(p, e.m_fAmplitude);
        break;
    case TECH_IT: Add(p, {e.m_fInitE}); break;
    case TECH_BE: // the pre-electrolysis and the electrolysis potentials
        Add(p, {e.m_fInitE, e.m_fPreelecE});
        break;
    case TECH_PSA: // the deposition; the stripping reads the open circuit
        Add(p, {e.m_fDepositionE, e.m_fInitE});
        break;
    case TECH_DPA:
    case TECH_TPA: // the rest, the cleaning and the two pulses (kept in High E and Low E too)
        Add(p, {e.m_fInitE, e.m_fHighE, e.m_fLowE});
        AddRange(p, e.m_fStepE, 3);
        if (t == TECH_TPA) Add(p, {e.m_fFinalE});
        break;
    case TECH_DDPA:
    case TECH_IPAD:
        Add(p, {e.m_fInitE});
        AddRange(p, e.m_fStepE, 6);
        break;
    case TECH_STEP: // steps 1 to 6, and 7 to 12 kept with the sweep starts
        Add(p, {e.m_fInitE});
        AddRange(p, e.m_fStepE, 12);
        AddRange(p, e.m_fSweepStartE, 6);
        break;
    case TECH_SSF: // the sweeps' ends and the steps' levels
        Add(p, {e.m_fInitE});
        AddRange(p, e.m_fSweepStartE, 6);
        AddRange(p, e.m_fSweepEndE, 6);
        AddRange(p, e.m_fStepE, 6);
        break;
    case TECH_SISECM: // the substrate's and the probe's sweeps or steps
        AddRange(p, e.m_fSweepStartE, 2);
        AddRange(p, e.m_fSweepEndE, 2);
        break;
    case TECH_SECM:
    case TECH_PAC:
    case TECH_PSC:
    case TECH_SPC:
    case TECH_ZCCC: // the probe's and the substrate's potentials and pulses, its sweeps
        Add(p, {e.m_fProbeE, e.m_fProbeE2, e.m_fSubstrateE, e.m_fSubstrateE2, e.m_fPulseE,
                e.m_fPulse2E, e.m_fInitE, e.m_fFinalE, e.m_fHighE, e.m_fLowE});
        // In potentiometry every word and potential is 0 V.
        if (Among(t, {TECH_SECM, TECH_PSC}) && e.m_nScanMode == 1) p.push_back(0.0);
        break;
    case TECH_CP:
    case TECH_CPCR:
    case TECH_OCPT:
    case TECH_ISTEP:
    case TECH_ECN:
    case TECH_LVDT:
    case TECH_ICHRG: break;
    default: // the sampling scheme and the techniques not offered: their window
        Add(p, {e.m_fInitE, e.m_fFinalE, e.m_fHighE, e.m_fLowE});
        break;
    }
    // Electrode 1 with the electrodes swapped: at Electrode 2's potential, or the sweep
    // carried by the differential potential.
    if (Among(t, {TECH_CV, TECH_LSV}) && e.m_bSwapElectrodes) {
        if (e.m_bE2DiffScan) {
            const std::vector<double> window = p;
            for (const double v : window) p.push_back(v + double(e.m_fDiffE));
        } else if (!e.m_bE2Scan) {
            Add(p, {e.m_fSecondE, e.m_fStepE[1]});
        }
    }
    // The pre-run phases: up to three preconditioning levels, the deposition and the quiet
    // time at their own potentials.
    if (e.m_bPrecondition)
        for (int k = 0; k < 3; ++k)
            if (e.m_fPrecondT[k] != 0) p.push_back(double(e.m_fPrecondE[k]));
    // The deposition at Deposition E or, as the Stripping Control's radio says, at Initial E.
    if (e.m_bStrippingMode && e.m_fDepositionTime != 0)
        p.push_back(double(e.m_bDepositAtDepositionE ? e.m_fDepositionE : e.m_fInitE));
    if (e.m_bStrippingMode && e.m_bQuietAtQuietE && e.m_fQuietTime != 0 &&
        !Among(t, {TECH_CP, TECH_CPCR, TECH_ISTEP}))
        p.push_back(double(e.m_fQuietE));
    // Beyond the instrument's +-10 V a potential is held at its end.
    for (double& v : p) v = std::clamp(v, -kReach, kReach);
    return m;
}

EnteredMeasure MeasureEntered(const CInstrumentCommand& c, CellCommand what)
{
    EnteredMeasure m;
    m.potentialControlled = false; // a command takes no reading of a run
    switch (what) {
    case CellCommand::CellOn: Add(m.potentials, {c.m_fCellOnE}); break;
    case CellCommand::CellOff: break;
    case CellCommand::StepFunctionsStart:
    case CellCommand::StepFunctionsStop: // the output stops at any of its levels
        if (!c.m_bCurrentSteps) Add(m.potentials, {c.m_fE1, c.m_fE2, c.m_fE3});
        break;
    }
    return m;
}

EnteredMeasure MeasureEntered(const CellSenderEntry& s)
{
    EnteredMeasure m;
    m.potentialControlled = false; // no reading of a run
    std::vector<double>& p = m.potentials;
    switch (s.sender) {
    case CellSender::HardwareTestDacs: p.push_back(s.Value("E1") + s.Value("EBias")); break;
    case CellSender::HardwareTestCc: p = {0.0, s.Value("CcE1")}; break;
    case CellSender::IrCompTest: {
        const double e = s.Value("TestE"), half = s.Value("StepAmplitude") / 2;
        p = {e - half, e, e + half};
        break;
    }
    case CellSender::ProbeCalibration: p.push_back(3.0); break;
    }
    for (double& v : p) v = std::clamp(v, -kReach, kReach);
    return m;
}

} // namespace vnk::test
