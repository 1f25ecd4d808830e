// Series 26: two channels on half-decade snapped scales from 1e-3 A/V, the scanning probe with
// its positioner, the second electrode in eight dialogs with the electrode swap, and the
// two-channel and probe-mode limits announced.
#include "series/SeriesFile.h"
#include "series/SeriesTwoChannel.h"

namespace {

// These numbers are compared directly with the stored m_nProbeMode, so they must keep their values
// even if modes are added.
enum ProbeMode { kAmperometry = 0, kPotentiometry = 1, kConstantCurrent = 2 };
constexpr int32_t kZAxis = 2;

// True when at least one of the three electrode 2 modes is on. The second current flag m_bI2On is
// not looked at, so the probe rule below tests that one itself.
bool Electrode2Active(const SeriesParams& p) { return p.m_bE2On || p.m_bE2Scan || p.m_bE2DiffScan; }

// Three checks run in sequence on the same parameters, and one pass can raise several warnings. At
// 50 V/s with electrode 2 on, the swap selected and auxiliary recording on, the rate drops to 20
// and codes 1, 5 and 9 are all raised.
Rule SweepTwoChannelLimits()
{
    return Custom("two-channel sweep limits", {TECH_CV, TECH_LSV},
                  [](SeriesParams& p, RuleContext& c) {
                      // Comes before the swap check, which therefore sees the reduced rate. The
                      // result of 20 is still far above 0.25, so lowering the rate here never
                      // rescues a swap.
                      if (Electrode2Active(p) && p.m_fScanRate > 20.0f) {
                          p.m_fScanRate = 20;
                          c.Warn(1);
                      }
                      // Applies whether or not electrode 2 is active. A float holds 0.25 exactly,
                      // so a swap at precisely that rate is kept.
                      if (double(p.m_fScanRate) > 0.25 && p.m_bSwapElectrodes) {
                          p.m_bSwapElectrodes = 0;
                          c.Warn(5);
                      }
                      // Here auxiliary recording gives way to the second electrode and the user is
                      // told. Series 23 settles the same conflict the other way round and without
                      // a message.
                      if (p.m_bAuxRecording && Electrode2Active(p)) {
                          p.m_bAuxRecording = 0;
                          c.Warn(9);
                      }
                  });
}

// A scan curve along Z cannot hold a constant current.
Rule ZScanMode()
{
    return Custom("Z scan mode", {TECH_PSC}, [](SeriesParams& p, RuleContext& c) {
        // Both conditions are needed: constant current stays allowed along the other axes, and the
        // other modes stay allowed along Z.
        if (p.m_nAxis == kZAxis && p.m_nProbeMode == kConstantCurrent) {
            p.m_nProbeMode = kAmperometry;
            c.Warn(8);
        }
    });
}

// The second channel is not available in the potentiometric and constant-current modes.
Rule ProbeModeChannels()
{
    return Custom("probe mode channels", {TECH_SECM, TECH_PSC},
                  [](SeriesParams& p, RuleContext& c) {
                      // With neither second-channel flag set there is nothing to take away, so the
                      // mode is left alone and no message appears.
                      if (!p.m_bI2On && !p.m_bE2On) return;
                      if (p.m_nProbeMode == kPotentiometry) {
                          c.Warn(10);
                          p.m_bI2On = p.m_bE2On = 0;
                          // Only the potentiometric branch also turns on the high-resolution
                          // converter, and only when a second channel really had to be switched
                          // off. The constant-current branch leaves that setting as it was.
                          p.m_bHighResAdc = 1;
                      } else if (p.m_nProbeMode == kConstantCurrent) {
                          c.Warn(11);
                          p.m_bI2On = p.m_bE2On = 0;
                      }
                  });
}

} // namespace

