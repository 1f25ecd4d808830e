// The sweep dialogs: linear sweep, staircase and Tafel, each with its members in exchange order.
#include "series/SeriesDialogMembers.h"

namespace variantdlg {

std::vector<Row> SweepRows()
{
    return {
    {163, "CLsvParamDlg163", "Linear Sweep Voltammetry Parameters", {14},
     "m_bAutoSens 523; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..20000; m_nSensIndex 321 S3"},
    {204, "CLsvParamDlg204", "Linear Sweep voltammetry Parametrs", {18},
     "m_bE2On 521; m_fE2Potential 522 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..10000; m_nSensIndex 321 S5; m_nSensIndex2 510 S12"},
    {205, "CLsvParamDlg205", "Linear Sweep Voltammetry Parameters", {22},
     "m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..0.5; m_nSensIndex 321 S6"},
    {206, "CLsvParamDlg206", "Linear Sweep Voltammetry Parameters", {22},
     "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..0.5; m_nSensIndex 321 S6; m_nSensIndex2 510 S6"},
    {212, "CScvParamDlg212", "Staircase Voltammetry Parameters", {18},
     "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..50; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S3; m_nSensScale -"},
    {234, "CScvParamDlg234", "Staircase Voltammetry Parameters", {14},
     "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..50; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S3"},
    {252, "CTafelParamDlg252", "Tafel Plot Parameters", {10, 14, 18},
     "m_nSegments 128 1..2; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fFinalEHoldTime 278 0..100000; m_fScanRate 137 0.000001..0.01"},
    {317, "CLsvParamDlg317", "Linear Sweep Voltammetry Parameters", {25},
     "m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..0.5; m_nSensIndex 321 S2"},
    {318, "CLsvParamDlg318", "Linear Sweep Voltammetry Parameters", {25},
     "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -3.275..3.275; m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..0.5; m_nSensIndex 321 S2; m_nSensIndex2 510 S2"},
    {342, "CScvParamDlg342", "Staircase Voltammetry Parameters", {4, 10, 11, 15, 16, 19},
     "m_nSegments 128 1..1000; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..2500; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S3; m_nSensScale -"},
    {346, "CLsvParamDlg346", "Linear Sweep Voltammetry Parameters", {15},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..20000; m_nSensIndex 321 S3; m_bHighResAdc 1111; m_bOcpAsCenter 1114"},
    {348, "CLsvParamDlg348", "Linear Sweep Voltammetry Parameters", {19},
     "m_bAuxRecording 1062; m_bE2On 521; m_fE2Potential 522 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..10000; m_nSensIndex 321 S3; m_nSensIndex2 510 S11; m_bAutoSens 523; m_bHighResAdc 1111"},
    {362, "CLsvParamDlg362", "Linear Sweep Voltammetry Parameters", {10},
     "m_bAutoSens 523; m_nSensIndex 321 S3; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fScanRate 137 0.000001..20000; m_fSampleInterval 138 0.001..0.05; m_bQcmOn 1113"},
    {386, "CTafelParamDlg386", "Tafel Plot Parameters", {4, 11, 15, 16, 19, 20},
     "m_bAutoSens 523; m_nSensIndex 321 S3; m_nSegments 128 1..2; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fFinalEHoldTime 278 0..100000; m_fScanRate 137 0.000001..0.01; m_nSensScale -"},
    {461, "CLsvParamDlg461", "Linear Sweep Voltammetry Parameters", {3},
     "m_bAutoSens 523; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..500; m_nSensIndex 321 S8; m_bOcpAsCenter 1114"},
    {464, "CScvParamDlg464", "Staircase Voltammetry Parameters", {3},
     "m_nSegments 128 1..1000; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..2500; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S8"},
    {467, "CTafelParamDlg467", "Tafel Plot Parameters", {3},
     "m_bAutoSens 523; m_nSensIndex 321 S8; m_nSegments 128 1..2; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fFinalEHoldTime 278 0..100000; m_fScanRate 137 0.000001..0.01"},
    {482, "CLsvParamDlg482", "Linear Sweep Voltammetry Parameters", {6},
     "m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..10; m_nSensIndex 321 S1"},
    {483, "CLsvParamDlg483", "Linear Sweep Voltammetry Parameters", {6},
     "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..10; m_nSensIndex 321 S1; m_nSensIndex2 510 S1"},
    {523, "CLsvParamDlg523", "Linear Sweep Voltammetry Parameters", {16},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..20000; m_nSensIndex 321 S3; m_bHighResAdc 1111; m_bOcpAsCenter 1114"},
    {524, "CLsvParamDlg524", "Linear Sweep Voltammetry Parameters", {20},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..20000; m_nSensIndex 321 S3; m_bHighResAdc 1111; m_bOcpAsCenter 1114; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S3; m_fDiffE 1257 -0.2..0.2; m_nE2Mode r201; m_bE2On -; m_bE2Scan -; m_bE2DiffScan -"},
    {532, "CScvParamDlg532", "Staircase Voltammetry Parameters", {20},
     "m_nSegments 128 1..1000; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..2500; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S3; m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S3"},
    {554, "CLsvParamDlg554", "Linear Sweep Voltammetry Parameters", {26},
     "m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fScanRate 137 0.000001..10; m_fSampleInterval 138 0.001..0.064; m_nSensIndex 321 S2; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_bHighResAdc 1111"},
    {555, "CLsvParamDlg555", "Linear Sweep Voltammetry Parameters", {26},
     "m_fE2Potential 522 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..100; m_bSwapElectrodes 1063; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; m_fDiffE 1257 -0.2..0.2; m_nE2Mode r201; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_bHighResAdc 1111; m_bE2On -; m_bE2Scan -; m_bE2DiffScan -"},
    {583, "CLsvParamDlg583", "Linear Sweep Voltammetry Parameters", {11},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..2000; m_nSensIndex 321 S3; m_bHighResAdc 1111; m_bQcmOn 1113"},
    {597, "CLsvParamDlg597", "Linear Sweep Voltammetry Parameters", {4},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..2000; m_nSensIndex 321 S7; m_bOcpAsCenter 1114"},
    {608, "CLsvParamDlg608", "Linear Sweep Voltammetry Parameters", {7},
     "m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..10; m_nSensIndex 321 S4"},
    {609, "CLsvParamDlg609", "Linear Sweep Voltammetry Parameters", {7},
     "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2.4..2.4; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..10; m_nSensIndex 321 S4; m_nSensIndex2 510 S4"},
    {610, "CScvParamDlg610", "Staircase Voltammetry Parameters", {7},
     "m_nSegments 128 1..1000; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..2500; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S4"},
    {611, "CScvParamDlg611", "Staircase Voltammetry Parameters", {7},
     "m_nSegments 128 1..1000; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.001..2500; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..50; m_nSensIndex 321 S4; m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2.4..2.4; m_nSensIndex2 510 S4"},
    {647, "CLsvParamDlg647", "Linear Sweep Voltammetry Parameters", {21},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..20000; m_nSensIndex 321 S5; m_bOcpAsCenter 1114; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S5; m_fDiffE 1257 -0.2..0.2; m_nE2Mode r201; m_bE2On -; m_bE2Scan -; m_bE2DiffScan -"},
    {719, "CLsvParamDlg719", "Linear Sweep Voltammetry Parameters", {},
     "m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fScanRate 137 0.000001..10000; m_fSampleInterval 138 0.001..0.064; m_nSensIndex 321 S5; m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10"},
    {745, "CLsvParamDlg745", "Linear Sweep Voltammetry Parameters", {23, 24},
     "m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fScanRate 137 0.000001..500; m_fSampleInterval 138 0.001..0.064; m_nSensIndex 321 S2; m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_bOcpAsCenter 1114"},
    {746, "CLsvParamDlg746", "Linear Sweep Voltammetry Parameters", {23},
     "m_fE2Potential 522 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..500; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; m_fDiffE 1257 -0.2..0.2; m_nE2Mode r201; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_bOcpAsCenter 1114; m_bAutoSens 523; m_bE2On -; m_bE2Scan -; m_bE2DiffScan -"},
    {774, "CLsvParamDlg774", "Linear Sweep Voltammetry Parameters", {12},
     "m_bAutoSens 523; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.000001..0.064; m_fScanRate 137 0.000001..20000; m_nSensIndex 321 S5; m_bOcpAsCenter 1114; m_bQcmOn 1113"},
    {830, "CLsvParamDlg830", "Linear Sweep Voltammetry Parameters", {24},
     "m_fE2Potential 522 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.064; m_fScanRate 137 0.000001..500; m_nSensIndex 321 S2; m_nSensIndex2 510 S2; m_fDiffE 1257 -0.2..0.2; m_nE2Mode r201; m_bAuxRecording 1062; m_fFinalE 135 -10..10; m_bOcpAsCenter 1114; m_bAutoSens 523; m_bSwapElectrodes 1063; m_bE2On -; m_bE2Scan -; m_bE2DiffScan -"},
    {858, "CLsvParamDlg858", "Linear Sweep Voltammetry Parameters", {9},
     "m_fFinalE 135 -5..5; m_fInitE 134 -5..5; m_fSampleInterval 138 0.0002..0.064; m_fScanRate 137 0.000001..0.005; m_nSensIndex 321 S19; m_bAutoSens 523"},

        // Eight electrodes.
        {426, "CLsvParamDlg426", "Linear Sweep Voltammetry Parameters", {1},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex6 514 S1; m_nSensIndex7 515 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_fFinalE 135 -3.276..3.276; m_fInitE 134 -3.276..3.276; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.02; m_fScanRate 137 0.000001..500; m_nMultiScanMode r201; m_bE1On 1012"},
        {686, "CLsvParamDlg686", "Linear Sweep Voltammetry Parameters", {2},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex6 514 S1; m_nSensIndex7 515 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fE5Potential 523 -10..10; m_fE6Potential 536 -10..10; m_fE7Potential 533 -10..10; m_fE8Potential 529 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.02; m_fScanRate 137 0.000001..10000; m_nMultiScanMode r201; m_bE1On 1012; m_bIndependentCell 1449"},
        {847, "CLsvParamDlg847", "Linear Sweep Voltammetry Parameters", {8},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fQuietTime 139 0..100000; m_fSampleInterval 138 0.001..0.02; m_fScanRate 137 0.000001..10000; m_nMultiScanMode r201; m_bE1On 1012; m_bIndependentCell 1449; m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE8AcCoupling 1704; m_bE8Gain10 1700"},

    };
}

std::vector<Rename> SweepRenames()
{
    std::vector<Rename> out = ElectrodeBlockRenames({426, 686, 847}, 1);
    const std::vector<Rename> own = {
        {{386, 467, 252}, "m_fHoldTimeAtFinalE", "m_fFinalEHoldTime"},
        // The sweep dialogs of the series that keep their sample interval apart.
        {{858}, "m_fStepSampleInterval", "m_fSampleInterval"},
    };
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

} // namespace variantdlg
