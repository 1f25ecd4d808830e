/*
 * Builds the lists that tie shared parameter fields, the F_m_ names, to the members of technique
 * dialogs. A public function here returns a newly built Bindings by value and keeps no state, so
 * the functions can be called in any order. Fields covers runs of parameters that need no special
 * name, As supplies member names as strings, and Join merges the short lists into one. Some lists
 * extend others, so an edit to a base list such as Shacv237 reaches its dependents too. Member
 * names are plain strings, so a misspelt one still compiles.
 */
#include "series/SeriesDialogs.h"

#include <string>

using namespace blocks;
using bind::F;
using bind::Int;

namespace dlg {
namespace {

// Both ends are inclusive: Numbered("m_fStepE", 7, 12) gives the six names m_fStepE7 to
// m_fStepE12. The number of names, to - from + 1, has to agree with the element count given to the
// binding it names. If from is greater than to, the result is empty.
std::vector<std::string> Numbered(const char* stem, int from, int to)
{
    std::vector<std::string> names;
    // The std::string from to_string makes this a string concatenation; adding the bare integer to
    // stem would move the pointer instead.
    for (int i = from; i <= to; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

// Wraps the single binding in a list so that it can stand as an element of Join beside Fields.
// Places that call bind::Sens(1) directly have to add the braces themselves.
Bindings Sens() { return {bind::Sens(1)}; }

} // namespace

Bindings Scv342()
{
    // The segment count is stored in a field with an m_f name but belongs to an m_n member, so it
    // goes through Int with an explicit name instead of joining the Fields run.
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE}),
                 {Int(F_m_fSegments).As({"m_nSegments"})},
                 Fields({F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime}),
                 Sens()});
}

Bindings Tafel386()
{
    // This technique has no field of its own for the hold at the final potential: F_m_fPreelecTime
    // carries it under the name m_fHoldTimeAtFinalE.
    return Join({Fields({F_m_fInitE, F_m_fFinalE}),
                 {Int(F_m_fSegments).As({"m_nSegments"})},
                 {F(F_m_fPreelecTime).As({"m_fHoldTimeAtFinalE"})},
                 Fields({F_m_fScanRate, F_m_fQuietTime}),
                 Sens(),
                 Fields({F_m_bAutoSens})});
}

Bindings Cc334()
{
    // F_m_fSegments stands for a number of steps here. The same field is m_nSegments in Scv342 and
    // m_nCycles in Dpa194, so its meaning has to be read from the list in use.
    return Join({Fields({F_m_fInitE, F_m_fFinalE}),
                 {Int(F_m_fSegments).As({"m_nSteps"})},
                 Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}),
                 Sens()});
}

Bindings Dpv148()
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth,
                         F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime}),
                 Sens()});
}

Bindings Npv173()
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fPulseWidth, F_m_fSampleWidth,
                         F_m_fPulsePeriod, F_m_fQuietTime}),
                 Sens()});
}

Bindings Swv250()
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency,
                         F_m_fQuietTime}),
                 Sens()});
}

// Adds the automatic sensitivity flag to the Shacv237 list. That function is defined further down,
// so this call relies on its declaration in the header.
Bindings Acv134() { return Join({Shacv237(), Fields({F_m_bAutoSens})}); }

Bindings Shacv237()
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency,
                         F_m_fPulsePeriod, F_m_fQuietTime}),
                 Sens()});
}

// Stacks on two levels: Shacv237 gives the sweep and sensitivity, Acv134 adds F_m_bAutoSens, and
// this adds F_m_nBiasDCIndex. Adding a field to either lower list also adds it here, so a field
// they already hold must not be repeated.
Bindings Shacv529() { return Join({Acv134(), Fields({F_m_nBiasDCIndex})}); }

Bindings Hmv155()
{
    // Frequency is an integer member here, m_nModulFrequency, so it is taken out of the Fields
    // run, unlike in Swv250 or Shacv237.
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fRotationRate}),
                 {Int(F_m_fFrequency).As({"m_nModulFrequency"})},
                 Fields({F_m_fAmplitude}),
                 {Int(F_m_fCycles).As({"m_nCycles"})},
                 Fields({F_m_fQuietTime}),
                 Sens()});
}

