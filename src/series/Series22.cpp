// Series 22: two channels on the 1-2-5 scale from 1e-3 A/V, fourteen techniques, seven of them
// with a second dialog for electrode 2; the two-channel pulse and frequency limits announced.
#include "series/SeriesFile.h"
#include "series/SeriesTwoChannel.h"

// Describes the series mostly through the shared two-channel pulse helpers: one table of dialog
// numbers produces the cases, and the local rules are added to a common head.
SeriesDescriptor BuildSeries22()
{
    SeriesDescriptor d = SeriesHead(22, 122, SharedDefaults, 2);
    // One chained assignment gives both channels the same table, starting at 10 to the power -3.
    // Changing the scale here therefore changes both channels.
    d.scale1 = d.scale2 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -3, 23, sensscale::Bottom::KeptBelow);
    // Each row holds a technique, its first dialog and its second dialog, with 0 where there is no
    // second one: CV opens 188 and then 189, while CC has only 184.
    d.cases = twochannel::PulseSeriesCases({{TECH_CV, 188, 189},
                                            {TECH_LSV, 205, 206},
                                            {TECH_CA, 183, 370},
                                            {TECH_CC, 184, 0},
                                            {TECH_DPV, 197, 198},
                                            {TECH_NPV, 208, 209},
                                            {TECH_SWV, 215, 216},
                                            {TECH_IT, 202, 203},
                                            {TECH_DPA, 195, 0},
                                            {TECH_DDPA, 192, 0},
                                            {TECH_TPA, 218, 0},
                                            {TECH_BE, 181, 0},
                                            {TECH_PSA, 211, 0},
                                            {TECH_OCPT, 341, 0}});
    // The second chronoamperometry dialog has no "Step" box.
    twochannel::CaseOf(d, TECH_CA).second = {bind::Sens(2), F(F_m_bE2On), SecondPotential()[0]};

    // The local rules follow the shared head. PulseTiming comes last, behind the grids for pulse
    // width and period, so that rules applied in list order test the timing on values already set
    // to the 0.001 grid. Moving it up would let a later rounding change a pair that had already
    // been fitted.
    d.validation = Plus(
        twochannel::PulseSeriesHead(),
        {Grid({TECH_CV, TECH_LSV, TECH_PSA}, {F_m_fSampleInterval}, 0.001f, 0.49f),
         PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth),
         Grid({TECH_DPV, TECH_NPV, TECH_SWV}, {F_m_fIncrE}, 0.001f),
         Grid({TECH_DPV, TECH_NPV, TECH_SWV}, {F_m_fPulseWidth}, 0.001f),
         Grid({TECH_DPV, TECH_NPV, TECH_SWV}, {F_m_fPulsePeriod}, 0.001f),
         Grid({TECH_BE}, {F_m_fSampleInterval}, 0.1f, 0.49f),
         Whole({TECH_BE}, F_m_fPreelecTime, 0.49f), GridMagnitude({TECH_TPA}, F_m_fIncrE, 0.001f),
         StaircaseSampleWidth({TECH_SCV}), PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::CutPulse)});
    d.warnings = twochannel::PulseWarnings();
    return d;
}
