// The potentials a run asks its cell to carry, as its user entered them: only the fields its
// technique applies (its window or levels, the pulses or the sine on top of them, the sweeps'
// ends, the probe and substrate potentials) and those of the pre-run phases it takes. A field
// the technique does not use asks nothing, whatever it holds. With swapped electrodes
// electrode 2's potential or, in the difference scan, the window carried by Diff E holds the
// working electrode. A potential beyond the converters' reach asks for the end of it. The runs
// that control the current or read the open circuit ask for none but their preconditioning;
// their converters' words at 0 V are no potential asked for.
#include "run/CRunEngine.h"

#include "platform/IsOneOf.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr double kReachVolts = 10;

void Add(std::vector<double>& out, std::initializer_list<float> values)
{
    for (const float v : values) out.push_back(double(v));
}

void AddRange(std::vector<double>& out, const float* first, int count)
{
    for (int k = 0; k < count; ++k) out.push_back(double(first[k]));
}

// A pulse or a sine of `amplitude` either way on top of each potential listed so far.
void AddAmplitude(std::vector<double>& out, double amplitude)
{
    const std::vector<double> window = out;
    for (const double e : window) out.insert(out.end(), {e + amplitude, e - amplitude});
}

} // namespace

std::vector<double> CRunEngine::AskedPotentials() const
{
    const int t = m_nTechnique;
    std::vector<double> p;
    switch (t) {
    case TECH_CV: // the start and the two vertices; Final E where it is enabled
        Add(p, {m_fInitE, m_fHighE, m_fLowE});
        if (m_bFinalEEnabled) Add(p, {m_fFinalE});
        break;
    case TECH_LSV:
    case TECH_SCV:
    case TECH_TAFEL:
    case TECH_HMV:
    case TECH_NPV: Add(p, {m_fInitE, m_fFinalE}); break;
    case TECH_CA:
    case TECH_CC: Add(p, {m_fInitE, m_fHighE, m_fLowE, m_fFinalE}); break;
    case TECH_DPV:
    case TECH_SWV:
    case TECH_DNPV:
    case TECH_ACV:
    case TECH_SHACV:
    case TECH_IMPE:
        Add(p, {m_fInitE, m_fFinalE});
        AddAmplitude(p, m_fAmplitude);
        break;
    case TECH_FTACV:
        Add(p, {m_fInitE, m_fFinalE, m_fHighE, m_fLowE});
        AddAmplitude(p, m_fAmplitude);
        break;
    case TECH_IMP:
    case TECH_IMPT:
        Add(p, {m_fInitE});
        AddAmplitude(p, m_fAmplitude);
        break;
    case TECH_IT: Add(p, {m_fInitE}); break;
    case TECH_BE: Add(p, {m_fInitE, m_fPreelecE}); break;
    case TECH_PSA: Add(p, {m_fDepositionE, m_fInitE}); break;
    case TECH_DPA:
    case TECH_TPA: // the rest, the cleaning and the two pulses (also kept in High E and Low E)
        Add(p, {m_fInitE, m_fHighE, m_fLowE});
        AddRange(p, m_fStepE, 3);
        if (t == TECH_TPA) Add(p, {m_fFinalE});
        break;
    case TECH_DDPA:
    case TECH_IPAD:
        Add(p, {m_fInitE});
        AddRange(p, m_fStepE, 6);
        break;
    case TECH_STEP: // steps 1 to 6, and 7 to 12 kept with the sweep starts
        Add(p, {m_fInitE});
        AddRange(p, m_fStepE, 12);
        AddRange(p, m_fSweepStartE, 6);
        break;
    case TECH_SSF:
        Add(p, {m_fInitE});
        AddRange(p, m_fSweepStartE, 6);
        AddRange(p, m_fSweepEndE, 6);
        AddRange(p, m_fStepE, 6);
        break;
    case TECH_SISECM: // the substrate's and the probe's sweeps or steps
        AddRange(p, m_fSweepStartE, 2);
        AddRange(p, m_fSweepEndE, 2);
        break;
    case TECH_SECM:
    case TECH_PAC:
    case TECH_PSC:
    case TECH_SPC:
    case TECH_ZCCC:
        Add(p, {m_fProbeE, m_fProbeE2, m_fSubstrateE, m_fSubstrateE2, m_fPulseE, m_fPulse2E,
                m_fInitE, m_fFinalE, m_fHighE, m_fLowE});
        // Potentiometry holds every word and potential at 0 V.
        if ((t == TECH_SECM || t == TECH_PSC) && m_nScanMode == 1) p.push_back(0.0);
        break;
    case TECH_CP:
    case TECH_CPCR:
    case TECH_OCPT:
    case TECH_ISTEP:
    case TECH_ECN:
    case TECH_LVDT:
    case TECH_ICHRG:
    case TECH_SWG: break;
    default: Add(p, {m_fInitE, m_fFinalE, m_fHighE, m_fLowE}); break;
    }
    if ((t == TECH_CV || t == TECH_LSV) && m_bSwapElectrodes) {
        if (m_bE2DiffScan) {
            const std::vector<double> window = p;
            for (const double v : window) p.push_back(v + double(m_fDiffE));
        } else if (!m_bE2Scan) {
            Add(p, {m_fSecondE, m_fStepE[1]});
        }
    }
    const bool currentControlled = vnk::IsOneOf(t, {TECH_CP, TECH_CPCR, TECH_ISTEP});
    if (m_bPrecondition)
        for (int k = 0; k < 3; ++k)
            if (m_fPrecondT[k] != 0) p.push_back(m_fPrecondE[k]);
    if (m_bStrippingMode && m_fDepositionTime != 0 && !currentControlled)
        p.push_back(m_bDepositAtDepositionE ? m_fDepositionE : m_fInitE);
    if (m_bStrippingMode && m_bQuietAtQuietE && !currentControlled &&
        !vnk::IsOneOf(t, {TECH_OCPT, TECH_ECN}))
        p.push_back(m_fQuietE);
    // A potential beyond the converters' +-10 V is held at the end of their reach.
    for (double& e : p) e = std::clamp(e, -kReachVolts, kReachVolts);
    return p;
}