Bindings Imp336()
{
    // The two numbers after an array field are the first element and the count, not a first and
    // last index. Elements 0 to 3 of the cycles and points arrays cover the four bands from 0.1-1
    // Hz downward, while the sensitivity array takes nine names, suffixes 0 to 8. The order of the
    // names decides which element each member gets.
    return Join(
        {Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime}),
         {Int(F_m_fBandCycles, 0, 4)
              .As({"m_nBand0p1To1HzCycles", "m_nBand0p01To0p1HzCycles",
                   "m_nBand0p001To0p01HzCycles", "m_nBandP0001ToP001HzCycles"}),
          F(F_m_nBandSensIndex, 0, 9).As(Numbered("m_nManualSensIndex", 0, 8)),
          F(F_m_bImpFtMode).As({"m_bFtMode"}),
          F(F_m_nBandPointsIndex, 0, 4)
              .As({"m_nBand0p1To1HzPointsIndex", "m_nBand0p01To0p1HzPointsIndex",
                   "m_nBand0p001To0p01HzPointsIndex", "m_nBandP0001ToP001HzPointsIndex"})}});
}

Bindings Impt133()
{
    // Sensitivity comes from element 0 of F_m_nBandSensIndex, not from Sens(), although the member
    // has the plain name m_nSensIndex. Impt544 builds on this list, so changes here show up there
    // as well.
    return Join({Fields({F_m_fInitE, F_m_fAmplitude, F_m_fFrequency}),
                 {Int(F_m_fCyclesBelow10Hz).As({"m_nCyclesBelow10Hz"})},
                 Fields({F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                 {F(F_m_nBandSensIndex, 0).As({"m_nSensIndex"})}});
}

Bindings Impe352()
{
    // The potential sweep counterpart of Impt133: it has a final and an increment potential in
    // place of the sample interval and run time. Impe545 extends it.
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency}),
                 {Int(F_m_fCyclesBelow10Hz).As({"m_nCyclesBelow10Hz"})},
                 Fields({F_m_fQuietTime}),
                 {F(F_m_nBandSensIndex, 0).As({"m_nSensIndex"})}});
}

Bindings Psa225()
{
    return Fields(
        {F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime, F_m_fCathodicCurrent, F_m_fQuietTime});
}

Bindings Dpa194()
{
    // Potentials and times are parallel arrays: element 0 is the cleaning step, elements 1 and 2
    // are the two pulses. Reordering one name list without the other would pair a pulse potential
    // with the wrong duration.
    return Join({Fields({F_m_fInitE}),
                 {F(F_m_fStepE, 0, 3).As({"m_fCleaningE", "m_fPulseE1", "m_fPulseE2"})},
                 {F(F_m_fStepTime, 0, 3).As({"m_fCleaningTime", "m_fPulseT1", "m_fPulseT2"})},
                 {Int(F_m_fSegments).As({"m_nCycles"})},
                 Fields({F_m_fQuietTime}),
                 {bind::Scales().As({"m_nScalesIndex"})},
                 Sens(),
                 Fields({F_m_bOpenCircuit})});
}

Bindings Tpa217()
{
    // F_m_fStepE holds the three step potentials, while F_m_fIncrE, F_m_fInitE and F_m_fFinalE are
    // bound as well under their own names; they are separate parameters, not copies of the steps.
    return Join({{F(F_m_fStepE, 0, 3).As({"m_fE1", "m_fE2", "m_fE3"})},
                 {F(F_m_fStepTime, 0, 3).As({"m_fDuration1", "m_fDuration2", "m_fDuration3"})},
                 Fields({F_m_fIncrE, F_m_fInitE, F_m_fFinalE}),
                 {Int(F_m_fSegments).As({"m_nCycles"})},
                 Fields({F_m_fQuietTime}),
                 {bind::Scales().As({"m_nScalesIndex"})},
                 Sens(),
                 Fields({F_m_bOpenCircuit})});
}

