// The step dialogs: triple pulse amperometry, multi-potential steps, and the techniques without
// a live editor (QCM, special steps, square wave generator, CP with sonication, stripping
// control), each with its members in exchange order.
#include "series/SeriesDialogMembers.h"

namespace variantdlg {

std::vector<Row> StepRows()
{
    return {
        {217, "CTpaParamDlg217", "Triple Pulse Amperometry Parameters", {4, 10, 11, 14, 15, 16, 19, 20},
         "m_bOpenCircuit 450; m_nSegments 128 10..100000; m_fStepE1 531 -10..10; m_fStepE2 522 -10..10; m_fStepE3 535 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S3; m_nScalesIndex 377 Scales; m_nSensScale -"},
        {218, "CTpaParamDlg218", "Triple Pulse Amperometry Parameters", {22},
         "m_bExtTrigger 450; m_fStepE1 531 -2..2; m_fStepE2 522 -2..2; m_fStepE3 535 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S6; m_nScalesIndex 377 Scales"},
        {324, "CTpaParamDlg324", "Triple Pulse Amperometry Parameters", {25},
         "m_bExtTrigger 450; m_fStepE1 531 -3.275..3.275; m_fStepE2 522 -3.275..3.275; m_fStepE3 535 -3.275..3.275; m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S2; m_nScalesIndex 377 Scales"},
        {468, "CTpaParamDlg468", "Triple Pulse Amperometry Parameters", {3},
         "m_bOpenCircuit 450; m_nSegments 128 10..100000; m_fStepE1 531 -10..10; m_fStepE2 522 -10..10; m_fStepE3 535 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S8; m_nScalesIndex 377 Scales"},
        {495, "CTpaParamDlg495", "Parameters for Triple Pulse Amperometry", {6},
         "m_fStepE1 531 -2..2; m_fStepE2 522 -2..2; m_fStepE3 535 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..20; m_fStepTime2 525 0..20; m_fStepTime3 526 0.01..20; m_nSensIndex 321 S1; m_nScalesIndex 377 Scales"},
        {570, "CTpaParamDlg570", "Triple Pulse Amperometry Parameters", {26},
         "m_bOpenCircuit 450; m_nSegments 128 10..100000; m_fStepE1 531 -10..10; m_fStepE2 522 -10..10; m_fStepE3 535 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S2; m_nScalesIndex 377 Scales; m_bExtTrigger 451"},
        {626, "CTpaParamDlg626", "Triple Pulse Amperometry Parameters", {7},
         "m_fStepE1 531 -2.4..2.4; m_fStepE2 522 -2.4..2.4; m_fStepE3 535 -2.4..2.4; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..20; m_fStepTime2 525 0..20; m_fStepTime3 526 0.01..20; m_nSensIndex 321 S4; m_nScalesIndex 377 Scales"},

        {361, "CStepParamDlg361", "Multi-Potential Steps Parameters", {10, 14, 15, 18},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S3; m_nSensScale -"},
        {465, "CStepParamDlg465", "Multi-Potential Step Parameters", {3},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S8"},
        {509, "CStepParamDlg509", "Multi-Potential Steps Parameters", {19},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S3; m_bE2On 521; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S11"},
        {536, "CStepParamDlg536", "Multi-Potential Steps Parameters", {4, 11, 16, 20},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepE7 1094 -10..10; m_fStepE8 1097 -10..10; m_fStepE9 1099 -10..10; m_fStepE10 1101 -10..10; m_fStepE11 1103 -10..10; m_fStepE12 1105 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1096 0..10000; m_fStepTime8 1098 0..10000; m_fStepTime9 1100 0..10000; m_fStepTime10 1102 0..10000; m_fStepTime11 1104 0..10000; m_fStepTime12 1106 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S3; m_nSensScale -"},
        {576, "CStepParamDlg576", "Multi-Potental Steps Parameters", {26},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepE7 1094 -10..10; m_fStepE8 1097 -10..10; m_fStepE9 1099 -10..10; m_fStepE10 1101 -10..10; m_fStepE11 1103 -10..10; m_fStepE12 1105 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1096 0..10000; m_fStepTime8 1098 0..10000; m_fStepTime9 1100 0..10000; m_fStepTime10 1102 0..10000; m_fStepTime11 1104 0..10000; m_fStepTime12 1106 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S2"},
        {627, "CStepParamDlg627", "Multi-Potential Steps Parameters", {7},
         "m_nSegments 128 1..10000; m_fInitE 134 -2.4..2.4; m_fStepE1 1076 -2.4..2.4; m_fStepE2 1077 -2.4..2.4; m_fStepE3 1080 -2.4..2.4; m_fStepE4 1084 -2.4..2.4; m_fStepE5 1088 -2.4..2.4; m_fStepE6 1092 -2.4..2.4; m_fStepE7 1094 -2.4..2.4; m_fStepE8 1097 -2.4..2.4; m_fStepE9 1099 -2.4..2.4; m_fStepE10 1101 -2.4..2.4; m_fStepE11 1103 -2.4..2.4; m_fStepE12 1105 -2.4..2.4; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1096 0..10000; m_fStepTime8 1098 0..10000; m_fStepTime9 1100 0..10000; m_fStepTime10 1102 0..10000; m_fStepTime11 1104 0..10000; m_fStepTime12 1106 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S4"},

        {376, "CQcmParamDlg376", "Quartz Crystal Microbalance Parameters", {10, 11, 12},
         "m_fSampleInterval 138 0.0002..50; m_fRunTime 158 0.001..500000"},
        {439, "CSstepParamDlg439", "Special Step Functions Paramteres", {13, 15, 16, 17, 20, 21},
         "m_nSegments 128 10..128000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0..850; m_fStepTime2 1075 0..850; m_fStepTime3 1081 0..850; m_fStepTime4 1085 0..850; m_fStepTime5 1089 0..850; m_fStepTime6 1093 0..850; m_nSensIndex 321 S3; m_fSampleWidth2 1211 0..849.99; m_fSampleWidth4 1212 0..849.99; m_fSampleWidth6 1213 0..849.99"},
        {587, "CSwgParamDlg587", "Parameters for Sqaure Wave Generator", {13, 16, 17, 20, 21},
         "m_fCycles 465 1..1e14; m_fFrequency 157 0.001..100000; m_fStepEi 531 -10..10; m_fStepEf 522 -10..10"},
        {666, "CSonicParamDlg666", "Parameters for CP with  Sonication", {16, 17},
         "m_fCurrent 458 -0.25..0.25; m_fSampleInterval 138 0.005..1; m_fOnTimer 524 0.1..30; m_fOffTimer 525 0.1..30; "
         "m_fSonicationTimer 526 0.05..25; m_fSonicationIntensity 1392 0..100; m_nSegments 128 1..65000; "
         "m_nSonicationOnWhen r201"},
        {505, "CStrippingControlDlg505", "Stripping Control", {},
         "m_bStrippingMode 344; m_fDepositionE 341 -10..10; m_fDepositionTime 342 0..100000; "
         "m_nDepositionPotential r201; m_nQuietPotential r203; m_fQuietE 1191 -10..10"},
    };
}

std::vector<Rename> StepRenames()
{
    const std::vector<int32_t> tpa = {217, 468, 570, 495, 626, 218, 324};
    return {
        {tpa, "m_fE1", "m_fStepE1"},
        {tpa, "m_fE2", "m_fStepE2"},
        {tpa, "m_fE3", "m_fStepE3"},
        {tpa, "m_fDuration1", "m_fStepTime1"},
        {tpa, "m_fDuration2", "m_fStepTime2"},
        {tpa, "m_fDuration3", "m_fStepTime3"},
        {{217, 468, 570, 361, 465, 509, 536, 576, 627, 439, 666}, "m_nCycles", "m_nSegments"},
        {{439}, "m_fSampleWidth1", "m_fSampleWidth2"},
        {{439}, "m_fSampleWidth2", "m_fSampleWidth4"},
        {{439}, "m_fSampleWidth3", "m_fSampleWidth6"},
        {{666}, "m_fStepTime[0]", "m_fOnTimer"},
        {{666}, "m_fStepTime[1]", "m_fOffTimer"},
        {{666}, "m_fStepTime[2]", "m_fSonicationTimer"},
        {{666}, "m_nCurrentOnIndex", "m_nSonicationOnWhen"},
    };
}

} // namespace variantdlg
