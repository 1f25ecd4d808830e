// Series 13: one channel on the decade scale with the four coulomb entries, 32 techniques with
// special step functions and the square-wave generator, eleven impedance bands up to 1 MHz.
#include "series/SeriesFile.h"

namespace {

// Builds the descriptor of a one-channel series. BuildSeries13 hands Defaults to SeriesHead, takes
// its scale and its first dialog cases from shared plan helpers, appends a local list of cases and
// derives the validation from a SingleChannelPlan. A case ties a technique to a dialog number and
// field bindings, with rules before or after the dialog where needed. Imp671 assembles the
// impedance bindings by hand, because the dialog's numbering does not follow the array order.
// Defaults overrides what SharedDefaults has set, so the shared call has to stay first.
void Defaults(SeriesParams& p)
{
    SharedDefaults(p);
    p.m_fCycles = 1;
    p.m_fSegments = 1;
    p.m_nSensIndex[0] = 15;
    p.m_fSensitivity[0] = 1e-9f; // the value of index 15, so that value and index agree
    p.m_nSensIndex[1] = 0;       // potential gain 1
    p.m_nBiasDCIndex = -1;
    // Indexed by band, in the element order Imp671 uses: element 5 starts at 10 cycles, 6 at 5 and
    // 7 at 2. The list and the loop bound of 11 must change together.
    const float bands[] = {1, 1, 1, 1, 1, 10, 5, 2, 1, 1, 1};
    for (int i = 0; i < 11; ++i) {
        p.m_fBandCycles[i] = bands[i];
        p.m_nBandPointsIndex[i] = 1;
    }
}

// The eleven bands of dialog 671: cycles, with the five lowest as whole counts, and points.
Bindings Imp671()
{
    std::vector<std::string> sens;
    // Yields m_nManualSensIndex0 to m_nManualSensIndex10, one name for each of the eleven elements
    // bound below.
    for (int i = 0; i <= 10; ++i) sens.push_back("m_nManualSensIndex" + std::to_string(i));
    Bindings out =
        Join({Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime}),
              {F(F_m_nBandSensIndex, 0, 11).As(sens), F(F_m_fBandCycles, 5).As({"m_fCycles1"})}});
    for (int i = 0; i < 5; ++i)
        out.push_back(
            bind::IntBias(F_m_fBandCycles, 0.1f).As({"m_nCycles" + std::to_string(i + 1)}));
    // Points the five bindings just pushed at elements 6 to 10, so m_nCycles1 is element 6 and
    // m_nCycles5 is element 10. The position is counted back from the end of the list, so nothing
    // may be pushed between the two loops.
    for (int i = 0; i < 5; ++i) out[out.size() - 5 + size_t(i)].range.first = 6 + i;
    // Pairs of array element and dialog number, which follow no common order: element 4 is
    // m_fCycles6 and element 0 is m_fCycles5. With m_fCycles1 on element 5 above, elements 0 to 5
    // are bound once each.
    const int floatCycles[][2] = {{4, 6}, {3, 4}, {2, 3}, {1, 2}, {0, 5}};
    for (const auto& c : floatCycles)
        out.push_back(F(F_m_fBandCycles, c[0]).As({"m_fCycles" + std::to_string(c[1])}));
    // The numbering runs against the array here: k = 0 binds element 10 to m_nPointsPerDecade1 and
    // k = 6 binds element 4 to m_nPointsPerDecade7.
    for (int k = 0; k < 7; ++k)
        out.push_back(
            F(F_m_nBandPointsIndex, 10 - k).As({"m_nPointsPerDecade" + std::to_string(k + 1)}));
    // The remaining elements 3 to 0 break the descending pattern, element 0 being number 11, so
    // they need a table.
    const int points[][2] = {{3, 10}, {2, 9}, {1, 8}, {0, 11}};
    for (const auto& c : points)
        out.push_back(
            F(F_m_nBandPointsIndex, c[0]).As({"m_nPointsPerDecade" + std::to_string(c[1])}));
    out.push_back(F(F_m_nBiasDCIndex));
    return out;
}

} // namespace

SeriesDescriptor BuildSeries13()
{
    const TechSet any = TechSet::All();

    SeriesDescriptor d = SeriesHead(13, 113, Defaults, 1);
    d.scale1 = plans::CoulombDecadeScale();
    // The local cases are appended to these without a check for duplicates, so a technique must
    // not be put in both lists.
    d.cases = plans::CoulombSweepCases();
    // clang-format off
    const std::vector<DialogCase> own = {
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 641, dlg::Hmv155()),
        Case({TECH_IMP}, 671, Imp671()),
        Case({TECH_CP}, 530, dlg::Cp530())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 643, dlg::Impt643(5, 1)),
        Case({TECH_DPA}, 639, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 638, dlg::Dnpv193()),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 642, dlg::Impe642(5, 1)),
        Case({TECH_STEP}, 651, dlg::Step536()),
        Case({TECH_SSTEP}, 439, dlg::Sstep439()),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
        Case({TECH_IPAD}, 656, dlg::Ipad656()),
        Case({TECH_SWG}, 587, dlg::Swg587()),
        Case({TECH_ECN}, 667, dlg::Noise667()),
    };
    // clang-format on
    d.cases.insert(d.cases.end(), own.begin(), own.end());
    plans::SingleChannelPlan plan;
    plan.cvLimits = plans::CvLimits::FinalEByOrder;
    plan.cp = plans::CpRule::None;
    plan.frequencyDecades = plans::Decades::Wide;
    plan.ftAmplitudeCap = true;
    plan.imptShortest = 0;
    // Element 5 of the band cycles, the same number that the IMPT and IMPE cases above pass as
    // their first argument.
    plan.imptCycles = {F_m_fBandCycles, 5};
    // Assigning an empty set replaces the plan's default, so no technique is named for the 1-2-5
    // frequency rule.
    plan.acOneTwoFive = {};
    d.validation = plans::SingleChannel(plan);
    return d;
}