// Defines its own dialogs and bindings instead of using the shared pulse table, but takes its
// defaults, travel warnings and case conventions from the same helpers as series 25.
SeriesDescriptor BuildSeries26()
{
    const TechSet any = TechSet::All();
    const Bindings sens = {bind::Sens(1)};
    const Bindings polarity = {Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})};
    // Adds the swap box to the usual electrode 2 modes. The second CV and second LSV dialogs both
    // use this list, and the swap is checked afterwards by SweepTwoChannelLimits.
    const Bindings modes2 = Join({SecondElectrodeModes(), Fields({F_m_bSwapElectrodes})});
    // The external trigger box is added to the first dialogs of i-t, DPA, TPA and DDPA.
    const Bindings trigger = Fields({F_m_bExtTrigger});
    // A float 0.005 is stored slightly low, so the limit is set below it to keep that interval
    // valid. CA and i-t run the plan on both sides of the dialog.
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};

    SeriesDescriptor d = SeriesHead(26, 126, twochannel::ProbeDefaults, 2);
    d.unknownTechniqueMessage = true;
    // Channel 1 is derived from this table on the next line, so the two assignments cannot trade
    // places. Channel 1 takes its extra steps in decades although the base scale is half-decade.
    d.scale2 = sensscale::HalfDecade(-3, 10, sensscale::Bottom::KeptBelow);
    d.scale1 = sensscale::WithCc(d.scale2, sensscale::Steps::Decades);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 547,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {Int(F_m_fSegments).As({"m_nSegments"})},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}), sens, polarity,
                   Fields({F_m_bScanCompleteCycles, F_m_bHighResAdc, F_m_bAuxRecording})}))
            .WithSecond(548, modes2)
            .After({CyclesFromSegments()}),
        Case({TECH_LSV}, 554,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}), sens,
                   Fields({F_m_bHighResAdc, F_m_bAuxRecording})}))
            .WithSecond(555, modes2),
        Case({TECH_CA}, 556, dlg::Ca632())
            .WithSecond(557, SecondElectrode())
            .Before(auxBelow)
            .After(Plus(auxBelow, {CyclesFromSegments()})),
        Case({TECH_CC}, 558, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 562, dlg::Dpv148()).WithSecond(563, SecondElectrode()),
        Case({TECH_NPV}, 560, dlg::Npv173()).WithSecond(561, SecondElectrode()),
        Case({TECH_SWV}, 564, dlg::Swv250()).WithSecond(565, SecondElectrode()),
        Case({TECH_IT}, 566,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"})}, sens, Late(Fields({F_m_bAuxRecording})), trigger}))
            .WithSecond(567, Join({Fields({F_m_bE2On, F_m_bI2On}), SecondPotential()}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {StepIntervalFromInterval()})),
        Case({TECH_BE}, 571, dlg::Be181()),
        Case({TECH_HMV}, 700, dlg::Hmv155()),
        Case({TECH_CP}, 572, dlg::Cp530())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 559, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_DPA}, 568, Join({dlg::Dpa194(), trigger})).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 570, Join({dlg::Tpa217(), trigger}))
            .WithSecond(673, {F(F_m_bE2On), F(F_m_bE2Scan).As({"m_bPulse"}),
                              F(F_m_fSubstrateE2).As({"m_fE2Potential"}), bind::Sens(2)})
            .After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 569, Join({dlg::Ddpa191(), trigger})).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 577, dlg::Cpcr186()),
        Case({TECH_SECM}, 552, dlg::Secm552()),
        Case({TECH_PAC}, 550,
             Join({dlg::Pac303(), Fields({F_m_nPositioner, F_m_fIncrTime, F_m_nSpeedMode, F_m_bHighResAdc})})),
        Case({TECH_PSC}, 551,
             Join({dlg::Psc327(), Fields({F_m_nPositioner, F_m_fCathodicCurrent, F_m_fTolerance, F_m_fMaxZIncr,
                                          F_m_bHighResAdc})})),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_STEP}, 576, dlg::Step536()),
        Case({TECH_ISTEP}, 573, dlg::Istep512(true)),
        Case({TECH_SPC}, 553, Join({dlg::Spc542(), Fields({F_m_nPositioner})})),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // Each assignment replaces one default of the plan, and SingleChannel builds its rules from
    // the result. Settings not named here keep the plan's own values.
    plan.cp = plans::CpRule::None;
    plan.specialSteps = false;
    plan.acOneTwoFive = {};
    // The same pulse fit as series 25 uses, whereas series 22 chooses CutPulse.
    plan.pulseFit = PulseFit::ThirdOfPulse;
    plan.doublePulse = false;
    // ZScanMode must stay ahead of ProbeModeChannels. For a Z scan in constant current with the
    // second current on, it first switches to amperometry with code 8, and the second channel
    // survives. In the reverse order the channel would be switched off with code 11 before the
    // mode was changed.
    d.validation = plans::SingleChannel(
        plan, {SweepTwoChannelLimits(), ProbeTravel({TECH_SECM, TECH_SPC}, 2, 3),
               NonZeroTravel({TECH_PSC}, 4), ZScanMode(), ProbeModeChannels()});
    // The travel texts go in first and supply codes 2 to 4, which ProbeTravel and NonZeroTravel
    // raise.
    d.warnings = twochannel::ProbeTravelWarnings();
    // The merge adds only codes not yet in the table, so a text from the travel warnings would win
    // over one given here. The map type is spelled out because merge cannot deduce it from a bare
    // braced list.
    d.warnings.merge(std::map<int, std::string>{
        {1, "Maximum 20 V/s for two channel measurement."},
        {5, "Scan rate must be less than 0.25V/s for electrode swap."},
        {6, "No electrodes swap if both electrode potentials scan."},
        {7, "No electrodes swap if auxiliary channel is turned on."},
        {8, "No constant current mode for Z scan. Automatically changed to Amperometric mode."},
        {9, "No auxiliary channel when two current channels are turned on."},
        {10, "No 2nd channel available for potentiometric mode."},
        {11, "No 2nd channel available for constant current mode."},
    });
    return d;
}