Bindings Ddpa191()
{
    // Six elements hold two groups of three, each a cleaning step followed by two pulses. Element
    // 3 is therefore the second cleaning step, and m_fPulseE3 sits at element 4, not 3.
    return Join({{F(F_m_fStepE, 0, 6)
                      .As({"m_fCleaningE1", "m_fPulseE1", "m_fPulseE2", "m_fCleaningE2",
                           "m_fPulseE3", "m_fPulseE4"})},
                 {F(F_m_fStepTime, 0, 6)
                      .As({"m_fCleaningTime1", "m_fPulseT1", "m_fPulseT2", "m_fCleaningTime2",
                           "m_fPulseT3", "m_fPulseT4"})},
                 Fields({F_m_fInitE}),
                 {Int(F_m_fSegments).As({"m_nCycles"})},
                 Fields({F_m_fQuietTime}),
                 {bind::Scales().As({"m_nScalesIndex"})},
                 Sens(),
                 {F(F_m_bOpenCircuit).As({"m_bOpenCircuit1"}), F(F_m_bOpenCircuit2)}});
}

Bindings Cpcr186()
{
    // The sample interval field appears as m_fStorageInterval, a name the chronopotentiometric
    // lists CpWithHolds and Cp530 also give it.
    return Join(
        {Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE, F_m_fScanRate}),
         {F(F_m_fSampleInterval).As({"m_fStorageInterval"})}});
}

Bindings Dnpv193()
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth,
                         F_m_fPulseWidth2, F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime}),
                 Sens(), Fields({F_m_bOpenCircuit})});
}

Bindings Ocpt446() { return Fields({F_m_fRunTime, F_m_fSampleInterval, F_m_fHighE, F_m_fLowE}); }

Bindings Ssf343()
{
    // Several fields are reused for other quantities. F_m_fStepE2 holds initial potentials 1 to 6,
    // F_m_fStepTime2 holds final potentials despite its name, and F_m_fStepRate holds the scan
    // rates. The seventh initial potential does not fit in the six elements and goes to
    // F_m_fInitE. F_m_fRunTime carries the step sampling interval, m_fStepSI, not a duration.
    return Join(
        {{F(F_m_fStepE2, 0, 6).As(Numbered("m_fInitE", 1, 6)),
          F(F_m_fStepTime2, 0, 6).As(Numbered("m_fFinalE", 1, 6)),
          F(F_m_fStepRate, 0, 6).As(Numbered("m_fScanRate", 1, 6)),
          F(F_m_fStepE, 0, 6).As(Numbered("m_fStepE", 1, 6)),
          F(F_m_fStepTime, 0, 6).As(Numbered("m_fStepTime", 1, 6)), F(F_m_fInitE).As({"m_fInitE7"}),
          F(F_m_fSampleInterval).As({"m_fSweepSI"}), F(F_m_fRunTime).As({"m_fStepSI"})},
         Fields({F_m_fQuietTime}),
         Sens()});
}

Bindings Step536()
{
    // Twelve steps are split over two six-element arrays. Step 7 is element 0 of F_m_fStepE2 and
    // F_m_fStepTime2, step 12 is element 5, so the second pair of name lists starts at 7 while its
    // element index starts again at 0.
    return Join({{F(F_m_fStepE, 0, 6).As(Numbered("m_fStepE", 1, 6)),
                  F(F_m_fStepE2, 0, 6).As(Numbered("m_fStepE", 7, 12)),
                  F(F_m_fStepTime, 0, 6).As(Numbered("m_fStepTime", 1, 6)),
                  F(F_m_fStepTime2, 0, 6).As(Numbered("m_fStepTime", 7, 12))},
                 Fields({F_m_fInitE}),
                 {Int(F_m_fCycles).As({"m_nCycles"})},
                 Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                 Sens()});
}

Bindings Step361()
{
    // The six-step form of Step536: the same cycle, interval and sensitivity entries, without the
    // second pair of arrays.
    return Join({{F(F_m_fStepE, 0, 6).As(Numbered("m_fStepE", 1, 6)),
                  F(F_m_fStepTime, 0, 6).As(Numbered("m_fStepTime", 1, 6))},
                 Fields({F_m_fInitE}),
                 {Int(F_m_fCycles).As({"m_nCycles"})},
                 Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                 Sens()});
}

Bindings Qcm376() { return Fields({F_m_fRunTime, F_m_fSampleInterval}); }

