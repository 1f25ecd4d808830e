#pragma once
// The potential limits of a sweep or step record and where its initial potential stands between
// them: the same rules for the technique parameters and for every series' dialog record. A
// record is any type with float m_fInitE, m_fFinalE, m_fHighE, m_fLowE and m_fInitPolarity.
#include <utility>

namespace potlimits {

constexpr float kNegative = 0;
constexpr float kPositive = 1;

// Polarity from where the initial potential stands between the limits.
template <class P> void PolarityFromInit(P& p)
{
    if (p.m_fInitE > p.m_fHighE) p.m_fInitPolarity = kNegative;
    else if (p.m_fInitE < p.m_fLowE) p.m_fInitPolarity = kPositive;
    else if (p.m_fInitE == p.m_fLowE && p.m_fInitE != p.m_fHighE) p.m_fInitPolarity = kPositive;
    else if (p.m_fInitE == p.m_fHighE && p.m_fInitE != p.m_fLowE) p.m_fInitPolarity = kNegative;
}

template <class P> void SwapIfInverted(P& p)
{
    if (p.m_fHighE < p.m_fLowE) std::swap(p.m_fHighE, p.m_fLowE);
}

// A one-way scan: the limits are Init E and Final E, the polarity the way from one to the other.
template <class P> void FromInitAndFinal(P& p)
{
    if (p.m_fFinalE > p.m_fInitE) {
        p.m_fHighE = p.m_fFinalE;
        p.m_fLowE = p.m_fInitE;
        p.m_fInitPolarity = kPositive;
    } else {
        p.m_fHighE = p.m_fInitE;
        p.m_fLowE = p.m_fFinalE;
        p.m_fInitPolarity = kNegative;
    }
}

// Steps between the limits: in order, the polarity from Init E, and equal limits opened to Init E.
template <class P> void StepLimits(P& p)
{
    SwapIfInverted(p);
    PolarityFromInit(p);
    if (p.m_fHighE == p.m_fLowE && p.m_fInitE != p.m_fLowE) {
        if (p.m_fInitE > p.m_fHighE) p.m_fHighE = p.m_fInitE;
        if (p.m_fInitE < p.m_fLowE) p.m_fLowE = p.m_fInitE;
    }
}

// Equal cyclic limits opened to an initial potential outside them.
template <class P> void OpenEqualLimitsToInit(P& p)
{
    if (p.m_fHighE != p.m_fLowE) return;
    if (p.m_fInitE > p.m_fHighE) {
        p.m_fHighE = p.m_fInitE;
        p.m_fInitPolarity = kNegative;
    }
    if (p.m_fInitE < p.m_fHighE) {
        p.m_fLowE = p.m_fInitE;
        p.m_fInitPolarity = kPositive;
    }
}

// The last segment of a cyclic scan with Final E (an even or odd count of cycles) would end
// within 10 mV of the vertex it starts from.
template <class P> bool LastSegmentShort(const P& p, bool evenCycles)
{
    const bool negative = p.m_fInitPolarity == kNegative;
    const bool positive = p.m_fInitPolarity == kPositive;
    const bool nearLow = double(p.m_fLowE) + double(0.01f) > double(p.m_fFinalE);
    const bool nearHigh = double(p.m_fHighE) - double(0.01f) < double(p.m_fFinalE);
    return evenCycles ? (negative && nearLow) || (positive && nearHigh)
                      : (negative && nearHigh) || (positive && nearLow);
}

} // namespace potlimits
