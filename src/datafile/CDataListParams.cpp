// The parameter section of a data listing: one "label = value" line per parameter, in an
// order fixed per technique. Each technique is a list of line codes; each code is one small
// writer with its own condition.
#include "datafile/ListingWriter.h"
#include "technique/TechniqueId.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// clang-format off
enum P {
    // Several codes read the same field under different labels, so the code, not the field,
    // decides what a number means. The order here has no effect on the listing, because the order
    // of lines comes from the lists in Sequence. A new code needs both a place in one of those
    // lists and a case in WriteParameters; without the case it writes nothing.
    InitE, HighE, HighELimit, LowE, LowELimit, FinalECv, FinalE, SecondEStep, SecondE, CenterE,
    OpenCircuitE, InitPN, ScanRate, ScanRateA, IncrE, Segment, SegmentIfMany, Cycle, Step,
    TotalPoints, PointsPerSine, SmplIntV, SmplIntS, StorageInt, QuietTime, SampleWidth,
    PulseWidth, PulseWidth1, PulseWidth2, PulsePeriod, StepPeriod, SamplePeriod, RunTime,
    HoldTimeEf, Amplitude, ModulAmplitude, Frequency, ModulFrequency, Phase, Rde, RdeAlways,
    Precond, DepositionE, DepositionTime, EndRatio, EndRatioOrLevel, Preelectrolysis, Current,
    CathodicCurrent, InitialCurrent, AnodicCurrent, FinalCurrent, HoldTimes, HighHold, LowHold,
    CpTimes, SwitchPolarity, HighFreq, LowFreq, ImpCycles, ImpMode, Sens, SensCvRule,
    SensNumeric, Sens2, ProbeE, ProbeEOn, SubtE, SubtEOn, XDist, YDist, IncrDist, IncrTime,
    MaxIncr, WithdrawDist, ScanDirection, LongMove, TpaE1, TpaE2, TpaE3, DpaClean, DpaPulses,
    DdpaPulses, StepList, CurrentStepList, SecondStepList, SpecialStepList, SsfSequences,
    SisecmBlocks, ProbeAc, SonicTimes, EcnSens,
};
// clang-format on