Bindings Cp760()
{
    // The elements of F_m_fStepTime are not taken in index order. CpWithHolds names the same ones:
    // 2 is the hold at high potential, 3 the hold at low potential, 0 the cathodic time and 1 the
    // anodic time.
    return Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE}),
                 {F(F_m_fStepTime, 2)},
                 Fields({F_m_fLowE}),
                 {F(F_m_fStepTime, 3), F(F_m_fStepTime, 0), F(F_m_fStepTime, 1)},
                 {Int(F_m_fInitPolarity), Int(F_m_fSegments)},
                 Fields({F_m_fSampleInterval, F_m_nSwitchPriority}),
                 Late(Fields({F_m_bAuxRecording}))});
}

Bindings Imp664()
{
    // The cycles and points arrays use different band orders. For cycles, elements 5 to 9 run from
    // 0.1-1 Hz downward, and elements 4 to 0 run from 1-10 Hz up to 10K-100K Hz. For points,
    // elements 0 to 4 are the low bands and 5 to 9 the rising high ones. So 1-10 Hz is element 4
    // for cycles but element 5 for points, and one index cannot serve both.
    return Join({Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime}),
                 {Int(F_m_fBandCycles, 5, 5)
                      .As({"m_nBand0p1To1HzCycles", "m_nBand0p01To0p1HzCycles",
                           "m_nBand0p001To0p01HzCycles", "m_nBandP0001ToP001HzCycles",
                           "m_nBandP00001ToP0001HzCycles"}),
                  Int(F_m_fBandCycles, 4).As({"m_nBand1To10HzCycles"}),
                  Int(F_m_fBandCycles, 3).As({"m_nBand10To100HzCycles"}),
                  Int(F_m_fBandCycles, 2).As({"m_nBand100To1KHzCycles"}),
                  Int(F_m_fBandCycles, 1).As({"m_nBand1KTo10KHzCycles"}),
                  Int(F_m_fBandCycles, 0).As({"m_nBand10KTo100KHzCycles"}),
                  F(F_m_nBandSensIndex, 0, 10).As(Numbered("m_nManualSensIndex", 0, 9)),
                  F(F_m_bImpFtMode).As({"m_bFtMode"}),
                  F(F_m_nBandPointsIndex, 0, 10)
                      .As({"m_nBand0p1To1HzPointsIndex", "m_nBand0p01To0p1HzPointsIndex",
                           "m_nBand0p001To0p01HzPointsIndex", "m_nBandP0001ToP001HzPointsIndex",
                           "m_nBandP00001ToP0001HzPointsIndex", "m_nBand1To10HzPointsIndex",
                           "m_nBand10To100HzPointsIndex", "m_nBand100To1KHzPointsIndex",
                           "m_nBand1KTo10KHzPointsIndex", "m_nBand10KTo100KHzPointsIndex"}),
                  F(F_m_nBiasDCIndex)}});
}

// The caller chooses which elements of the band arrays hold the single cycle count and
// sensitivity, because this technique has just one of each. Impt133 takes its cycle count from the
// separate F_m_fCyclesBelow10Hz field instead, so the two lists are not interchangeable.
Bindings Impt643(int cyclesElement, int sensElement)
{
    return Join({Fields({F_m_fInitE, F_m_fAmplitude, F_m_fFrequency}),
                 {Int(F_m_fBandCycles, cyclesElement).As({"m_nCyclesBelow10Hz"})},
                 Fields({F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                 {F(F_m_nBandSensIndex, sensElement).As({"m_nSensIndex"}), F(F_m_nBiasDCIndex)}});
}

// Follows the same element scheme as Impt643, with a potential sweep in place of the sample
// interval and run time. Both indices are passed on without a range check, so the caller has to
// give elements that exist.
Bindings Impe642(int cyclesElement, int sensElement)
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency}),
                 {Int(F_m_fBandCycles, cyclesElement).As({"m_nCyclesBelow10Hz"})},
                 Fields({F_m_fQuietTime}),
                 {F(F_m_nBandSensIndex, sensElement).As({"m_nSensIndex"}), F(F_m_nBiasDCIndex)}});
}

// The shared body of the cyclic sweep dialogs. The caller passes the entries in which its dialog
// differs, and they are joined last; an empty list adds nothing. Initial potential, both limits,
// polarity and sensitivity are bound already and should not be passed again.
Bindings CvSweep(const Bindings& more)
{
    return Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}),
                 {Int(F_m_fSegments).As({"m_nSegments"})},
                 Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                 {bind::Sens(1), Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                 more});
}

