// The stripping, open-circuit and scanning-probe dialogs, each with its members in exchange
// order.
#include "series/SeriesDialogMembers.h"

namespace variantdlg {

std::vector<Row> StrippingAndProbeRows()
{
    const char* const psa = "Potentiometric Stripping Analysis Parameters";
    const char* const ocpt = "Open Circuit Potential - Time Parameters";
    const char* const ocpt2 = "Parameters for Open Circuit Potential - Time";
    return {
        {472,
         "CPsaParamDlg472",
         psa,
         {3},
         "m_fStrippingCurrent 458 0..2; m_fDepositionE 456 -10..10; m_fDepositionTime 457 0..100000; "
         "m_fFinalE 135 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.002..1"},
        {559,
         "CPsaParamDlg559",
         psa,
         {26},
         "m_fStrippingCurrent 458 0..0.01; m_fDepositionE 456 -10..10; m_fDepositionTime 457 0..100000; "
         "m_fFinalE 135 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.0001..50"},
        {419,
         "CPsaParamDlg419",
         "Potentiometric Stripping Analysis",
         {},
         "m_fDepositionE 456 -3.275..3.275; m_fDepositionTime 457 0..100000; m_fFinalE 135 -3.275..3.275; "
         "m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.002..0.1; m_fStrippingCurrent 458 0..0.003"},
        {225,
         "CPsaParamDlg225",
         psa,
         {4, 10, 11, 14, 15, 19},
         "m_fStrippingCurrent 458 0..2; m_fDepositionE 456 -10..10; m_fDepositionTime 457 0..100000; "
         "m_fFinalE 135 -10..10; m_fQuietTime 139 0..100000"},
        {211,
         "CPsaParamDlg211",
         "Potentiometric Stripping Analysis",
         {22},
         "m_fDepositionE 456 -2..2; m_fDepositionTime 457 0..100000; m_fFinalE 135 -2..2; "
         "m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.002..0.1"},
        {321,
         "CPsaParamDlg321",
         psa,
         {25},
         "m_fDepositionE 456 -3.275..3.275; m_fDepositionTime 457 0..100000; m_fFinalE 135 -3.275..3.275; "
         "m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.002..0.1"},
        {210,
         "CPsaParamDlg210",
         psa,
         {18, 19},
         "m_fDepositionE 456 -10..10; m_fDepositionTime 457 0..100000; m_fFinalE 135 -10..10; m_fQuietTime 139 0..100000"},

        {849,
         "COcptParamDlg849",
         ocpt,
         {8},
         "m_fHighE 149 -10..10; m_fLowE 150 -10..10; m_fSampleInterval 138 1e-06..50; m_fRunTime 158 0.001..500000; "
         "m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE5On 526; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE6On 527; "
         "m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE7On 528; m_bE8AcCoupling 1704; m_bE8Gain10 1700; m_bE8On 530; "
         "m_bE1On 1012"},
        {463,
         "COcptParamDlg463",
         ocpt,
         {3},
         "m_fHighE 149 -10..10; m_fLowE 150 -10..10; m_fSampleInterval 138 0.002..50; m_fRunTime 158 1..500000"},
        {496,
         "COcptParamDlg496",
         ocpt2,
         {6, 7},
         "m_fHighE 149 -2.4..2.4; m_fLowE 150 -2.4..2.4; m_fSampleInterval 138 0.0001..10; m_fRunTime 158 1..500000"},
        {856,
         "COcptParamDlg856",
         "Open Circuit Potential Parameters",
         {9},
         "m_fHighE 149 -5..5; m_fLowE 150 -5..5; m_fSampleInterval 138 0.2..20; m_fRunTime 158 10..500000"},
        {759,
         "COcptParamDlg759",
         "Parameters for Open Circuit Potential vs Time",
         {11},
         "m_fHighE 149 -10..10; m_fLowE 150 -10..10; m_fSampleInterval 138 0.0025..50; m_fRunTime 158 1..500000; "
         "m_bQcmOn 1113"},
        {833,
         "COcptParamDlg833",
         ocpt,
         {12},
         "m_fHighE 149 -10..10; m_fLowE 150 -10..10; m_fSampleInterval 138 1e-06..50; m_fRunTime 158 0.001..500000; "
         "m_bQcmOn 1113"},
        {446,
         "COcptParamDlg446",
         ocpt2,
         {2, 4, 13, 15, 16, 17, 19, 20, 21, 26},
         "m_fHighE 149 -10..10; m_fLowE 150 -10..10; m_fSampleInterval 138 0.0025..50; m_fRunTime 158 1..500000"},
        {341,
         "COcptParamDlg341",
         ocpt,
         {1, 10, 14, 18, 22, 25},
         "m_fRunTime 158 0.1..500000; m_fHighE 149 -10..10; m_fLowE 150 -10..10"},

        {550,
         "CPacParamDlg550",
         "Probe Approach Curve Parameters",
         {26},
         "m_bE2On 521; m_fStopRatio 477 1..1000; m_fMaxZIncr 1043 0.0001..10; m_fProbeE 1006 -10..10; "
         "m_fSubstrateE 1007 -10..10; m_bE1PulseOn 1259; m_fPulseE 1008 -10..10; m_fPulseDuration 1260 0..10; "
         "m_fDelayTime 1261 0.1..50; m_fQuietTime 139 1..100000; m_fWithdrawDist 1056 0..10000; m_bI2On 523; "
         "m_fStopCurrent 1061 0..0.01; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; m_nStopMode r201; "
         "m_nMotorSelect r203; m_fIncrTime 1014 0.001..0.2; m_nApproachSpeed r206; m_bHighResAdc 1111"},
        {303,
         "CPacParamDlg303",
         "Probe Approach Curve Parameters",
         {25},
         "m_bE2On 521; m_fStopRatio 477 1..1000; m_fMaxZIncr 1043 0.0001..1; m_fProbeE 1006 -3.276..3.276; "
         "m_fSubstrateE 1007 -3.276..3.276; m_bE1PulseOn 1259; m_fPulseE 1008 -3.276..3.276; "
         "m_fPulseDuration 1260 0..10; m_fDelayTime 1261 0.1..50; m_fQuietTime 139 1..100000; "
         "m_fWithdrawDist 1056 0..10000; m_bI2On 523; m_fStopCurrent 1061 0..0.01; m_nSensIndex 321 S2; "
         "m_nSensIndex2 510 S2; m_nStopMode -"},
        {551,
         "CPscParamDlg551",
         "Probe Scan Curve Parameters",
         {26},
         "m_fProbeE 1006 -10..10; m_fQuietTime 139 0..100000; m_fSubstrateE 1007 -10..10; m_bE2On 521; "
         "m_bE1PulseOn 1259; m_fPulseE 1008 -10..10; m_fPulseDuration 1260 0..10; m_fDelayTime 1261 0.1..50; "
         "m_fTravelDistance 1033 -50000..50000; m_fIncrTime 1014 0.002..60; m_fIncrDist 1013 0.001..100; "
         "m_bI2On 523; m_fStopCurrentLow 1061 0..0.01; m_fStopCurrentHigh 1062 0..0.01; m_nSensIndex 321 S2; "
         "m_nSensIndex2 510 S2; m_nProbeMode r1106; m_nMotorSelect r206; m_nStopMode r204; "
         "m_nScanDirection r201; m_fTolerance 1109 0.01..5; m_fMaxZIncr 1043 0.0001..10; "
         "m_fConstCurrent 1110 5e-12..1e-06; m_bHighResAdc 1111"},
        {327,
         "CPscParamDlg327",
         "Probe Scan Curve Parameters",
         {25},
         "m_fProbeE 1006 -3.276..3.276; m_fQuietTime 139 0..100000; m_fSubstrateE 1007 -3.276..3.276; "
         "m_bE2On 521; m_bE1PulseOn 1259; m_fPulseE 1008 -3.276..3.276; m_fPulseDuration 1260 0..10; "
         "m_fDelayTime 1261 0.1..50; m_fTravelDistance 1033 -50000..50000; m_fIncrTime 1014 0.002..0.8; "
         "m_fIncrDist 1013 0.0001..100; m_bI2On 523; m_fStopCurrentLow 1061 0..0.01; "
         "m_fStopCurrentHigh 1062 0..0.01; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; m_nProbeMode r1106; "
         "m_nStopMode -; m_nScanDirection -"},
        {553,
         "CSpcParamDlg553",
         "Surface Patterned Conditioning Parameters",
         {26},
         "m_bE2On 521; m_bReturnToOrigin 1059; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; "
         "m_fIncrDist 1013 0.0001..100; m_fSubstrateE 1007 -10..10; m_fSubstrateE2 1009 -10..10; "
         "m_fXDistance 1010 -50000..50000; m_fYDistance 1011 -50000..50000; m_fProbeE 1006 -10..10; "
         "m_fProbeE2 539 -10..10; m_fHoldTime1 524 0..4000; m_fHoldTime2 525 0..4000; m_nLongDirection r201; "
         "m_nMotorSelect r203; m_bCreateNewPattern -"},
        {542,
         "CSpcParamDlg542",
         "Surface Patterned Conditioning Parameters",
         {25},
         "m_bE2On 521; m_bReturnToOrigin 1059; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; "
         "m_fIncrDist 1013 0.0001..100; m_fSubstrateE 1007 -3.276..3.276; m_fSubstrateE2 1009 -3.276..3.276; "
         "m_fXDistance 1010 -50000..50000; m_fYDistance 1011 -50000..50000; m_fProbeE 1006 -3.276..3.276; "
         "m_fProbeE2 539 -3.276..3.276; m_fHoldTime1 524 0..4000; m_fHoldTime2 525 0..4000; "
         "m_nLongDirection r201; m_bCreateNewPattern -"},
        {552,
         "CSecmParamDlg552",
         "Scanning Electrochemical Microscope Parameters",
         {26},
         "m_fIncrDist 1013 0.0001..100; m_fIncrTime 1014 0.002..60; m_fProbeE 1006 -10..10; "
         "m_fSubstrateE 1007 -10..10; m_fXDistance 1010 -50000..2550000; m_fYDistance 1011 -50000..50000; "
         "m_bE2On 521; m_fQuietTime 139 1..100000; m_bReturnToOrigin 1059; m_nSensIndex 321 S2; "
         "m_nSensIndex2 510 S2; m_fTolerance 1109 0.01..5; m_bI2On 523; m_nLongDirection r201; "
         "m_nProbeMode r1106; m_nMotorSelect r203; m_fMaxZIncr 1043 0.0001..10; "
         "m_fConstCurrent 1110 5e-12..1e-06; m_bHighResAdc 1111"},
        {298,
         "CSecmParamDlg298",
         "Scanning Electrochemical Microscope Parameters",
         {25},
         "m_fIncrDist 1013 0.0001..100; m_fIncrTime 1014 0.002..0.8; m_fProbeE 1006 -3.276..3.276; "
         "m_fSubstrateE 1007 -3.276..3.276; m_fXDistance 1010 -50000..2550000; m_fYDistance 1011 -50000..50000; "
         "m_bE2On 521; m_fEndIRatio 477 1..1000; m_fMaxZIncr 1043 0..1; m_fQuietTime 139 1..100000; "
         "m_fWithdrawDist 1056 0..10000; m_bReturnToOrigin 1059; m_fEndILevel 1061 0..0.01; "
         "m_nSensIndex 321 S2; m_nSensIndex2 510 S2; m_fTolerance 1109 1..20; m_bApproachSurface 1192; "
         "m_bI2On 523; m_nRepositionMode -; m_nLongDirection -; m_nProbeMode -; m_nSamplingScheme -"},
    };
}

std::vector<Rename> StrippingAndProbeRenames()
{
    std::vector<Rename> out = ElectrodeBlockRenames({849}, 1);
    const std::vector<Rename> own = {
        {{472, 559, 419, 225}, "m_fCathodicCurrent", "m_fStrippingCurrent"},
        {{303, 550}, "m_fProbeStopAtCurrentLevel1", "m_fStopRatio"},
        {{303, 550}, "m_fProbeStopAtCurrentLevel2", "m_fStopCurrent"},
        {{303, 550, 327, 551}, "m_nStopLevelMode", "m_nStopMode"},
        {{550}, "m_nSpeedMode", "m_nApproachSpeed"},
        {{550, 551, 552, 553}, "m_nPositioner", "m_nMotorSelect"},
        {{327, 551}, "m_fXDistance", "m_fTravelDistance"},
        {{327, 551}, "m_fStopBelow", "m_fStopCurrentLow"},
        {{327, 551}, "m_fStopAbove", "m_fStopCurrentHigh"},
        {{327, 551}, "m_nAxis", "m_nScanDirection"},
        {{551, 552}, "m_fCathodicCurrent", "m_fConstCurrent"},
        {{542, 553}, "m_bNewPattern", "m_bCreateNewPattern"},
        {{298}, "m_fRepositionLevel", "m_fEndIRatio"},
        {{298}, "m_fStopLevel", "m_fEndILevel"},
        {{298}, "m_bApproachFirst", "m_bApproachSurface"},
    };
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

} // namespace variantdlg
