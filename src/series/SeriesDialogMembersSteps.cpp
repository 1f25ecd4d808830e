// The step dialogs: triple pulse amperometry, multi-potential steps, sweep-step functions, and the
// techniques without
// a live editor (QCM, special steps, square wave generator, CP with sonication, stripping
// control), each with its members in exchange order.
#include "series/SeriesDialogMembers.h"

#include <string>

namespace variantdlg {

std::vector<Row> StepRows()
{
    return {
        {443,
         "CTpaParamDlg443",
         "Parameters for Triple Pulse Amperometry",
         {1},
         "m_bE2On 521; m_bE3On 540; m_bE4On 541; m_bE5On 530; m_bE6On 527; m_bE7On 528; m_bE8On 542; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_nSegments 128 10..100000; m_fStepE1 531 -3.276..3.276; m_fStepE2 537 -3.276..3.276; m_fStepE3 539 -3.276..3.276; m_fFinalE 135 -3.276..3.276; m_fInitE 134 -3.276..3.276; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nScalesIndex 377 Scales; m_bE1On 1012"},
        {444,
         "CSsfParamDlg444",
         "Parameters for Sweep-Step Functions",
         {1},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_fSweepFinalE1 1071 -3.276..3.276; m_fSweepFinalE2 1074 -3.276..3.276; m_fSweepFinalE3 1079 -3.276..3.276; m_fSweepFinalE4 1083 -3.276..3.276; m_fSweepFinalE5 1087 -3.276..3.276; m_fSweepFinalE6 1091 -3.276..3.276; m_fSweepInitE1 1070 -3.276..3.276; m_fSweepInitE2 1073 -3.276..3.276; m_fSweepInitE3 1078 -3.276..3.276; m_fSweepInitE4 1082 -3.276..3.276; m_fSweepInitE5 1086 -3.276..3.276; m_fSweepInitE6 1090 -3.276..3.276; m_fStepE1 1076 -3.276..3.276; m_fStepE2 1077 -3.276..3.276; m_fStepE3 1080 -3.276..3.276; m_fStepE4 1084 -3.276..3.276; m_fStepE5 1088 -3.276..3.276; m_fStepE6 1092 -3.276..3.276; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fScanRate1 351 0.0001..0.5; m_fScanRate2 352 0.0001..0.5; m_fScanRate3 353 0.0001..0.5; m_fScanRate4 354 0.0001..0.5; m_fScanRate5 355 0.0001..0.5; m_fScanRate6 356 0.0001..0.5; m_fInitE 134 -3.276..3.276; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.002..1; m_fSweepSampleInterval 1094 0.001..0.05; m_bE1On 1012"},
        {445,
         "CStepParamDlg445",
         "Parameters for Multi-Potential Steps",
         {1},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_fStepE1 1076 -3.276..3.276; m_fStepE2 1077 -3.276..3.276; m_fStepE3 1080 -3.276..3.276; m_fStepE4 1084 -3.276..3.276; m_fStepE5 1088 -3.276..3.276; m_fStepE6 1092 -3.276..3.276; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fInitE 134 -3.276..3.276; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.002..1; m_nSegments 128 1..10000; m_bE1On 1012"},
        {508, "CSsfParamDlg508", "Sweep-Step Function Parameters", {19}, "m_fSweepFinalE1 1071 -10..10; m_fSweepFinalE2 1074 -10..10; m_fSweepFinalE3 1079 -10..10; m_fSweepFinalE4 1083 -10..10; m_fSweepFinalE5 1087 -10..10; m_fSweepFinalE6 1091 -10..10; m_fSweepInitE1 1070 -10..10; m_fSweepInitE2 1073 -10..10; m_fSweepInitE3 1078 -10..10; m_fSweepInitE4 1082 -10..10; m_fSweepInitE5 1086 -10..10; m_fSweepInitE6 1090 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fScanRate1 351 0.0001..10; m_fScanRate2 352 0.0001..10; m_fScanRate3 353 0.0001..10; m_fScanRate4 354 0.0001..10; m_fScanRate5 355 0.0001..10; m_fScanRate6 356 0.0001..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.0001..1; m_fSweepSampleInterval 1094 0.001..0.05; m_nSensIndex 321 S3; m_bE2On 521; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S11"},
        // The sweep-step dialog of the live editor, opened by the series classes as well.
        {343,
         "CSsfParamDlg343",
         "Sweep-Step Function Parameters",
         {3, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 23, 24, 25, 26},
         "m_fSweepFinalE1 1071 -10..10; m_fSweepFinalE2 1074 -10..10; m_fSweepFinalE3 1079 -10..10; m_fSweepFinalE4 1083 -10..10; m_fSweepFinalE5 1087 -10..10; m_fSweepFinalE6 1091 -10..10; m_fSweepInitE1 1070 -10..10; m_fSweepInitE2 1073 -10..10; m_fSweepInitE3 1078 -10..10; m_fSweepInitE4 1082 -10..10; m_fSweepInitE5 1086 -10..10; m_fSweepInitE6 1090 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fScanRate1 351 0.0001..50; m_fScanRate2 352 0.0001..50; m_fScanRate3 353 0.0001..50; m_fScanRate4 354 0.0001..50; m_fScanRate5 355 0.0001..50; m_fScanRate6 356 0.0001..50; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.0001..1; m_fSweepSampleInterval 1094 0.001..0.05; m_nSensIndex 321 S5; m_bAuxRecording 1062; m_nSensScale -"},
        {690,
         "CTpaParamDlg690",
         "Triple Pulse Amperometry Parameters",
         {2},
         "m_bE2On 521; m_bE3On 540; m_bE4On 541; m_bE5On 530; m_bE6On 527; m_bE7On 528; m_bE8On 542; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_nSegments 128 10..100000; m_fStepE1 531 -3.276..3.276; m_fStepE2 537 -3.276..3.276; m_fStepE3 539 -3.276..3.276; m_fFinalE 135 -3.276..3.276; m_fInitE 134 -3.276..3.276; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nScalesIndex 377 Scales; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449"},
        {691, "CSsfParamDlg691", "Sweep-Step Functions Parameters", {2}, "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fE5Potential 523 -10..10; m_fE6Potential 536 -10..10; m_fE7Potential 533 -10..10; m_fE8Potential 529 -10..10; m_fSweepFinalE1 1071 -10..10; m_fSweepFinalE2 1074 -10..10; m_fSweepFinalE3 1079 -10..10; m_fSweepFinalE4 1083 -10..10; m_fSweepFinalE5 1087 -10..10; m_fSweepFinalE6 1091 -10..10; m_fSweepInitE1 1070 -10..10; m_fSweepInitE2 1073 -10..10; m_fSweepInitE3 1078 -10..10; m_fSweepInitE4 1082 -10..10; m_fSweepInitE5 1086 -10..10; m_fSweepInitE6 1090 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fScanRate1 351 0.0001..10; m_fScanRate2 352 0.0001..10; m_fScanRate3 353 0.0001..10; m_fScanRate4 354 0.0001..10; m_fScanRate5 355 0.0001..10; m_fScanRate6 356 0.0001..10; m_fInitE 134 -3.276..3.276; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.0001..1; m_fSweepSampleInterval 1094 0.001..0.05; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449"},
        {692, "CStepParamDlg692", "Multi-Potential Steps Parameters", {2}, "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fE5Potential 523 -10..10; m_fE6Potential 536 -10..10; m_fE7Potential 533 -10..10; m_fE8Potential 529 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepE7 1078 -10..10; m_fStepE8 1079 -10..10; m_fStepE9 1083 -10..10; m_fStepE10 1087 -10..10; m_fStepE11 1091 -10..10; m_fStepE12 1096 -10..10; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1073 0..10000; m_fStepTime8 1082 0..10000; m_fStepTime9 1086 0..10000; m_fStepTime10 1090 0..10000; m_fStepTime11 1094 0..10000; m_fStepTime12 1097 0..10000; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.0001..1; m_nSegments 128 1..10000; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449"},
        {850, "CSsfParamDlg850", "Sweep-Step Functions Parameters", {8}, "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fSweepFinalE1 1071 -10..10; m_fSweepFinalE2 1074 -10..10; m_fSweepFinalE3 1079 -10..10; m_fSweepFinalE4 1083 -10..10; m_fSweepFinalE5 1087 -10..10; m_fSweepFinalE6 1091 -10..10; m_fSweepInitE1 1070 -10..10; m_fSweepInitE2 1073 -10..10; m_fSweepInitE3 1078 -10..10; m_fSweepInitE4 1082 -10..10; m_fSweepInitE5 1086 -10..10; m_fSweepInitE6 1090 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fScanRate1 351 0.0001..10; m_fScanRate2 352 0.0001..10; m_fScanRate3 353 0.0001..10; m_fScanRate4 354 0.0001..10; m_fScanRate5 355 0.0001..10; m_fScanRate6 356 0.0001..10; m_fInitE 134 -3.276..3.276; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.0001..1; m_fSweepSampleInterval 1094 0.001..0.05; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449; m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE8AcCoupling 1704; m_bE8Gain10 1700"},
        {851,
         "CStepParamDlg851",
         "Multi-Potential Steps Parameters",
         {8},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepE7 1078 -10..10; m_fStepE8 1079 -10..10; m_fStepE9 1083 -10..10; m_fStepE10 1087 -10..10; m_fStepE11 1091 -10..10; m_fStepE12 1096 -10..10; m_fStepTime1 1072 0..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1073 0..10000; m_fStepTime8 1082 0..10000; m_fStepTime9 1086 0..10000; m_fStepTime10 1090 0..10000; m_fStepTime11 1094 0..10000; m_fStepTime12 1097 0..10000; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 1095 0.0001..1; m_nSegments 128 1..10000; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449; m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE8AcCoupling 1704; m_bE8Gain10 1700"},
        {853,
         "CTpaParamDlg853",
         "Triple Pulse Amperometry Parameters",
         {8},
         "m_bE2On 521; m_bE3On 540; m_bE4On 541; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_nSegments 128 10..100000; m_fStepE1 531 -3.276..3.276; m_fStepE2 537 -3.276..3.276; m_fStepE3 539 -3.276..3.276; m_fFinalE 135 -3.276..3.276; m_fInitE 134 -3.276..3.276; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nScalesIndex 377 Scales; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449; m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE5On 527; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE6On 528; m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE7On 529; m_bE8AcCoupling 1704; m_bE8Gain10 1700; m_bE8On 530"},

        {217,
         "CTpaParamDlg217",
         "Triple Pulse Amperometry Parameters",
         {4, 10, 11, 14, 15, 16, 19, 20},
         "m_bOpenCircuit 450; m_nSegments 128 10..100000; m_fStepE1 531 -10..10; m_fStepE2 522 -10..10; m_fStepE3 535 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S3; m_nScalesIndex 377 Scales; m_nSensScale -"},
        {218,
         "CTpaParamDlg218",
         "Triple Pulse Amperometry Parameters",
         {22},
         "m_bExtTrigger 450; m_fStepE1 531 -2..2; m_fStepE2 522 -2..2; m_fStepE3 535 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S6; m_nScalesIndex 377 Scales"},
        {324,
         "CTpaParamDlg324",
         "Triple Pulse Amperometry Parameters",
         {25},
         "m_bExtTrigger 450; m_fStepE1 531 -3.275..3.275; m_fStepE2 522 -3.275..3.275; m_fStepE3 535 -3.275..3.275; m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S2; m_nScalesIndex 377 Scales"},
        {468,
         "CTpaParamDlg468",
         "Triple Pulse Amperometry Parameters",
         {3},
         "m_bOpenCircuit 450; m_nSegments 128 10..100000; m_fStepE1 531 -10..10; m_fStepE2 522 -10..10; m_fStepE3 535 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S8; m_nScalesIndex 377 Scales"},
        {495,
         "CTpaParamDlg495",
         "Parameters for Triple Pulse Amperometry",
         {6},
         "m_fStepE1 531 -2..2; m_fStepE2 522 -2..2; m_fStepE3 535 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..20; m_fStepTime2 525 0..20; m_fStepTime3 526 0.01..20; m_nSensIndex 321 S1; m_nScalesIndex 377 Scales"},
        {570,
         "CTpaParamDlg570",
         "Triple Pulse Amperometry Parameters",
         {26},
         "m_bOpenCircuit 450; m_nSegments 128 10..100000; m_fStepE1 531 -10..10; m_fStepE2 522 -10..10; m_fStepE3 535 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fStepTime1 524 0..32; m_fStepTime2 525 0..32; m_fStepTime3 526 0.01..32; m_nSensIndex 321 S2; m_nScalesIndex 377 Scales; m_bExtTrigger 451"},
        {626,
         "CTpaParamDlg626",
         "Triple Pulse Amperometry Parameters",
         {7},
         "m_fStepE1 531 -2.4..2.4; m_fStepE2 522 -2.4..2.4; m_fStepE3 535 -2.4..2.4; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fIncrE 153 0..0.02; m_fQuietTime 139 0..100000; m_fRunTime 158 10..100000; m_fStepTime1 524 0..20; m_fStepTime2 525 0..20; m_fStepTime3 526 0.01..20; m_nSensIndex 321 S4; m_nScalesIndex 377 Scales"},

        {361, "CStepParamDlg361", "Multi-Potential Steps Parameters", {10, 14, 15, 18}, "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S3; m_nSensScale -"},
        {465,
         "CStepParamDlg465",
         "Multi-Potential Step Parameters",
         {3},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S8"},
        {509,
         "CStepParamDlg509",
         "Multi-Potential Steps Parameters",
         {19},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S3; m_bE2On 521; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S11"},
        {536,
         "CStepParamDlg536",
         "Multi-Potential Steps Parameters",
         {4, 11, 16, 20},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepE7 1094 -10..10; m_fStepE8 1097 -10..10; m_fStepE9 1099 -10..10; m_fStepE10 1101 -10..10; m_fStepE11 1103 -10..10; m_fStepE12 1105 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1096 0..10000; m_fStepTime8 1098 0..10000; m_fStepTime9 1100 0..10000; m_fStepTime10 1102 0..10000; m_fStepTime11 1104 0..10000; m_fStepTime12 1106 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S3; m_nSensScale -"},
        {576,
         "CStepParamDlg576",
         "Multi-Potental Steps Parameters",
         {26},
         "m_nSegments 128 1..10000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fStepE7 1094 -10..10; m_fStepE8 1097 -10..10; m_fStepE9 1099 -10..10; m_fStepE10 1101 -10..10; m_fStepE11 1103 -10..10; m_fStepE12 1105 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1096 0..10000; m_fStepTime8 1098 0..10000; m_fStepTime9 1100 0..10000; m_fStepTime10 1102 0..10000; m_fStepTime11 1104 0..10000; m_fStepTime12 1106 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S2"},
        {627,
         "CStepParamDlg627",
         "Multi-Potential Steps Parameters",
         {7},
         "m_nSegments 128 1..10000; m_fInitE 134 -2.4..2.4; m_fStepE1 1076 -2.4..2.4; m_fStepE2 1077 -2.4..2.4; m_fStepE3 1080 -2.4..2.4; m_fStepE4 1084 -2.4..2.4; m_fStepE5 1088 -2.4..2.4; m_fStepE6 1092 -2.4..2.4; m_fStepE7 1094 -2.4..2.4; m_fStepE8 1097 -2.4..2.4; m_fStepE9 1099 -2.4..2.4; m_fStepE10 1101 -2.4..2.4; m_fStepE11 1103 -2.4..2.4; m_fStepE12 1105 -2.4..2.4; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0.001..10000; m_fStepTime2 1075 0..10000; m_fStepTime3 1081 0..10000; m_fStepTime4 1085 0..10000; m_fStepTime5 1089 0..10000; m_fStepTime6 1093 0..10000; m_fStepTime7 1096 0..10000; m_fStepTime8 1098 0..10000; m_fStepTime9 1100 0..10000; m_fStepTime10 1102 0..10000; m_fStepTime11 1104 0..10000; m_fStepTime12 1106 0..10000; m_fSampleInterval 1095 0.0001..1; m_nSensIndex 321 S4"},

        {376,
         "CQcmParamDlg376",
         "Quartz Crystal Microbalance Parameters",
         {10, 11, 12},
         "m_fSampleInterval 138 0.0002..50; m_fRunTime 158 0.001..500000"},
        {439,
         "CSstepParamDlg439",
         "Special Step Functions Paramteres",
         {13, 15, 16, 17, 20, 21},
         "m_nSegments 128 10..128000; m_fInitE 134 -10..10; m_fStepE1 1076 -10..10; m_fStepE2 1077 -10..10; m_fStepE3 1080 -10..10; m_fStepE4 1084 -10..10; m_fStepE5 1088 -10..10; m_fStepE6 1092 -10..10; m_fQuietTime 139 0..100000; m_fStepTime1 1072 0..850; m_fStepTime2 1075 0..850; m_fStepTime3 1081 0..850; m_fStepTime4 1085 0..850; m_fStepTime5 1089 0..850; m_fStepTime6 1093 0..850; m_nSensIndex 321 S3; m_fSampleWidth2 1211 0..849.99; m_fSampleWidth4 1212 0..849.99; m_fSampleWidth6 1213 0..849.99"},
        {587,
         "CSwgParamDlg587",
         "Parameters for Sqaure Wave Generator",
         {13, 16, 17, 20, 21},
         "m_fCycles 465 1..1e14; m_fFrequency 157 0.001..100000; m_fStepEi 531 -10..10; m_fStepEf 522 -10..10"},
        {666,
         "CSonicParamDlg666",
         "Parameters for CP with  Sonication",
         {16, 17},
         "m_fCurrent 458 -0.25..0.25; m_fSampleInterval 138 0.005..1; m_fOnTimer 524 0.1..30; m_fOffTimer 525 0.1..30; "
         "m_fSonicationTimer 526 0.05..25; m_fSonicationIntensity 1392 0..100; m_nSegments 128 1..65000; "
         "m_nSonicationOnWhen r201"},
        {505,
         "CStrippingControlDlg505",
         "Stripping Control",
         {},
         "m_bStrippingMode 344; m_fDepositionE 341 -10..10; m_fDepositionTime 342 0..100000; "
         "m_nDepositionPotential r201; m_nQuietPotential r203; m_fQuietE 1191 -10..10"},
    };
}

namespace {

// Renames of a run of elements: field[first + i] is member stem(from + i).
void Run(std::vector<Rename>& out, std::vector<int32_t> dialogs, const char* field, int first,
         int count, const char* stem, int from)
{
    for (int i = 0; i < count; ++i)
        out.push_back({dialogs, std::string(field) + "[" + std::to_string(first + i) + "]",
                       stem + std::to_string(from + i)});
}

// The eight-electrode triple pulse, step and sweep-step dialogs: the electrodes, and the pulse,
// step and sequence values in the banks the series keep them in.
std::vector<Rename> EightElectrodeStepRenames()
{
    std::vector<Rename> out;
    for (const auto& block : {ElectrodeBlockRenames({690, 853, 443, 692, 851, 691, 850}, 1),
                              ElectrodeBlockRenames({445, 444}, 7)})
        out.insert(out.end(), block.begin(), block.end());
    const std::vector<int32_t> tpa = {690, 853, 443};
    out.push_back({tpa, "m_fStepE[0]", "m_fStepE1"});
    out.push_back({tpa, "m_fHighE", "m_fStepE2"});
    out.push_back({tpa, "m_fLowE", "m_fStepE3"});
    Run(out, tpa, "m_fStepTime", 0, 3, "m_fStepTime", 1);
    out.push_back({tpa, "m_fSegments", "m_nSegments"});
    out.push_back({tpa, "m_nScalesDuringRun", "m_nScalesIndex"});
    Run(out, {692, 851}, "m_fStepE", 8, 12, "m_fStepE", 1);
    Run(out, {692, 851, 445}, "m_fStepTime", 0, 6, "m_fStepTime", 1);
    Run(out, {692, 851}, "m_fStepTime2", 0, 6, "m_fStepTime", 7);
    Run(out, {445}, "m_fStepE", 0, 6, "m_fStepE", 1);
    out.push_back({{692, 851, 445}, "m_fCycles", "m_nSegments"});
    out.push_back({{445}, "m_fStepSampleInterval", "m_fSampleInterval"});
    const std::vector<int32_t> ssf = {691, 850, 444};
    Run(out, ssf, "m_fStepE2", 0, 6, "m_fSweepInitE", 1);
    Run(out, ssf, "m_fStepTime2", 0, 6, "m_fSweepFinalE", 1);
    Run(out, ssf, "m_fStepRate", 0, 6, "m_fScanRate", 1);
    Run(out, {691, 850}, "m_fStepE", 8, 6, "m_fStepE", 1);
    Run(out, {444}, "m_fStepE", 0, 6, "m_fStepE", 1);
    Run(out, ssf, "m_fStepTime", 0, 6, "m_fStepTime", 1);
    out.push_back({ssf, "m_fSampleInterval", "m_fSweepSampleInterval"});
    out.push_back({ssf, "m_fRunTime", "m_fSampleInterval"});
    // The sweep-step dialog with electrode 2 and the members of the later sweep-step dialogs.
    const std::vector<int32_t> later = {508, 343};
    for (int k = 1; k <= 6; ++k) {
        out.push_back({later, "m_fInitE" + std::to_string(k), "m_fSweepInitE" + std::to_string(k)});
        out.push_back(
            {later, "m_fFinalE" + std::to_string(k), "m_fSweepFinalE" + std::to_string(k)});
    }
    out.push_back({later, "m_fInitE7", "m_fInitE"});
    out.push_back({later, "m_fSweepSI", "m_fSweepSampleInterval"});
    out.push_back({later, "m_fStepSI", "m_fSampleInterval"});
    // The live editor's list selector and aux flag under the names some openers give them.
    out.push_back({{343}, "m_nSensList", "m_nSensScale"});
    out.push_back({{343}, "m_bAuxRecOn", "m_bAuxRecording"});
    return out;
}

} // namespace

std::vector<Rename> StepRenames()
{
    const std::vector<int32_t> tpa = {217, 468, 570, 495, 626, 218, 324};
    std::vector<Rename> out = EightElectrodeStepRenames();
    const std::vector<Rename> own = {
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
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

} // namespace variantdlg