// Plays the same part as CvSweep for one-way sweeps: a final potential replaces the two limits,
// and there is no segment count or polarity.
Bindings LsvSweep(const Bindings& more)
{
    return Join(
        {Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
         {bind::Sens(1)},
         more});
}

Bindings CaSteps(const Bindings& more)
{
    // Here F_m_fSegments is the number of steps, whereas CvSweep binds the same field as
    // m_nSegments.
    return Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}),
                 {Int(F_m_fSegments).As({"m_nSteps"})},
                 Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}),
                 {bind::Sens(1), Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                 more});
}

// The temporary list lives until the whole call has finished, so passing it by const reference is
// valid.
Bindings Ca632() { return CaSteps(Late(Fields({F_m_bAuxRecording}))); }

Bindings Be725()
{
    return Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                 Fields({F_m_fEndCurrentRatio, F_m_fRunTime, F_m_fPreelecE, F_m_fPreelecTime}),
                 Sens(),
                 Fields({F_m_bAutoSens})});
}

Bindings Psa517()
{
    // Here the quiet time and sample interval sit in a Late group of their own, apart from the
    // cathodic current, unlike the single plain run in Psa225.
    return Join({Fields({F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime}),
                 Late(Fields({F_m_fCathodicCurrent})),
                 Late(Fields({F_m_fQuietTime, F_m_fSampleInterval}))});
}

// Differs from calling Ipad515 with false just by the scales entry.
Bindings Ipad656() { return Ipad515(true); }

Bindings Noise667()
{
    // Element 1 of F_m_nSensIndex carries the potential gain index, so this array does not hold
    // only current sensitivities.
    return Join({Fields({F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                 Sens(),
                 {F(F_m_nSensIndex, 1).As({"m_nPotentialGainIndex"}),
                  F(F_m_nNoiseMode).As({"m_nMeasureMode"})}});
}

Bindings Smpl728()
{
    // The member m_fSampleInterval is tied to F_m_fStepSampleInterval here, not to the
    // F_m_fSampleInterval field that other lists use. The four gain indices share one array, in
    // order from element 0 to 3.
    return Join({{F(F_m_fInitE), F(F_m_bDummyCell).As({"m_bInternalDummyCell"}), F(F_m_bSimulation),
                  F(F_m_fStepSampleInterval).As({"m_fSampleInterval"}),
                  F(F_m_fFrequency).As({"m_fSignalFrequency"}), F(F_m_fPhase), F(F_m_fAmplitude),
                  F(F_m_nPoints).As({"m_nNumberOfPoints"})},
                 Sens(),
                 {F(F_m_nGain, 0, 4)
                      .As({"m_nGain0Index", "m_nGain1Index", "m_nGain2Index", "m_nGain3Index"}),
                  F(F_m_nChannel).As({"m_nChannelIndex"})}});
}

Bindings Ipad515(bool scales)
{
    // The array names follow the waveform: the potentials run initial, peak, return, hold,
    // oxidation, reduction, and the times run hold, scan, scan, hold, oxidation, reduction. The
    // two lists are not matched by name, so element 1 is the peak potential on one side and the
    // first scan time on the other.
    Bindings out = {
        F(F_m_fStepE, 0, 6)
            .As({"m_fInitE", "m_fPeakE", "m_fReturnE", "m_fHoldE", "m_fOxdE", "m_fRedE"}),
        F(F_m_fStepTime, 0, 6)
            .As({"m_fHoldTime1", "m_fScanTime1", "m_fScanTime2", "m_fHoldTime2", "m_fOxdTime",
                 "m_fRedTime"}),
        Int(F_m_fCycles).As({"m_nCycles"}), F(F_m_fQuietTime)};
    // Added before the join, so the scales entry is placed ahead of the sensitivity.
    if (scales) out.push_back(bind::Scales().As({"m_nScalesIndex"}));
    return Join({out, Sens()});
}

Bindings Sstep439()
{
    // The three sample widths occupy elements 1, 3 and 5 of F_m_fStepRate, the positions of steps
    // 2, 4 and 6 in the step arrays. They need separate entries because they are not consecutive.
    return Join(
        {{F(F_m_fStepE, 0, 6).As(Numbered("m_fStepE", 1, 6)),
          F(F_m_fStepTime, 0, 6).As(Numbered("m_fStepTime", 1, 6)),
          F(F_m_fStepRate, 1).As({"m_fSampleWidth1"}), F(F_m_fStepRate, 3).As({"m_fSampleWidth2"}),
          F(F_m_fStepRate, 5).As({"m_fSampleWidth3"}), F(F_m_fInitE),
          Int(F_m_fCycles).As({"m_nCycles"})},
         Fields({F_m_fQuietTime}),
         Sens()});
}

Bindings CpWithHolds()
{
    // Names the four F_m_fStepTime elements one by one, since they are listed between other fields
    // and out of index order. Cp530 has no hold times and so takes just elements 0 and 1.
    return Join(
        {Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE}),
         {F(F_m_fStepTime, 2).As({"m_fHighEHoldTime"})},
         Fields({F_m_fLowE}),
         {F(F_m_fStepTime, 3).As({"m_fLowEHoldTime"}), F(F_m_fStepTime, 0).As({"m_fCathodicTime"}),
          F(F_m_fStepTime, 1).As({"m_fAnodicTime"}),
          Int(F_m_fInitPolarity).As({"m_nPolarityIndex"}), Int(F_m_fSegments).As({"m_nSegments"}),
          F(F_m_fSampleInterval).As({"m_fStorageInterval"}),
          F(F_m_nSwitchPriority).As({"m_nPriority"})},
         Late(Fields({F_m_bAuxRecording}))});
}