const std::initializer_list<P>* Sequence(int t)
{
    // The lists are static because Sequence hands out their addresses. An initializer_list does
    // not own its elements in the usual sense: its hidden array lives just as long as the list
    // object, so a plain local would leave the caller with a dangling pointer.
    static const std::initializer_list<P> kCv = {
        InitE,    HighE, LowE,    FinalECv,  InitPN,     ScanRate,    Segment,
        SmplIntV, Rde,   Precond, QuietTime, SensCvRule, SecondEStep, Sens2};
    static const std::initializer_list<P> kLsv = {
        InitE,          FinalE,  CenterE,   ScanRate,   SmplIntV,    Rde,  DepositionE,
        DepositionTime, Precond, QuietTime, SensCvRule, SecondEStep, Sens2};
    // SegmentIfMany leaves the segment line out of a single-segment run, where kCv and kTafel
    // print the count whatever it is.
    static const std::initializer_list<P> kScv = {
        InitE,       FinalE,         IncrE,   SegmentIfMany, SampleWidth, StepPeriod,  Rde,
        DepositionE, DepositionTime, Precond, QuietTime,     Sens,        SecondEStep, Sens2};
    static const std::initializer_list<P> kTafel = {InitE,    FinalE, Segment, HoldTimeEf,
                                                    ScanRate, Rde,    Precond, QuietTime};
    static const std::initializer_list<P> kCa = {InitE,      HighE,       LowE, InitPN,  Step,
                                                 PulseWidth, SmplIntS,    Rde,  Precond, QuietTime,
                                                 Sens,       SecondEStep, Sens2};
    // SensNumeric prints the stored sensitivity even when auto sensitivity is on, unlike Sens in
    // the neighbouring lists. There are no second-channel lines here.
    static const std::initializer_list<P> kCc = {InitE, FinalE,  Step,      PulseWidth, SmplIntS,
                                                 Rde,   Precond, QuietTime, SensNumeric};
    static const std::initializer_list<P> kDpv = {
        InitE,       FinalE,         IncrE,   Amplitude, PulseWidth, SampleWidth, PulsePeriod, Rde,
        DepositionE, DepositionTime, Precond, QuietTime, Sens,       SecondEStep, Sens2};
    static const std::initializer_list<P> kNpv = {InitE,       FinalE,      IncrE,       PulseWidth,
                                                  SampleWidth, PulsePeriod, Rde,         Precond,
                                                  QuietTime,   Sens,        SecondEStep, Sens2};
    static const std::initializer_list<P> kDnpv = {
        InitE,       FinalE,      IncrE,       Amplitude,   PulseWidth1,    PulseWidth2,
        SampleWidth, PulsePeriod, Rde,         DepositionE, DepositionTime, Precond,
        QuietTime,   Sens,        SecondEStep, Sens2};
    static const std::initializer_list<P> kSwv = {
        InitE,          FinalE,  IncrE,     Amplitude, Frequency,   Rde,  DepositionE,
        DepositionTime, Precond, QuietTime, Sens,      SecondEStep, Sens2};
    static const std::initializer_list<P> kAcv = {
        InitE, FinalE,      IncrE,          Amplitude, Frequency, SamplePeriod,
        Rde,   DepositionE, DepositionTime, Precond,   QuietTime, Sens};
    // PointsPerSine takes its number from m_fRunTime, so this list must not also hold RunTime: the
    // same number would appear again as seconds.
    static const std::initializer_list<P> kFtacv = {
        InitE,   FinalE, Frequency,   Amplitude,      TotalPoints, PointsPerSine,
        Segment, Rde,    DepositionE, DepositionTime, QuietTime,   Sens};
    static const std::initializer_list<P> kLvdt = {Amplitude, Frequency, SmplIntS, SamplePeriod,
                                                   Sens};
    // RdeAlways replaces Rde because the rotation rate belongs to the method itself here; it is
    // printed without the option flag and the 10 rpm floor. The amplitude is also a rotation rate,
    // hence ModulAmplitude with its rpm label.
    static const std::initializer_list<P> kHmv = {
        InitE,          FinalE, IncrE,   RdeAlways, ModulFrequency,
        ModulAmplitude, Cycle,  Precond, QuietTime, Sens};
    static const std::initializer_list<P> kImp = {InitE,     HighFreq, LowFreq,   ImpMode,
                                                  Amplitude, Rde,      QuietTime, ImpCycles};
    static const std::initializer_list<P> kImpt = {InitE,   Amplitude, Frequency, SmplIntS,
                                                   RunTime, Precond,   QuietTime};
    static const std::initializer_list<P> kImpe = {InitE,     FinalE,  IncrE,    Frequency,
                                                   Amplitude, Precond, QuietTime};
    static const std::initializer_list<P> kIt = {InitE,     SmplIntS, RunTime,     Rde,  Precond,
                                                 QuietTime, Sens,     SecondEStep, Sens2};
    static const std::initializer_list<P> kQcm = {SmplIntS, RunTime};
    static const std::initializer_list<P> kDpa = {DpaClean,  DpaPulses, RunTime, InitE,
                                                  QuietTime, Sens,      SecondE, Sens2};
    static const std::initializer_list<P> kDdpa = {DdpaPulses, RunTime, InitE, QuietTime, Sens};
    // The step slots hold E1 to E3 here, so the second electrode's potential has to come from
    // SecondE. SecondEStep would print slot 1, which is E2 of this technique.
    static const std::initializer_list<P> kTpa = {TpaE1,   TpaE2,     TpaE3, IncrE,   InitE, FinalE,
                                                  RunTime, QuietTime, Sens,  SecondE, Sens2};
    static const std::initializer_list<P> kIpad = {StepList, Cycle, QuietTime, Sens};
    // The high and low potentials act as limits here, and each is followed by its optional hold
    // time. All four times share m_afStepTime: slots 0 and 1 are the cathodic and anodic times,
    // slots 2 and 3 the high and low holds.
    static const std::initializer_list<P> kCp = {
        CathodicCurrent, AnodicCurrent, InitPN,  StorageInt,     HighELimit, HighHold,
        LowELimit,       LowHold,       CpTimes, SwitchPolarity, Segment,    Rde};
    // CurrentStepList prints the m_afStepE slots as amperes, so the array holds currents for this
    // technique.
    static const std::initializer_list<P> kIstep = {CurrentStepList, Cycle, SmplIntS, Rde};
    // The current ramp borrows fields: m_fCurrent is the start, m_fAnodicCurrent the end, and
    // m_fScanRate is in A/s instead of V/s.
    static const std::initializer_list<P> kCpcr = {
        InitialCurrent, FinalCurrent, ScanRateA, StorageInt, HighELimit, LowELimit, Rde};
    static const std::initializer_list<P> kPsa = {DepositionE, DepositionTime, FinalE,
                                                  Rde,         Precond,        QuietTime};
    static const std::initializer_list<P> kEcn = {OpenCircuitE, SmplIntS, RunTime, EcnSens};
    static const std::initializer_list<P> kOcpt = {RunTime};
    static const std::initializer_list<P> kBe = {InitE, EndRatio, StorageInt, Preelectrolysis,
                                                 Precond};
    static const std::initializer_list<P> kSsf = {SsfSequences, Rde,     QuietTime,
                                                  Sens,         SecondE, Sens2};
    static const std::initializer_list<P> kSisecm = {SisecmBlocks};
    // The two step lists follow each other to give up to twelve numbered steps, 1 to 6 from
    // StepList and 7 to 12 from SecondStepList. As slot 1 is step 2, the second electrode's
    // potential is read through SecondE.
    static const std::initializer_list<P> kStep = {
        StepList, SecondStepList, Cycle, SmplIntS, Rde, QuietTime, Sens, SecondE, Sens2};
    static const std::initializer_list<P> kSstep = {SpecialStepList, Cycle, Rde, QuietTime, Sens};
    static const std::initializer_list<P> kSonic = {Current, SonicTimes, Cycle};
    static const std::initializer_list<P> kPsc = {
        ProbeE, SubtE, Sens, XDist, IncrDist, IncrTime, ScanDirection, QuietTime, ProbeAc};
    static const std::initializer_list<P> kZccc = {ProbeE,    SubtE,   QuietTime, SmplIntV,
                                                   QuietTime, Current, MaxIncr,   Sens};
    static const std::initializer_list<P> kPac = {ProbeE,  Sens,         SubtE,    EndRatioOrLevel,
                                                  MaxIncr, WithdrawDist, QuietTime};
    // EndRatioOrLevel prints the ratio, the level or nothing, depending on the current limit mode,
    // whereas EndRatio in kBe always prints the ratio.
    static const std::initializer_list<P> kSpc = {
        ProbeE,   ProbeEOn, Sens,     SubtE,           SubtEOn, XDist,        YDist,
        IncrDist, IncrTime, LongMove, EndRatioOrLevel, MaxIncr, WithdrawDist, QuietTime};
    static const std::initializer_list<P> kSecm = {ProbeE,   Sens,    SubtE,     Sens2,
                                                   XDist,    YDist,   IncrDist,  IncrTime,
                                                   LongMove, MaxIncr, QuietTime, ProbeAc};
    static const std::initializer_list<P> kSmpl = {SmplIntV, Frequency, Phase, Sens};
    // clang-format off
    switch (t) {
    // The case numbers are the values of m_nTechnique, so they have to stay in step with the
    // technique ids. Ids 9 and 10 share one list, as do 15 and 43.
    case 0: return &kCv;
    case 1: return &kLsv;
    case 2: return &kScv;
    case 3: return &kTafel;
    case 4: return &kCa;
    case 5: return &kCc;
    case 6: return &kDpv;
    case 7: return &kNpv;
    case 8: return &kSwv;
    case 9: case 10: return &kAcv;
    case 11: return &kIt;
    case 12: return &kBe;
    case 13: return &kHmv;
    case 14: return &kImp;
    case 15: case 43: return &kCp;
    case 16: return &kPsa;
    case 17: return &kImpt;
    case 18: return &kDpa;
    case 19: return &kTpa;
    case 20: return &kDdpa;
    case 21: return &kCpcr;
    case 22: return &kDnpv;
    case 23: return &kSecm;
    case 24: return &kPac;
    case 25: return &kPsc;
    case 26: return &kOcpt;
    case 27: return &kSsf;
    case 28: return &kImpe;
    case 29: return &kStep;
    case 30: return &kQcm;
    case 31: return &kSstep;
    case 32: return &kIstep;
    case 33: return &kIpad;
    case 34: return &kSpc;
    case 36: return &kSonic;
    case 37: return &kEcn;
    case 38: return &kSmpl;
    case 39: return &kSisecm;
    case 40: return &kLvdt;
    case 41: return &kFtacv;
    case 42: return &kZccc;
    // Null means the id has no parameter list. WriteParameters accepts that and goes straight to
    // its closing lines.
    default: return nullptr;
    }
    // clang-format on
}

