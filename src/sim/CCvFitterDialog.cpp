// The CV fitter and its "CV Fitting Parameter" dialog: the values the dialog opens with and
// taking back what the user chose. The tolerance, the skip choice and the window of the last
// OK are kept for all documents, so a second fit of unchanged data offers them again.
#include "sim/CCvFitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vnk::sim;

namespace {

struct FitDialogMemory {
    float fTolerance = 1e-7f;
    int nSkipChoice = 0;
    float fLowE = 0, fHighE = 0;
};

FitDialogMemory& Remembered()
{
    static FitDialogMemory memory;
    return memory;
}

} // namespace

void CCvFitter::ForgetDialogValues() { Remembered() = FitDialogMemory{}; }

CvFitParams CCvFitter::OfferDialogValues()
{
    m_dErrorCeiling = 1e20;
    OfferFitParameters();
    const FitDialogMemory& mem = Remembered();
    CvFitParams p;
    p.nSystem = m_nSystem;
    p.nReactions = std::clamp(m_nReactions, 0, kMaxLines);
    p.nSpecies = m_nSpecies;
    p.nDetermined = std::clamp(m_nDetermined, 0, kMaxLines);
    for (int k = 1; k <= p.nDetermined; ++k) {
        p.anDetermined[k - 1] = m_anDetermined[k];
        if (m_anDetermined[k] >= 1 && m_anDetermined[k] <= kFitDialogLines)
            p.abDetermined[m_anDetermined[k]] = 1;
    }
    for (int i = 1; i <= m_nSpecies && i < kSpeciesCells; ++i)
        p.szSpecies[i] = m_mech.m_setup.szSpecies[i] ? m_mech.m_setup.szSpecies[i] : char('@' + i);
    for (int L = 1; L <= p.nReactions; ++L) {
        std::memcpy(p.acReactions[L], m_mech.m_setup.acReactions[L - 1], kLineBytes);
        p.acReactions[L][kLineBytes - 1] = '\0';
        p.afKoKf[L] = m_afUserKoKf[L];
        // A Determined line shows no second value; the dialog carries a neutral one.
        p.afEoKb[L] = p.abDetermined[L] ? 0.0f : m_afUserEoKb[L];
        p.afAlpha[L] = m_afUserAlpha[L];
        p.abFixKoKf[L] = m_abHeldKoKf[L];
        p.abFixEoKb[L] = m_abHeldEoKb[L];
        p.abFixAlpha[L] = m_abHeldAlpha[L];
    }
    p.nSkipMax = std::max(1, m_nMaxSkip);
    p.nSkipChoice = std::clamp(mem.nSkipChoice, 0, p.nSkipMax - 1);
    p.fLowLimit = m_fLowE;
    p.fHighLimit = m_fHighE;
    if (p.fLowLimit > p.fHighLimit) std::swap(p.fLowLimit, p.fHighLimit);
    if (m_bNewData) {
        p.fTolerance = 1e-7f;
        p.fFitLowE = m_fFitLowE;
        p.fFitHighE = m_fFitHighE;
    } else {
        p.fTolerance = mem.fTolerance;
        p.fFitLowE = mem.fLowE;
        p.fFitHighE = mem.fHighE;
    }
    p.fCapacitance = m_fUserCapacitance;
    if (m_bDocFits) {
        p.fFitLowE = m_fLowE;
        p.fFitHighE = m_fHighE;
        p.nSkipChoice = 0;
    }
    // A window the range check would refuse opens as the whole scan.
    if (p.fFitLowE < p.fLowLimit || p.fFitLowE > p.fHighLimit) p.fFitLowE = p.fLowLimit;
    if (p.fFitHighE < p.fLowLimit || p.fFitHighE > p.fHighLimit) p.fFitHighE = p.fHighLimit;
    p.bDimensionless = m_bDimensionless;
    p.bFixCapacitance = m_bHeldCapacitance;
    if (m_bDimensionless) {
        p.fCapacitance = 0.0f;
        p.bFixCapacitance = 1;
    }
    const int rows = p.nReactions + (p.nReactions < 5 ? 1 : 0);
    p.nHeight = (rows + 6) * (420 / 19);
    return p;
}

void CCvFitter::TakeDialogValues(const CvFitParams& p)
{
    FitDialogMemory& mem = Remembered();
    m_dTolerance = p.fTolerance;
    mem.fTolerance = p.fTolerance;
    mem.nSkipChoice = std::clamp(p.nSkipChoice, 0, std::max(1, m_nMaxSkip) - 1);
    m_nSkip = mem.nSkipChoice + 1;
    float lo = p.fFitLowE, hi = p.fFitHighE;
    if (lo > hi) std::swap(lo, hi);
    m_fFitLowE = m_fShownLowE = mem.fLowE = lo;
    m_fFitHighE = m_fShownHighE = mem.fHighE = hi;
    for (int L = 1; L <= m_nReactions && L <= kFitDialogLines; ++L) {
        m_afUserKoKf[L] = p.afKoKf[L];
        if (!p.abDetermined[L]) m_afUserEoKb[L] = p.afEoKb[L];
        m_afUserAlpha[L] = p.afAlpha[L];
        m_abHeldKoKf[L] = p.abFixKoKf[L];
        m_abHeldEoKb[L] = p.abFixEoKb[L];
        m_abHeldAlpha[L] = p.abFixAlpha[L];
    }
    m_fUserCapacitance = p.fCapacitance;
    m_bHeldCapacitance = p.bFixCapacitance;
}