Bindings Imp525()
{
    // Cycles start at element 0 here, so element 0 is the 0.1-1 Hz band. In Imp664 that band is
    // cycles element 5 and element 0 is 10K-100K Hz, so a cycles array filled for one layout is
    // wrong for the other.
    return Join({Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime,
                         F_m_fBand1To100HzTime}),
                 {Int(F_m_fBandCycles, 0, 5)
                      .As({"m_nBand0p1To1HzCycles", "m_nBand0p01To0p1HzCycles",
                           "m_nBand0p001To0p01HzCycles", "m_nBandP0001ToP001HzCycles",
                           "m_nBandP00001ToP0001HzCycles"}),
                  F(F_m_nBandSensIndex, 0, 10).As(Numbered("m_nManualSensIndex", 0, 9)),
                  F(F_m_bImpFtMode).As({"m_bFtMode"}),
                  F(F_m_nBandPointsIndex, 0, 5)
                      .As({"m_nBand0p1To1HzPointsIndex", "m_nBand0p01To0p1HzPointsIndex",
                           "m_nBand0p001To0p01HzPointsIndex", "m_nBandP0001ToP001HzPointsIndex",
                           "m_nBandP00001ToP0001HzPointsIndex"}),
                  F(F_m_nBiasDCIndex)}});
}

Bindings Cp530()
{
    return Join(
        {Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
         {F(F_m_fStepTime, 0, 2).As({"m_fCathodicTime", "m_fAnodicTime"}),
          Int(F_m_fInitPolarity).As({"m_nPolarityIndex"}), Int(F_m_fSegments).As({"m_nSegments"}),
          F(F_m_fSampleInterval).As({"m_fStorageInterval"}),
          F(F_m_nSwitchPriority).As({"m_nPriority"})},
         Late(Fields({F_m_bAuxRecording}))});
}

// Impt133 already binds the sensitivity and cycle count, so only the DC bias index is added.
Bindings Impt544() { return Join({Impt133(), Fields({F_m_nBiasDCIndex})}); }

Bindings Impe545() { return Join({Impe352(), Fields({F_m_nBiasDCIndex})}); }

Bindings Swg587()
{
    // Initial and final potential fields appear as m_fStepEi and m_fStepEf. The cycle count is not
    // passed through Int here, unlike in Hmv155 or Step536.
    return {F(F_m_fInitE).As({"m_fStepEi"}), F(F_m_fFinalE).As({"m_fStepEf"}), F(F_m_fFrequency),
            F(F_m_fCycles)};
}