std::string Num(const char* format, int k)
{
    // The format must hold exactly one %d, as the labels passed in here do. snprintf cuts a text
    // longer than 63 characters instead of running past the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, k);
    return buf;
}

} // namespace

// Picks the code list for the technique and runs each code through the switch, so the list gives
// the order and the case gives the field, the label and the condition. The resistance lines and
// the final empty line follow for every technique unless the early return is taken.
void SListingWriter::WriteParameters()
{
    const int t = L.m_nTechnique;
    const auto& f = L.m_fmt;
    // These two file layouts drop the whole section, even the closing resistance lines and the
    // empty line, and only for the techniques named. The screen listing keeps its parameters under
    // the same settings.
    if (InFile() && ((f.bDigiSimFormat && (t == TECH_CV || t == TECH_LSV)) ||
                     (f.b3ColumnImpedance && (t == TECH_IMP || t == TECH_IMPT || t == TECH_IMPE))))
        return;
    // Weaker than the return above: for these image files only the technique's own lines are
    // dropped, and the closing lines are still written.
    const bool skipImage =
        InFile() && (t == TECH_SECM || t == TECH_SPC) && (f.bNanoscopeHeader || f.bExcel3DFormat);

    auto v = [&](const char* label, float x) { Value(label, x); };
    auto sens = [&] {
        if (d.m_bAutoSens) Emit("Auto Sens");
        else v("Sensitivity (A/V) = ", d.m_fSensitivity);
    };
    // Both the option and a rate of at least 10 rpm are needed, so a rate left over from an
    // earlier setting stays out of the listing while the option is off.
    auto rde = [&] {
        if (d.m_nRdeOption && double(d.m_fRdeRate) >= 10) v("RDE Rate (rpm) = ", d.m_fRdeRate);
    };
    // The potential is printed only when the deposition time is printed too, and needs its own
    // enable flag besides. With that flag off, depositionTime can still print the time alone.
    auto depositionE = [&] {
        if (d.m_bStrippingMode && d.m_bDepositionEOn && double(d.m_fDepositionTime) >= 1e-6)
            v("Deposition E (V) = ", d.m_fDepositionE);
    };
    auto depositionTime = [&] {
        if (d.m_bStrippingMode && double(d.m_fDepositionTime) >= 1e-6) {
            v("Deposition Time (sec) = ", d.m_fDepositionTime);
            // The charge stands under the time line and depends on it: a positive value is not
            // shown if stripping mode is off or the time is negligible.
            if (d.m_fSpare4 > 0) v("Deposition Charge (C) = ", d.m_fSpare4);
        }
    };
    auto pair = [&](const std::string& e, float ev, const std::string& tl, float tv) {
        v(e.c_str(), ev);
        v(tl.c_str(), tv);
    };
    auto stepList = [&](const char* eLabel, bool widths) {
        for (int k = 0; k < 6; ++k) {
            // A step without a positive time is unused and skipped, but the numbers do not close
            // up. Times of 1, 0 and 2 s give E1, T1, E3 and T3, so a label always names the slot
            // it came from.
            if (!(d.m_afStepTime[k] > 0)) continue;
            pair(Num(eLabel, k + 1), d.m_afStepE[k], Num("T%d (s) = ", k + 1), d.m_afStepTime[k]);
            // Only the even-numbered steps carry a sample width: k = 1, 3 and 5 print widths 2, 4
            // and 6. The string made by Num lives until the end of the statement, so its c_str()
            // is valid for the whole call.
            if (widths && (k % 2) == 1)
                v(Num("Smpl Width %d (s) = ", k + 1).c_str(), d.m_afSampleWidthN[k]);
        }
    };
    // The caller passes the value because its field differs by technique. A second electrode that
    // is scanned has no fixed potential to report, so m_bE2Scan suppresses the line.
    auto secondE = [&](float value) {
        if (d.m_bDualChannel && !d.m_bE2Scan) v("2nd E (V) = ", value);
    };

    // Null stands both for a technique without a list and for a suppressed image header; either
    // way the loop is skipped and the closing lines remain.
    const std::initializer_list<P>* seq = skipImage ? nullptr : Sequence(t);
    if (seq) {
        for (P p : *seq) {
            // clang-format off
            switch (p) {
            case InitE: v("Init E (V) = ", d.m_fInitE); break;
            case HighE: v("High E (V) = ", d.m_fHighE); break;
            case HighELimit: v("High E Limit (V) = ", d.m_fHighE); break;
            case LowE: v("Low E (V) = ", d.m_fLowE); break;
            case LowELimit: v("Low E Limit (V) = ", d.m_fLowE); break;
            // Here the final potential is optional and shown only when enabled; FinalE, used by
            // the other techniques, prints it without a test.
            case FinalECv: if (d.m_bFinalEEnabled) v("Final E (V) = ", d.m_fFinalE); break;
            case FinalE: v("Final E (V) = ", d.m_fFinalE); break;
            case SecondEStep: secondE(d.m_afStepE[1]); break;
            case SecondE: secondE(d.m_fSecondE); break;
            // Center E and Open Circuit E come from the same field, m_fCenterE, each under its own
            // condition. Both are given a fixed four decimals through Label instead of going
            // through Value.
            case CenterE:
                if (d.m_bOcpAsCenter)
                    Label("Center E (V) = ", CDataListDlg::FormatFixed(d.m_fCenterE, 4));
                break;
            case OpenCircuitE:
                if (d.m_nNoiseMode)
                    Label("Open Circuit E (V) = ", CDataListDlg::FormatFixed(d.m_fCenterE, 4));
                break;
            // The starting polarity is kept as a float: exactly 0 means N and anything else P.
            case InitPN: Emit(std::string("Init P/N = ") + (d.m_fInitPN == 0 ? "N" : "P")); break;
            case ScanRate: v("Scan Rate (V/s) = ", d.m_fScanRate); break;
            case ScanRateA: v("Scan Rate (A/s) = ", d.m_fScanRate); break;
            case IncrE: v("Incr E (V) = ", d.m_fIncrE); break;
            case Segment: v("Segment = ", d.m_fSegments); break;
            // The count is a float, and the 1.1 limit lies between one and two segments: 1 prints
            // nothing, 2 prints the line.
            case SegmentIfMany: if (double(d.m_fSegments) > 1.1) v("Segment = ", d.m_fSegments); break;
            case Cycle: v("Cycle = ", d.m_fSegments); break;
            case Step: v("Step = ", d.m_fSegments); break;
            // This count and the points per sine are whole numbers kept in floats, so they are
            // formatted with no decimals.
            case TotalPoints:
                Label("Total Data Points = ", CDataListDlg::FormatFixed(d.m_fTotalPoints, 0));
                break;
            case PointsPerSine:
                Label("Data Points per Sine = ", CDataListDlg::FormatFixed(d.m_fRunTime, 0));
                break;
            case SmplIntV: v("Sample Interval (V) = ", d.m_fSampleInterval); break;
            case SmplIntS: v("Sample Interval (s) = ", d.m_fSampleInterval); break;
            case StorageInt: v("Data Storage Interval (s) = ", d.m_fSampleInterval); break;
            case QuietTime: v("Quiet Time (sec) = ", d.m_fQuietTime); break;
            case SampleWidth: v("Sample Width (sec) = ", d.m_fSampleWidth); break;
            case PulseWidth: v("Pulse Width (sec) = ", d.m_fPulseWidth); break;
            case PulseWidth1: v("1st Pulse Width (sec) = ", d.m_fPulseWidth); break;
            case PulseWidth2: v("2nd Pulse Width (sec) = ", d.m_fPulseWidth2); break;
            case PulsePeriod: v("Pulse Period (sec) = ", d.m_fPulsePeriod); break;
            case StepPeriod: v("Step Period (sec) = ", d.m_fPulsePeriod); break;
            case SamplePeriod: v("Sample Period (sec) = ", d.m_fPulsePeriod); break;
            case RunTime: v("Run Time (sec) = ", d.m_fRunTime); break;
            case HoldTimeEf: v("Hold Time at Ef (sec) = ", d.m_fHoldTime); break;
            case Amplitude: v("Amplitude (V) = ", d.m_fAmplitude); break;
            case ModulAmplitude: v("Modul Amplitude (rpm) = ", d.m_fAmplitude); break;
            case Frequency: v("Frequency (Hz) = ", d.m_fFrequency); break;
            case ModulFrequency: v("Modul Frequency (Hz) = ", d.m_fFrequency); break;
            case Phase: v("Phase (deg) = ", d.m_fPhase); break;
            case Rde: rde(); break;
            case RdeAlways: v("RDE Rate (rpm) = ", d.m_fRdeRate); break;
            case Precond:
                // Up to three conditioning steps, each shown only if its time is positive. As in
                // stepList, numbers are kept: with T1 = 0 and T2 = 5 the first lines are E2 and
                // T2.
                if (d.m_bPrecondOn)
                    for (int k = 0; k < 3; ++k)
                        if (d.m_fPrecondT[k] > 0)
                            pair(Num("Precond E%d (V) = ", k + 1), d.m_fPrecondE[k],
                                 Num("Precond T%d (sec) = ", k + 1), d.m_fPrecondT[k]);
                break;
            case DepositionE: depositionE(); break;
            case DepositionTime: depositionTime(); break;
            case EndRatio: v("End Current Ratio (%) = ", d.m_fEndCurrentRatio); break;
            case EndRatioOrLevel:
                if (t == TECH_SECM) break;
                // Mode 0 ends on a ratio, mode 1 on an absolute current; with any other mode no
                // end condition is printed.
                if (d.m_nCurrentLimitMode == 0) v("End Current Ratio (%) = ", d.m_fEndCurrentRatio);
                else if (d.m_nCurrentLimitMode == 1)
                    v("End Current Level (A) = ", d.m_fEndCurrentLevel);
                break;
            case Preelectrolysis:
                // m_fHoldTime serves here as the preelectrolysis time, while kTafel prints it as
                // the hold time at Ef. Below 10 microseconds the step counts as absent and its
                // potential is left out too.
                if (double(d.m_fHoldTime) >= 1e-5) {
                    v("Preelectrolysis E (V) = ", d.m_fPreelectrolysisE);
                    v("Preelectrolysis Time (s) = ", d.m_fHoldTime);
                }
                break;
            case Current: v("Current (A) = ", d.m_fCurrent); break;
            case CathodicCurrent: v("Cathodic Current (A) = ", d.m_fCurrent); break;
            case InitialCurrent: v("Initial Current (A) = ", d.m_fCurrent); break;
            case AnodicCurrent: v("Anodic Current (A) = ", d.m_fAnodicCurrent); break;
            case FinalCurrent: v("Final Current (A) = ", d.m_fAnodicCurrent); break;
            case HoldTimes: break;
            case HighHold:
                // Zero means no hold. The two hold lines are tested separately, so one limit can
                // have a hold time without the other.
                if (d.m_afStepTime[2] != 0) v("High E Hold Time (s) = ", d.m_afStepTime[2]);
                break;
            case LowHold:
                if (d.m_afStepTime[3] != 0) v("Low E Hold Time (s) = ", d.m_afStepTime[3]);
                break;
            case CpTimes:
                v("Cathodic Time (s) = ", d.m_afStepTime[0]);
                v("Anodic Time (s) = ", d.m_afStepTime[1]);
                break;
            case SwitchPolarity:
                if (d.m_nSwitchPolarity == 0) Emit("Current Switching Polarity = Potential");
                else if (d.m_nSwitchPolarity == 1) Emit("Current Switching Polarity = Time");
                break;
            case HighFreq: v("High Frequency (Hz) = ", d.m_fHighFreq); break;
            case LowFreq: v("Low Frequency (Hz) = ", d.m_fLowFreq); break;
            case ImpCycles: {
                const double lo = d.m_fLowFreq, hi = d.m_fHighFreq;
                // A decade is listed when the measured range overlaps it, and k is its slot in
                // m_afImpCycles. For 0.05 Hz to 100 kHz, 0.05 is below 1 and below 0.1 but not
                // below 0.01, so the .1-1Hz and .01-.1Hz lines are printed from slots 6 and 7.
                const struct { const char* label; double upper, lower; int k; } kBands[] = {
                    {"Cycles (.1-1Hz) = ", 1, 0.1, 6},
                    {"Cycles (.01-.1Hz) = ", 0.1, 0.01, 7},
                    {"Cycles (.001-.01Hz) = ", 0.01, 0.001, 8},
                };
                for (const auto& b : kBands)
                    if (lo < b.upper && hi > b.lower) v(b.label, d.m_afImpCycles[b.k]);
                // The two lowest decades test only the low frequency. At 0.00005 Hz both lines
                // appear, from slots 9 and 10.
                if (lo < 0.001) v("Cycles (.0001-.001Hz) = ", d.m_afImpCycles[9]);
                if (lo < 0.0001) v("Cycles (.00001-.0001Hz) = ", d.m_afImpCycles[10]);
                break;
            }
            case ImpMode:
                // Modes 0 to 2 name the method directly; any other mode leaves the choice to the
                // m_bImpFT flag, which can only tell FT from SF.
                if (d.m_nImpMode == 0) Emit("Imp FT");
                else if (d.m_nImpMode == 1) Emit("Imp SF");
                else if (d.m_nImpMode == 2) Emit("Imp GS");
                else Emit(d.m_bImpFT ? "Imp FT" : "Imp SF");
                break;
            case Sens: sens(); break;
            case SensCvRule:
                // At slow scans with auto sensitivity the line is omitted. The limit sits just
                // above 0.01 so that a rate of exactly 0.01 V/s, which a float holds only
                // approximately, counts as slow.
                if (!(double(d.m_fScanRate) <= 0.0100001 && d.m_bAutoSens)) sens();
                break;
            case SensNumeric: v("Sensitivity (A/V) = ", d.m_fSensitivity); break;
            case Sens2:
                // The counterpart of the rule above for the second channel: at 0.01 V/s with auto
                // sensitivity neither line is printed, and with manual sensitivity both are,
                // provided the second channel is on.
                if (d.m_bDualChannel && (double(d.m_fScanRate) >= 0.0100001 || !d.m_bAutoSens))
                    v("Sens 2 (A/V) = ", d.m_fSens2);
                break;
            // In noise mode 1 the sensitivity is left out; the other modes follow the usual auto
            // or numeric choice.
            case EcnSens: if (d.m_nNoiseMode != 1) sens(); break;
            case ProbeE: v("Probe E (V) = ", d.m_fProbeE); break;
            case ProbeEOn: v("Probe E On (V) = ", d.m_fProbeEOn); break;
            case SubtE: if (d.m_bE2On) v("Subt. E (V) = ", d.m_fSubstrateE); break;
            case SubtEOn: if (d.m_bE2On) v("Subt. E On (V) = ", d.m_fSubstrateEOn); break;
            case XDist: v("X Distance (um) = ", d.m_fXDist); break;
            case YDist: v("Y Distance (um) = ", d.m_fYDist); break;
            case IncrDist: v("Incr. Dist. (um) = ", d.m_fIncrDist); break;
            case IncrTime: v("Incr. Time (s) = ", d.m_fIncrTime); break;
            case MaxIncr: v("Max Incr (um) = ", d.m_fMaxIncr); break;
            case WithdrawDist: v("Withdraw Dist (um) = ", d.m_fWithdrawDist); break;
            case ScanDirection:
                // The range test protects the index into "XYZ": 0 gives X, 2 gives Z, and 3 would
                // append the string's terminating null character to the line.
                if (d.m_nScanDirection >= 0 && d.m_nScanDirection <= 2)
                    Emit(std::string("Scan Direction = ") + "XYZ"[d.m_nScanDirection]);
                break;
            case LongMove: Emit(d.m_bXLongDirection == 0 ? "Long Move = X" : "Long Move = Y"); break;
            case TpaE1:
                // The limit is a little under 10 ms because 0.01 stored as a float is slightly
                // less than the double 0.01; a step of 10 ms must still be listed. Steps 1 and 2
                // can be absent, step 3 is printed in any case.
                if (double(d.m_afStepTime[0]) >= 0.0099)
                    pair("E1 (V) = ", d.m_afStepE[0], "t1 (s) = ", d.m_afStepTime[0]);
                break;
            case TpaE2:
                if (double(d.m_afStepTime[1]) >= 0.0099)
                    pair("E2 (V) = ", d.m_afStepE[1], "t2 (s) = ", d.m_afStepTime[1]);
                break;
            case TpaE3: pair("E3 (V) = ", d.m_afStepE[2], "t3 (s) = ", d.m_afStepTime[2]); break;
            case DpaClean:
                pair("Clean E (V) = ", d.m_afStepE[0], "Clean T (sec) = ", d.m_afStepTime[0]);
                break;
            case DpaPulses:
                // Slot 0 belongs to the cleaning step, so pulse 1 is in slot 1 and pulse 2 in slot
                // 2.
                pair("Pulse E1 (V) = ", d.m_afStepE[1], "Pulse T1 (s) = ", d.m_afStepTime[1]);
                pair("Pulse E2 (V) = ", d.m_afStepE[2], "Pulse T2 (s) = ", d.m_afStepTime[2]);
                break;
            case DdpaPulses:
                // Two groups of one cleaning step and two pulses lie one after the other: cleaning
                // in slots 0 and 3, pulses in 1, 2, 4 and 5.
                pair("Clean E1 (V) = ", d.m_afStepE[0], "Clean T1 (s) = ", d.m_afStepTime[0]);
                pair("Pulse E1 (V) = ", d.m_afStepE[1], "Pulse T1 (s) = ", d.m_afStepTime[1]);
                pair("Pulse E2 (V) = ", d.m_afStepE[2], "Pulse T2 (s) = ", d.m_afStepTime[2]);
                pair("Clean E2 (V) = ", d.m_afStepE[3], "Clean T2 (s) = ", d.m_afStepTime[3]);
                pair("Pulse E3 (V) = ", d.m_afStepE[4], "Pulse T3 (s) = ", d.m_afStepTime[4]);
                pair("Pulse E4 (V) = ", d.m_afStepE[5], "Pulse T4 (s) = ", d.m_afStepTime[5]);
                break;
            case StepList: stepList("E%d (V) = ", false); break;
            case CurrentStepList: stepList("i%d (A) = ", false); break;
            case SpecialStepList: stepList("E%d (V) = ", true); break;
            case SecondStepList:
                // Steps 7 to 12 live in the sweep arrays: m_afSweepInitE holds the potential and
                // m_afSweepFinalE, despite its name, the time in seconds. A time that is not
                // positive marks an unused step.
                for (int k = 0; k < 6; ++k)
                    if (d.m_afSweepFinalE[k] > 0)
                        pair(Num("E%d (V) = ", k + 7), d.m_afSweepInitE[k],
                             Num("T%d (s) = ", k + 7), d.m_afSweepFinalE[k]);
                break;
            case SsfSequences:
                for (int i = 0; i < 12; ++i) {
                    // m_anStepPoints holds running totals, so a segment's length is the difference
                    // from the entry before. Totals of 100, 100 and 250 give 100, 0 and 150
                    // points: segments 1 and 3 are listed and segment 2 is skipped, keeping its
                    // number.
                    const long count = long(d.m_anStepPoints[i]) - (i ? d.m_anStepPoints[i - 1] : 0);
                    if (count <= 3) continue;
                    Emit();
                    Emit("Segment = " + std::to_string(i + 1));
                    // Sweeps and steps alternate, and each pair shares a slot: i = 2 is sweep
                    // segment 3 and i = 3 is step segment 4, both reading slot 1. For sweeps,
                    // m_afSampleWidthN holds the scan rate.
                    const int k = i / 2;
                    if (i % 2 == 0) {
                        v("Init E (V) = ", d.m_afSweepInitE[k]);
                        v("Final E (V) = ", d.m_afSweepFinalE[k]);
                        v("Scan Rate (V/s) = ", d.m_afSampleWidthN[k]);
                    } else {
                        v("Step E (V) = ", d.m_afStepE[k]);
                        v("Step Time (s) = ", d.m_afStepTime[k]);
                    }
                }
                Emit();
                // The two sample intervals apply to all segments, so they come once after the
                // loop. The step interval is kept in m_fRunTime, which is not a run time for this
                // technique.
                v("Sweep Smpl Int (V) = ", d.m_fSampleInterval);
                v("Step Smpl Int (s) = ", d.m_fRunTime);
                break;
            case SisecmBlocks: {
                // The stored index is one less than the negative exponent: index 5 is written as
                // 1e-6. The text is built directly, without Value.
                const std::string s1 = "Sensitivity (A/V) = 1e-" + std::to_string(d.m_nSensitivityIndex + 1);
                const std::string s2 = "Sensitivity (A/V) = 1e-" + std::to_string(d.m_nSens2Index + 1);
                // For this technique m_nScanDirection tells the substrate's waveform, 0 for a
                // sweep and 1 for a step, not an axis. Any other value leaves out the substrate
                // block.
                if (d.m_nScanDirection == 0 || d.m_nScanDirection == 1) {
                    const bool sweep = d.m_nScanDirection == 0;
                    Emit(sweep ? "Substrate Sweep:" : "Substrate Step:");
                    v("Init E (V) = ", d.m_afSweepInitE[0]);
                    v("Final E (V) = ", d.m_afSweepFinalE[0]);
                    if (sweep) {
                        v("Scan Rate (V/s) = ", d.m_afSampleWidthN[0]);
                        v("Smpl Interval = ", d.m_fSampleInterval2);
                    } else {
                        v("Pulse Width (s) = ", d.m_fPulseWidth);
                        v("Smpl Interval = ", d.m_afStepTime[0]);
                    }
                    v("Segment = ", d.m_fSegments);
                    v("Quiet Time (s) = ", d.m_fQuietTime);
                    Emit(s1);
                }
                // The probe block is chosen on its own by m_nSiMode, so either block can appear
                // without the other. It reads slot 1 of the arrays where the substrate block reads
                // slot 0.
                if (d.m_nSiMode == 0 || d.m_nSiMode == 1) {
                    const bool sweep = d.m_nSiMode == 0;
                    if (sweep) Emit(" ");
                    Emit(sweep ? "Probe Sweep:" : "Probe Step:");
                    v("Init E (V) = ", d.m_afSweepInitE[1]);
                    v("Final E (V) = ", d.m_afSweepFinalE[1]);
                    if (sweep) {
                        v("Scan Rate (V/s) = ", d.m_afSampleWidthN[1]);
                        v("Smpl Interval = ", d.m_fSampleWidth);
                    } else {
                        v("Pulse Width (s) = ", d.m_fPulseWidth2);
                        v("Smpl Interval = ", d.m_afStepTime[1]);
                    }
                    // The probe's segment count and quiet time are kept in borrowed fields,
                    // m_afImpCycles[6] and m_fRunTime, since m_fSegments and m_fQuietTime already
                    // hold the substrate's values.
                    v("Segment = ", d.m_afImpCycles[6]);
                    v("Quiet Time (s) = ", d.m_fRunTime);
                    Emit(s2);
                }
                break;
            }
            case ProbeAc:
                // Only probe mode 3 applies an alternating signal worth listing; in the other
                // modes both lines are dropped.
                if (d.m_nProbeMode == 3) {
                    v("Frequency (Hz) = ", d.m_fFrequency);
                    v("Amplitude (V) = ", d.m_fAmplitude);
                }
                break;
            case SonicTimes:
                v("Te On (s) = ", d.m_afStepTime[0]);
                v("Te Off (s) = ", d.m_afStepTime[1]);
                v("T Sonic (s) = ", d.m_afStepTime[2]);
                break;
            }
            // clang-format on
        }
    }

    // Closing lines.
    if (double(d.m_fRunStatus1) > 1) {
        char buf[64];
        // The buffer holds even the largest float: 15 label characters, 39 digits, the point and
        // one decimal make 56, plus the terminator.
        std::snprintf(buf, sizeof buf, "Comp R (ohm) = %.1f", double(d.m_fRunStatus1));
        Emit(buf);
        if (double(d.m_fRunStatus2) > 1) {
            std::snprintf(buf, sizeof buf, "UC R (ohm) = %.1f", double(d.m_fRunStatus2));
            Emit(buf);
        }
    }
    // The empty line ends the section and is written even when no parameter was.
    Emit();
}
