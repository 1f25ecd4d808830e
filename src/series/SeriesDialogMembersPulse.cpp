// The pulse and AC dialogs: normal pulse, square wave and second-harmonic AC voltammetry, each
// with its members in exchange order.
#include "series/SeriesDialogMembers.h"

namespace variantdlg {

std::vector<Row> PulseRows()
{
    return {
        {173, "CNpvParamDlg173", "Normal Pulse Voltammetry Parameters", {4, 10, 11, 14, 15, 16},
         "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_nSensIndex 321 S3; m_nSensScale -"},
        {207, "CNpvParamDlg207", "Normal Pulse Voltammetry Parameters", {18, 19},
         "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_nSensIndex 321 S5; m_nSensScale -"},
        {208, "CNpvParamDlg208", "Normal Pulse Voltammetry Parameters", {22},
         "m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.02..100; m_fPulseWidth 152 0.01..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S6"},
        {209, "CNpvParamDlg209", "Normal Pulse Voltammetry Parameters", {22},
         "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.02..100; m_fPulseWidth 152 0.01..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S6; m_nSensIndex2 510 S6"},
        {319, "CNpvParamDlg319", "Normal Pulse Voltammetry Parameters", {25},
         "m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.02..100; m_fPulseWidth 152 0.01..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S2"},
        {320, "CNpvParamDlg320", "Normal Pulse Voltammetry Parameters", {25},
         "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -3.275..3.275; m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.02..100; m_fPulseWidth 152 0.01..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S2; m_nSensIndex2 510 S2"},
        {462, "CNpvParamDlg462", "Normal Pulse Voltammetry Parameters", {3},
         "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_nSensIndex 321 S8"},
        {489, "CNpvParamDlg489", "Normal Pulse Voltammetry Parameters", {6},
         "m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.001..100; m_fPulseWidth 152 0.0002..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S1; m_fSampleWidth 155 0.0001..5"},
        {490, "CNpvParamDlg490", "Normal Pulse Voltammetry Parameters", {6},
         "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.001..100; m_fPulseWidth 152 0.0001..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_fSampleWidth 155 0.0001..5"},
        {533, "CNpvParamDlg533", "Normal Pulse Voltammetry Parameters", {20},
         "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_nSensIndex 321 S3; m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S3"},
        {560, "CNpvParamDlg560", "Normal Pulse Voltammetry", {26},
         "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_nSensIndex 321 S2"},
        {561, "CNpvParamDlg561", "Normal Pulse Voltammetry Parameters", {26},
         "m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_nSensIndex 321 S2; m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S2"},
        {614, "CNpvParamDlg614", "Normal Pulse Voltammetry Parameters", {7},
         "m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.001..100; m_fPulseWidth 152 0.0002..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S4; m_fSampleWidth 155 0.0001..5"},
        {615, "CNpvParamDlg615", "Normal Pulse Voltammetry Parameter", {7},
         "m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -2.4..2.4; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fIncrE 153 0.001..0.02; m_fPulsePeriod 156 0.001..100; m_fPulseWidth 152 0.0002..10; m_fQuietTime 139 0..100000; m_nSensIndex 321 S4; m_nSensIndex2 510 S4; m_fSampleWidth 155 0.0001..5"},

        {214, "CSwvParamDlg214", "Square Wave Voltammetry Parameters", {18, 19},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..100000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S5; m_nSensScale -"},
        {215, "CSwvParamDlg215", "Square Wave Voltammetry Parameters", {22},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fFrequency 157 1..40; m_fIncrE 153 0.001..0.02; m_fQuietTime 139 0..100000; m_nSensIndex 321 S6"},
        {216, "CSwvParamDlg216", "Square Wave Voltammetry Parameters", {22},
         "m_bE2On 521; m_bE2Scan 538; m_fAmplitude 154 0.001..0.5; m_fE2Potential 522 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fFrequency 157 1..40; m_fIncrE 153 0.001..0.04; m_fQuietTime 139 0..100000; m_nSensIndex 321 S6; m_nSensIndex2 510 S6"},
        {250, "CSwvParamDlg250", "Square Wave Voltammetry Parameters", {4, 10, 11, 14, 15, 16},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..100000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S3; m_nSensScale -"},
        {322, "CSwvParamDlg322", "Square Wave Voltammetry Parameters", {25},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fFrequency 157 1..40; m_fIncrE 153 0.001..0.02; m_fQuietTime 139 0..100000; m_nSensIndex 321 S2"},
        {323, "CSwvParamDlg323", "Square Wave Voltammetry Parameters", {25},
         "m_bE2On 521; m_bE2Scan 538; m_fAmplitude 154 0.001..0.5; m_fE2Potential 522 -3.275..3.275; m_fFinalE 135 -3.275..3.275; m_fInitE 134 -3.275..3.275; m_fFrequency 157 1..40; m_fIncrE 153 0.001..0.02; m_fQuietTime 139 0..100000; m_nSensIndex 321 S2; m_nSensIndex2 510 S2"},
        {466, "CSwvParamDlg466", "Square Wave Voltammetry Parameters", {3},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 0.1..10000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S8"},
        {491, "CSwvParamDlg491", "Square Wave Voltammetry Parameters", {6},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fFrequency 157 1..5000; m_fIncrE 153 0.001..0.02; m_fQuietTime 139 0..100000; m_nSensIndex 321 S1"},
        {492, "CSwvParamDlg492", "Square Wave Voltammetry Parameters", {6},
         "m_bE2On 521; m_bE2Scan 538; m_fAmplitude 154 0.001..0.5; m_fE2Potential 522 -2..2; m_fFinalE 135 -2..2; m_fInitE 134 -2..2; m_fFrequency 157 1..5000; m_fIncrE 153 0.001..0.04; m_fQuietTime 139 0..100000; m_nSensIndex 321 S1; m_nSensIndex2 510 S1"},
        {535, "CSwvParamDlg535", "Square Wave Voltammetry Parameters", {20},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..100000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S3; m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S3"},
        {564, "CSwvParamDlg564", "Square Wave Voltammetry Parameters", {26},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..10000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S2"},
        {565, "CSwvParamDlg565", "Square Wave Voltammetry Parameters", {26},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..10000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S2; m_bE2On 521; m_bE2Scan 538; m_fE2Potential 522 -10..10; m_nSensIndex2 510 S2"},
        {618, "CSwvParamDlg618", "Square Wave Voltammetry Parameters", {7},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fFrequency 157 1..5000; m_fIncrE 153 0.001..0.02; m_fQuietTime 139 0..100000; m_nSensIndex 321 S4"},
        {619, "CSwvParamDlg619", "Square Wave Voltammetry Parameters", {7},
         "m_bE2On 521; m_bE2Scan 538; m_fAmplitude 154 0.001..0.5; m_fE2Potential 522 -2.4..2.4; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fFrequency 157 1..5000; m_fIncrE 153 0.001..0.04; m_fQuietTime 139 0..100000; m_nSensIndex 321 S4; m_nSensIndex2 510 S4"},

        {213, "CShacvParamDlg213", "2nd Harmonic A.C. Voltammetry Parameters", {18, 19},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..1000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S5; m_fPulsePeriod 156 1..50; m_nSensScale -"},
        {237, "CShacvParamDlg237", "2nd Harmonic A.C. Voltammetry Parameters", {3, 10, 14, 15},
         "m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..1000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S3; m_fPulsePeriod 156 1..50"},
        {529, "CShacvParamDlg529", "2nd Harmonic A.C. Voltammetry Parameters", {4, 11, 16, 20},
         "m_bAutoSens 523; m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 0.1..5000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S3; m_fPulsePeriod 156 1..50; m_nBiasDCCurrent 1338 BiasDC; m_nSensScale -"},
        {623, "CShacvParamDlg623", "2nd Harmonic A.C. Voltammetry Parameters", {7},
         "m_bAutoSens 523; m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -2.4..2.4; m_fInitE 134 -2.4..2.4; m_fFrequency 157 0.1..1000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_nSensIndex 321 S14; m_fPulsePeriod 156 1..50"},

        // Eight electrodes.
        {438, "CNpvParamDlg438", "Parameters for Normal Pulse Voltammetry", {1},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_fFinalE 135 -3.276..3.276; m_fInitE 134 -3.276..3.276; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.01..50; m_fPulseWidth 152 0.005..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.002..10; m_bE1On 1012"},
        {441, "CSwvParamDlg441", "Parameters for Square Wave Voltammetry", {1},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -2..2; m_fE3Potential 535 -2..2; m_fE4Potential 532 -2..2; m_fE5Potential 523 -2..2; m_fE6Potential 536 -2..2; m_fE7Potential 533 -2..2; m_fE8Potential 529 -2..2; m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -3.276..3.276; m_fInitE 134 -3.276..3.276; m_fFrequency 157 1..250; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_bE1On 1012; m_nMultiScanMode r201"},
        {682, "CNpvParamDlg682", "Normal Pulse Voltammetry Parameters", {2},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fE5Potential 523 -10..10; m_fE6Potential 536 -10..10; m_fE7Potential 533 -10..10; m_fE8Potential 529 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.005..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449"},
        {687, "CSwvParamDlg687", "Square Wave Voltammetry Parameters", {2},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_bE5Scan 1202; m_bE6Scan 1203; m_bE7Scan 1204; m_bE8Scan 1205; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_nSensIndex5 513 S1; m_nSensIndex7 515 S1; m_nSensIndex6 514 S1; m_nSensIndex8 516 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fE5Potential 523 -10..10; m_fE6Potential 536 -10..10; m_fE7Potential 533 -10..10; m_fE8Potential 529 -10..10; m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..100000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449"},
        {848, "CNpvParamDlg848", "Normal Pulse Voltammetry Parameters", {8},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE5On 526; m_bE6On 527; m_bE7On 528; m_bE8On 530; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fIncrE 153 0.001..0.05; m_fPulsePeriod 156 0.005..50; m_fPulseWidth 152 0.001..10; m_fQuietTime 139 0..100000; m_fSampleWidth 155 0.0001..10; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449; m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE8AcCoupling 1704; m_bE8Gain10 1700"},
        {852, "CSwvParamDlg852", "Square Wave Voltammetry Parameters", {8},
         "m_bE2On 521; m_bE3On 524; m_bE4On 525; m_bE2Scan 1199; m_bE3Scan 1200; m_bE4Scan 1201; m_nSensIndex 321 S1; m_nSensIndex2 510 S1; m_nSensIndex3 511 S1; m_nSensIndex4 512 S1; m_fE2Potential 522 -10..10; m_fE3Potential 535 -10..10; m_fE4Potential 532 -10..10; m_fAmplitude 154 0.001..0.5; m_fFinalE 135 -10..10; m_fInitE 134 -10..10; m_fFrequency 157 1..100000; m_fIncrE 153 0.001..0.05; m_fQuietTime 139 0..100000; m_bE1On 1012; m_nMultiScanMode r201; m_bIndependentCell 1449; m_bE5AcCoupling 1701; m_bE5Gain10 1697; m_bE5On 526; m_bE6AcCoupling 1702; m_bE6Gain10 1698; m_bE6On 527; m_bE7AcCoupling 1703; m_bE7Gain10 1699; m_bE7On 528; m_bE8AcCoupling 1704; m_bE8Gain10 1700; m_bE8On 530"},

    };
}

std::vector<Rename> PulseRenames()
{
    std::vector<Rename> out = ElectrodeBlockRenames({438, 682, 848, 441, 687, 852}, 1);
    out.push_back({{529}, "m_nBiasDCIndex", "m_nBiasDCCurrent"});
    return out;
}

} // namespace variantdlg