Bindings Sonic666()
{
    // Reuses general fields for other quantities: the amplitude is the sonication intensity, the
    // cathodic current is the one current, and the DC bias index selects when the current is on.
    return {F(F_m_fStepTime, 0, 3),
            F(F_m_fCathodicCurrent).As({"m_fCurrent"}),
            F(F_m_fSampleInterval),
            F(F_m_fAmplitude).As({"m_fSonicationIntensity"}),
            Int(F_m_fCycles).As({"m_nCycles"}),
            F(F_m_nBiasDCIndex).As({"m_nCurrentOnIndex"})};
}

// The potential arrays carry step currents here, under m_fStepI names. With twelve set, steps 7 to
// 12 come from the second arrays, as in Step536; otherwise those arrays are left unbound.
Bindings Istep512(bool twelve)
{
    Bindings out = {F(F_m_fStepE, 0, 6).As(Numbered("m_fStepI", 1, 6))};
    if (twelve) out.push_back(F(F_m_fStepE2, 0, 6).As(Numbered("m_fStepI", 7, 12)));
    out.push_back(F(F_m_fStepTime, 0, 6).As(Numbered("m_fStepTime", 1, 6)));
    // Tests the same flag as the step currents above; the two conditions have to stay in step, or
    // steps 7 to 12 would have currents without times.
    if (twelve) out.push_back(F(F_m_fStepTime2, 0, 6).As(Numbered("m_fStepTime", 7, 12)));
    return Join({out,
                 {Int(F_m_fCycles).As({"m_nCycles"})},
                 Fields({F_m_fSampleInterval, F_m_fHighE, F_m_fLowE})});
}

Bindings Dpv197()
{
    // Same as Dpv148 but without the sample width.
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth,
                         F_m_fPulsePeriod, F_m_fQuietTime}),
                 Sens()});
}

Bindings Npv208()
{
    return Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fPulseWidth, F_m_fPulsePeriod,
                         F_m_fQuietTime}),
                 Sens()});
}

namespace {

// Running time, quiet time, sensitivity, scales and the external trigger of the pulsed
// amperometries.
Bindings TimedScales()
{
    // Kept in one place because Dpa195, Ddpa192 and Tpa218 all end with this list. It takes the
    // place of the cycle count and open circuit flag found in Dpa194, Ddpa191 and Tpa217.
    return Join({Fields({F_m_fRunTime, F_m_fQuietTime}),
                 Sens(),
                 {bind::Scales().As({"m_nScalesIndex"})},
                 Fields({F_m_bExtTrigger})});
}

} // namespace

Bindings Dpa195()
{
    return Join({Fields({F_m_fInitE}),
                 {F(F_m_fStepE, 0, 3).As({"m_fCleaningE", "m_fPulseE1", "m_fPulseE2"})},
                 {F(F_m_fStepTime, 0, 3).As({"m_fCleaningTime", "m_fPulseT1", "m_fPulseT2"})},
                 TimedScales()});
}

Bindings Ddpa192()
{
    // The elements have the same layout as in Ddpa191, with the cleaning steps at 0 and 3, so both
    // dialogs read the step arrays alike.
    return Join({{F(F_m_fStepE, 0, 6)
                      .As({"m_fCleaningE1", "m_fPulseE1", "m_fPulseE2", "m_fCleaningE2",
                           "m_fPulseE3", "m_fPulseE4"})},
                 {F(F_m_fStepTime, 0, 6)
                      .As({"m_fCleaningTime1", "m_fPulseT1", "m_fPulseT2", "m_fCleaningTime2",
                           "m_fPulseT3", "m_fPulseT4"})},
                 Fields({F_m_fInitE}),
                 TimedScales()});
}

Bindings Tpa218()
{
    return Join({{F(F_m_fStepE, 0, 3).As({"m_fE1", "m_fE2", "m_fE3"})},
                 {F(F_m_fStepTime, 0, 3).As({"m_fDuration1", "m_fDuration2", "m_fDuration3"})},
                 Fields({F_m_fIncrE, F_m_fInitE, F_m_fFinalE}),
                 TimedScales()});
}

Bindings Be181()
{
    // Unlike Be725, this list binds neither a run time nor the automatic sensitivity flag.
    return Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                 Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime}),
                 Sens()});
}

Bindings Psa211()
{
    return Fields(
        {F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime, F_m_fSampleInterval, F_m_fQuietTime});
}

Bindings Ocpt341() { return Fields({F_m_fRunTime, F_m_fHighE, F_m_fLowE}); }

