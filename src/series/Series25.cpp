// Series 25: the older two-channel pulse series with the scanning probe: imaging, approach and
// scan curves and patterned conditioning, the probe travel and the differential scan limited.
#include "series/SeriesFile.h"
#include "series/SeriesTwoChannel.h"

// Starts from the shared pulse cases and rules, then adds the probe techniques and their travel
// checks. The cases have to exist before one of them can be changed.
SeriesDescriptor BuildSeries25()
{
    SeriesDescriptor d = SeriesHead(25, 125, twochannel::ProbeDefaults, 2);
    d.unknownTechniqueMessage = true;
    // Both channels share one half-decade table, so neither gets separate charge steps.
    d.scale1 = d.scale2 = sensscale::HalfDecade(-3, 10, sensscale::Bottom::KeptBelow);
    // A row is technique, first dialog, second dialog, and 0 means no second dialog: i-t opens 313
    // and 314, BE only 307.
    d.cases = twochannel::PulseSeriesCases({{TECH_CV, 309, 310},
                                            {TECH_LSV, 317, 318},
                                            {TECH_CA, 299, 502},
                                            {TECH_CC, 308, 0},
                                            {TECH_DPV, 311, 312},
                                            {TECH_NPV, 319, 320},
                                            {TECH_SWV, 322, 323},
                                            {TECH_IT, 313, 314},
                                            {TECH_BE, 307, 0},
                                            {TECH_PSA, 321, 0},
                                            {TECH_DPA, 315, 0},
                                            {TECH_TPA, 324, 0},
                                            {TECH_DDPA, 316, 0},
                                            {TECH_OCPT, 341, 0}});
    // Extends the second CV dialog alone; LSV gets no swap box here. CaseOf looks the case up in
    // d, so this must stay below the table.
    twochannel::CaseOf(d, TECH_CV).second.push_back(F(F_m_bSwapElectrodes));
    // The probe cases have one dialog each and bring their own binding lists. Appending can move
    // the stored cases, so do not hold a reference from CaseOf across these calls.
    d.cases.push_back(Case({TECH_SECM}, 298, dlg::Secm298()));
    d.cases.push_back(Case({TECH_PAC}, 303, dlg::Pac303()));
    d.cases.push_back(Case({TECH_PSC}, 327, dlg::Psc327()));
    d.cases.push_back(Case({TECH_SSF}, 343, dlg::Ssf343()));
    d.cases.push_back(Case({TECH_SPC}, 542, dlg::Spc542()));

    const TechSet pulses = {TECH_DPV, TECH_NPV, TECH_SWV};
    // The rate rule stands before the interval ladder, and PulseTiming after the pulse grids, so
    // later rules work on corrected values. The trailing numbers of ProbeTravel and NonZeroTravel
    // are warning codes.
    d.validation = Plus(
        twochannel::PulseSeriesHead(),
        {Custom("differential scan rate", {TECH_CV, TECH_LSV},
                [](SeriesParams& p, RuleContext& c) {
                    // Only a differential scan is limited. A rate of 0.3 V/s becomes 0.25 with
                    // code 5, but 0.255 is left alone because the test starts at 0.256.
                    if (!p.m_bE2DiffScan || !(double(p.m_fScanRate) > 0.256)) return;
                    c.Warn(5);
                    p.m_fScanRate = 0.25f;
                }),
         SweepIntervalLadder({TECH_CV, TECH_LSV}, F_m_fSampleInterval),
         PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth), Grid(pulses, {F_m_fIncrE}, 0.001f),
         Grid(pulses, {F_m_fPulseWidth}, 0.001f), Grid(pulses, {F_m_fPulsePeriod}, 0.001f),
         Grid({TECH_BE}, {F_m_fSampleInterval}, 0.1f, 0.49f),
         Whole({TECH_BE}, F_m_fPreelecTime, 0.49f),
         Grid({TECH_PSA}, {F_m_fSampleInterval}, 0.001f, 0.49f),
         GridMagnitude({TECH_TPA}, F_m_fIncrE, 0.001f),
         ZeroBelow({TECH_TPA}, {F_m_fTpaExtra, 0, 2}, 0.0099999),
         ProbeTravel({TECH_SECM, TECH_SPC}, 2, 3), NonZeroTravel({TECH_PSC}, 4),
         StaircaseSampleWidth({TECH_SCV}),
         PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::ThirdOfPulse)});
    // The order decides which text wins: merge adds only codes that are still absent, and the
    // assignment to code 5 then replaces whatever either table supplied.
    d.warnings = twochannel::PulseWarnings();
    d.warnings.merge(twochannel::ProbeTravelWarnings());
    d.warnings[5] = "Maximum 0.25V/s scan rate for differential CV scan.";
    return d;
}
