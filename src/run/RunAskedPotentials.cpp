// The potentials a run asks its cell to carry, as its user entered them: the window, the
// levels, the sweeps' ends, the probe and substrate potentials and those of the pre-run
// phases it takes. With swapped electrodes the difference scan of electrode 2 holds the
// working electrode at Init E + Diff E. The runs that control the current or read the open circuit
// ask for none but their preconditioning; their converters' words at 0 V are no potential asked
// for.
#include "run/CRunEngine.h"

#include "platform/IsOneOf.h"
#include "technique/TechniqueId.h"

#include <iterator>

std::vector<double> CRunEngine::AskedPotentials() const
{
    const int t = m_nTechnique;
    std::vector<double> asked;
    const auto add = [&asked](const float* first, const float* last) {
        asked.insert(asked.end(), first, last);
    };
    if (!vnk::IsOneOf(t, {TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP, TECH_ECN})) {
        const float window[] = {m_fInitE,   m_fSecondE,    m_fFinalE,      m_fHighE,
                                m_fLowE,    m_fPreelecE,   m_fDepositionE, m_fProbeE,
                                m_fProbeE2, m_fSubstrateE, m_fSubstrateE2, m_fPulseE,
                                m_fPulse2E};
        add(std::begin(window), std::end(window));
        add(std::begin(m_fStepE), std::end(m_fStepE));
        add(std::begin(m_fSweepStartE), std::end(m_fSweepStartE));
        add(std::begin(m_fSweepEndE), std::end(m_fSweepEndE));
        if (m_bStrippingMode && m_bQuietAtQuietE) asked.push_back(m_fQuietE);
        if ((t == TECH_CV || t == TECH_LSV) && m_bSwapElectrodes && m_bE2DiffScan)
            asked.push_back(double(m_fInitE) + m_fDiffE);
    }
    if (m_bPrecondition)
        for (int k = 0; k < 3; ++k)
            if (m_fPrecondT[k] != 0) asked.push_back(m_fPrecondE[k]);
    return asked;
}