namespace {

// Binds two sensitivities where Sens() binds one, for the techniques that record two channels.
Bindings ProbeSens() { return {bind::Sens(1), bind::Sens(2)}; }

// The probe pulse before sampling and the two channels of the approach and scan curves.
Bindings ProbePulse()
{
    return Join({Fields({F_m_fProbeE, F_m_fSubstrateE, F_m_bE1PulseOn, F_m_fPulseE,
                         F_m_fPulseDuration, F_m_fDelayTime, F_m_bE2On, F_m_bI2On}),
                 ProbeSens()});
}

} // namespace

Bindings Secm298()
{
    // Three fields take on repositioning roles: F_m_fEndCurrentRatio is the reposition level,
    // F_m_fStopBelow the stop level and F_m_nStopLevelMode the reposition mode.
    return Join({Fields({F_m_fProbeE, F_m_fSubstrateE, F_m_bE2On}),
                 ProbeSens(),
                 Fields({F_m_fXDistance, F_m_fYDistance, F_m_fIncrDist, F_m_fIncrTime,
                         F_m_nLongDirection, F_m_nProbeMode, F_m_nSamplingScheme}),
                 {F(F_m_fEndCurrentRatio).As({"m_fRepositionLevel"})},
                 Fields({F_m_fMaxZIncr, F_m_fQuietTime, F_m_fWithdrawDist}),
                 {F(F_m_fStopBelow).As({"m_fStopLevel"})},
                 Fields({F_m_fTolerance, F_m_bReturnToOrigin, F_m_bApproachFirst}),
                 {F(F_m_nStopLevelMode).As({"m_nRepositionMode"})},
                 Fields({F_m_bI2On})});
}

Bindings Pac303()
{
    // F_m_fEndCurrentRatio and F_m_fStopBelow hold the first and second current levels at which
    // the probe stops. Secm298 gives the same two fields other names, so their values do not carry
    // over between the two dialogs.
    return Join({ProbePulse(),
                 {F(F_m_fEndCurrentRatio).As({"m_fProbeStopAtCurrentLevel1"})},
                 Fields({F_m_fMaxZIncr, F_m_fQuietTime, F_m_fWithdrawDist}),
                 {F(F_m_fStopBelow).As({"m_fProbeStopAtCurrentLevel2"})},
                 Fields({F_m_nStopLevelMode})});
}

Bindings Psc327()
{
    return Join({ProbePulse(), Fields({F_m_fXDistance, F_m_fIncrDist, F_m_fIncrTime, F_m_fQuietTime,
                                       F_m_fStopBelow, F_m_fStopAbove, F_m_nAxis,
                                       F_m_nStopLevelMode, F_m_nProbeMode})});
}

Bindings Spc542()
{
    // Elements 0 and 1 of F_m_fStepTime are the two hold times. F_m_bNewPattern is the one entry
    // in these lists made with bind::Out, so it should not be folded into a Fields run.
    return Join({Fields({F_m_fProbeE, F_m_fProbeE2, F_m_fSubstrateE, F_m_fSubstrateE2, F_m_bE2On}),
                 ProbeSens(),
                 Fields({F_m_fXDistance, F_m_fYDistance, F_m_fIncrDist}),
                 {F(F_m_fStepTime, 0, 2).As({"m_fHoldTime1", "m_fHoldTime2"})},
                 Fields({F_m_nLongDirection, F_m_bReturnToOrigin}),
                 {bind::Out(F_m_bNewPattern)}});
}

Bindings Secm552()
{
    // Binds F_m_fTolerance and F_m_fMaxZIncr as Secm298 does, but leaves out the reposition and
    // stop levels, the withdraw distance and the sampling scheme.
    return Join({Fields({F_m_fProbeE, F_m_fSubstrateE, F_m_bE2On}), ProbeSens(),
                 Fields({F_m_fXDistance, F_m_fYDistance, F_m_fIncrDist, F_m_fIncrTime,
                         F_m_nLongDirection, F_m_nProbeMode, F_m_fQuietTime, F_m_fCathodicCurrent,
                         F_m_fTolerance, F_m_fMaxZIncr, F_m_bReturnToOrigin, F_m_bI2On,
                         F_m_nPositioner, F_m_bHighResAdc})});
}

} // namespace dlg
