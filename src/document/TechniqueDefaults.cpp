/*
 * Holds a constant table of default values that differ from the common ones, with one row for each
 * field or run of elements, grouped by technique. Short macros expand to the rows and choose
 * whether a value holds unconditionally or depends on the line frequency or the polarographic
 * flag. TechniqueOverrides finds a technique's group by a linear search and returns it as a
 * pointer range, while AllTechniqueOverrides returns the whole table. Nothing is applied here: the
 * caller walks the range, selects between the two values of a row and writes the named field. Rows
 * of one technique must therefore stay next to each other.
 */
#include "document/TechniqueDefaults.h"

#include "document/TechniqueId.h"

namespace {

// V: the whole field; E: one element; R: n elements from i; HZ: 60 Hz / 50 Hz values;
// POL: polarographic / plain values of one element; CELL: the cell-control value 1.
#define V(t, f, v)                                                                                 \
    {                                                                                              \
        t, f, 0, kAllElements, v, v, EOverrideWhen::Always                                         \
    }
// Writes a single element and leaves the rest of the array at its common default. E(TECH_CV,
// "m_anPeakSettings", 0, 1) touches element 0 alone, where V would write the value to the whole
// array.
#define E(t, f, i, v)                                                                              \
    {                                                                                              \
        t, f, i, 1, v, v, EOverrideWhen::Always                                                    \
    }
// The second number is a count, not a last index. For TECH_CP, R with 0, 2, 10 sets elements 0 and
// 1 to 10, and R with 2, 2, 0 sets elements 2 and 3 to 0. For TECH_STEP, 1, 5 covers elements 1 to
// 5, after E has set element 0.
#define R(t, f, i, n, v)                                                                           \
    {                                                                                              \
        t, f, i, n, v, v, EOverrideWhen::Always                                                    \
    }
// The 60 Hz value comes first; swapping the two still compiles and gives each mains frequency the
// other's timing. The pulse width of TECH_DPV is 0.05 at 60 Hz and 0.06 at 50 Hz, so value times
// frequency is 3 in both cases.
#define HZ(t, f, v60, v50)                                                                         \
    {                                                                                              \
        t, f, 0, kAllElements, v60, v50, EOverrideWhen::LineFrequency60                            \
    }
// The value for the polarographic flag comes first. With TECH_SCV, element 0 of m_anPeakSettings
// becomes 2 when the flag is set and 1 when it is not. As with E, the count is fixed at one
// element.
#define POL(t, f, i, vp, v)                                                                        \
    {                                                                                              \
        t, f, i, 1, vp, v, EOverrideWhen::Polarographic                                            \
    }
// Built on V, which the preprocessor expands in turn, so the row holds unconditionally. A
// technique without this entry keeps the common default for the field.
#define CELL(t) V(t, "m_nCellSetting2", 1)
// Expands to two rows, keeping the interval and its parameter copy equal. Techniques that override
// just one of them use V instead: TECH_SSF sets only m_fSampleIntervalParam, and TECH_ZCCC only
// m_fSampleInterval. Replacing such a V with SI would overwrite a field now left at its common
// default.
#define SI(t, v) V(t, "m_fSampleInterval", v), V(t, "m_fSampleIntervalParam", v)
// Also two rows, for the two segment fields. TECH_SSTEP, TECH_SONIC, TECH_SISECM and TECH_FTACV
// set m_fSegments alone through V, so their m_fSweepSegments stays at the common default. All
// these macros remain defined to the end of the file, so further includes belong above them.
#define SEG(t, v) V(t, "m_fSegments", v), V(t, "m_fSweepSegments", v)

// clang-format off
const STechniqueOverride kOverrides[] = {
    E(TECH_CV, "m_anPeakSettings", 0, 1), V(TECH_CV, "m_nPeakMode", 1),
    V(TECH_CV, "m_nPointEditMode", 1), SEG(TECH_CV, 2),

    E(TECH_LSV, "m_anPeakSettings", 0, 1), V(TECH_LSV, "m_nPlotStyle", 1),
    V(TECH_LSV, "m_nPeakMode", 1), V(TECH_LSV, "m_nPointEditMode", 1),

    POL(TECH_SCV, "m_anPeakSettings", 0, 2, 1),

    V(TECH_TAFEL, "m_nPointEditMode", 1), V(TECH_TAFEL, "m_fScanRate", 0.01),

    SEG(TECH_CA, 2),

    SI(TECH_CC, 0.00025), SEG(TECH_CC, 2),

    V(TECH_DPV, "m_fAmplitude", 0.05), HZ(TECH_DPV, "m_fPulseWidth", 0.05, 0.06),
    V(TECH_DPV, "m_fPulsePeriod", 0.5),

    E(TECH_NPV, "m_anPeakSettings", 0, 2), HZ(TECH_NPV, "m_fPulseWidth", 0.05, 0.06),

    V(TECH_SWV, "m_fFrequency", 15),

    V(TECH_ACV, "m_fPulsePeriod", 1), V(TECH_ACV, "m_bBiasDCCurrent", 1),

    V(TECH_SHACV, "m_fPulsePeriod", 1), V(TECH_SHACV, "m_bBiasDCCurrent", 1),

    V(TECH_IT, "m_fEndCurrentRatio", 0), SI(TECH_IT, 0.1), V(TECH_IT, "m_fQuietTime", 0),

    SI(TECH_BE, 1), V(TECH_BE, "m_bAutoSens", 1), V(TECH_BE, "m_fRunTime", 40000),
    CELL(TECH_BE),

    E(TECH_HMV, "m_anPeakSettings", 0, 2), V(TECH_HMV, "m_fFrequency", 2),
    V(TECH_HMV, "m_fRdeRate", 3000), V(TECH_HMV, "m_fAmplitude", 100), CELL(TECH_HMV),

    V(TECH_IMP, "m_fLowFreq", 1), V(TECH_IMP, "m_fHighFreq", 100000),
    V(TECH_IMP, "m_fAmplitude", 0.005), V(TECH_IMP, "m_fQuietTime", 2),
    V(TECH_IMP, "m_fImpEditorValue", 10), V(TECH_IMP, "m_fMeasTime", 1),
    V(TECH_IMP, "m_afBandCycles", 1), V(TECH_IMP, "m_afCycles2", 1),
    V(TECH_IMP, "m_anPointsPerDecade", 12), V(TECH_IMP, "m_bBiasDCCurrent", 2),

    V(TECH_CP, "m_fLowE", -1), V(TECH_CP, "m_fHighE", 1), R(TECH_CP, "m_afStepTime", 0, 2, 10),
    R(TECH_CP, "m_afStepTime", 2, 2, 0), SI(TECH_CP, 0.1), V(TECH_CP, "m_bSecondChannel", 0),
    CELL(TECH_CP),

    V(TECH_PSA, "m_fQuietTime", 0), V(TECH_PSA, "m_bStripping", 1),
    V(TECH_PSA, "m_bDepositionEOn", 1), SI(TECH_PSA, 0.01), CELL(TECH_PSA),

    V(TECH_IMPT, "m_fAmplitude", 0.005), SI(TECH_IMPT, 2), V(TECH_IMPT, "m_fFrequency", 1000),
    V(TECH_IMPT, "m_fRunTime", 1500), E(TECH_IMPT, "m_afCycles2", 0, 5),
    V(TECH_IMPT, "m_bBiasDCCurrent", 2),

    V(TECH_DPA, "m_fRunTime", 1500), SEG(TECH_DPA, 400), V(TECH_DPA, "m_fQuietTime", 0),

    V(TECH_TPA, "m_fIncrE", 0), E(TECH_TPA, "m_afStepTime", 0, 0.1),
    V(TECH_TPA, "m_fRunTime", 1500), SEG(TECH_TPA, 400), V(TECH_TPA, "m_fAmplitude", 0.05),
    V(TECH_TPA, "m_fQuietTime", 0),

    V(TECH_DDPA, "m_fRunTime", 1500), SEG(TECH_DDPA, 400), V(TECH_DDPA, "m_fQuietTime", 0),

    V(TECH_CPCR, "m_fLowE", -1), V(TECH_CPCR, "m_fHighE", 1), SI(TECH_CPCR, 0.1),
    V(TECH_CPCR, "m_fScanRate", 1e-10), CELL(TECH_CPCR),

    V(TECH_DNPV, "m_fAmplitude", 0.05), V(TECH_DNPV, "m_fPulseWidth", 0.2),
    HZ(TECH_DNPV, "m_fPulseWidth2", 0.05, 0.06), V(TECH_DNPV, "m_fPulsePeriod", 0.5),

    V(TECH_SECM, "m_fXDist", 80), V(TECH_SECM, "m_fYDist", 80),
    V(TECH_SECM, "m_fEndCurrentRatio", 75), V(TECH_SECM, "g_bTechniqueOption", 0),
    V(TECH_SECM, "m_fCurrent", 1e-9), V(TECH_SECM, "m_fImpedanceSetpoint", 100000),
    HZ(TECH_SECM, "m_fIncrTime", 0.02, 0.025), V(TECH_SECM, "m_fFrequency", 100000),
    V(TECH_SECM, "m_fAmplitude", 0.005), V(TECH_SECM, "m_bAutoSens", 1),
    V(TECH_SECM, "m_bBiasDCCurrent", 0), V(TECH_SECM, "m_nSensitivityIndex", 8),
    V(TECH_SECM, "m_fSensitivity", 1e-9), CELL(TECH_SECM),

    V(TECH_PAC, "m_fEndCurrentRatio", 75), V(TECH_PAC, "g_bTechniqueOption", 1),
    V(TECH_PAC, "m_nSensitivityIndex", 8), V(TECH_PAC, "m_fSensitivity", 1e-9), CELL(TECH_PAC),

    V(TECH_PSC, "m_fIncrDist", 0.5), V(TECH_PSC, "m_fCurrent", 1e-9),
    V(TECH_PSC, "m_fFrequency", 100000), V(TECH_PSC, "m_fAmplitude", 0.005),
    V(TECH_PSC, "m_fImpedanceSetpoint", 100000), V(TECH_PSC, "m_bAutoSens", 1),
    V(TECH_PSC, "m_bBiasDCCurrent", 0), V(TECH_PSC, "m_nSensitivityIndex", 8),
    V(TECH_PSC, "m_fSensitivity", 1e-9), CELL(TECH_PSC),

    V(TECH_OCPT, "m_fLowE", -1), V(TECH_OCPT, "m_fHighE", 1), SI(TECH_OCPT, 0.1),
    V(TECH_OCPT, "m_fQuietTime", 0),

    E(TECH_SSF, "m_anPeakSettings", 0, 1), V(TECH_SSF, "m_afStepTime", 0),
    V(TECH_SSF, "m_fSampleIntervalParam", 0.001), V(TECH_SSF, "m_fRunTime", 0.002),

    V(TECH_IMPE, "m_fAmplitude", 0.005), V(TECH_IMPE, "m_fIncrE", 0.05),
    V(TECH_IMPE, "m_fFrequency", 1000), E(TECH_IMPE, "m_afCycles2", 0, 5),
    V(TECH_IMPE, "m_bBiasDCCurrent", 2),

    E(TECH_STEP, "m_afStepTime", 0, 0.2), R(TECH_STEP, "m_afStepTime", 1, 5, 0),
    SI(TECH_STEP, 0.002), V(TECH_STEP, "g_bSmoothAfterRun", 0),

    SI(TECH_QCM, 0.1), V(TECH_QCM, "m_bQcmRecording", 1),

    V(TECH_SSTEP, "m_afSweepRate", 0.1), V(TECH_SSTEP, "m_afStepTime", 0.2),
    V(TECH_SSTEP, "m_fSegments", 100),

    V(TECH_ISTEP, "m_fLowE", -1), V(TECH_ISTEP, "m_fHighE", 1),
    E(TECH_ISTEP, "m_afStepTime", 0, 10), R(TECH_ISTEP, "m_afStepTime", 1, 5, 0),
    SI(TECH_ISTEP, 0.002), V(TECH_ISTEP, "g_bSmoothAfterRun", 0), CELL(TECH_ISTEP),

    V(TECH_IPAD, "m_afStepTime", 0.2), SEG(TECH_IPAD, 400), V(TECH_IPAD, "g_bSmoothAfterRun", 0),

    V(TECH_SPC, "m_fEndCurrentRatio", 75), V(TECH_SPC, "g_bTechniqueOption", 0),
    V(TECH_SPC, "m_nSensitivityIndex", 8), V(TECH_SPC, "m_fSensitivity", 1e-9), CELL(TECH_SPC),

    V(TECH_SONIC, "m_fCurrent", 0.02), E(TECH_SONIC, "m_afStepTime", 0, 1.5),
    E(TECH_SONIC, "m_afStepTime", 1, 0.5), E(TECH_SONIC, "m_afStepTime", 2, 0.5),
    V(TECH_SONIC, "m_fAmplitude", 30), V(TECH_SONIC, "m_fSampleIntervalParam", 0.1),
    V(TECH_SONIC, "m_fSegments", 1000),

    SI(TECH_ECN, 0.1), V(TECH_ECN, "m_nSens2Index", 2),

    V(TECH_SMPL, "m_bSmplSimulation", 1), V(TECH_SMPL, "m_bInternalDummyCell", 1),
    V(TECH_SMPL, "m_nSmplGain0", 0), V(TECH_SMPL, "m_nSmplGain1", 0),
    R(TECH_SMPL, "m_anElectrodeGain", 0, 2, 0), V(TECH_SMPL, "m_nPlotChannel", 0),
    V(TECH_SMPL, "m_fSampleInterval", 1e-6), V(TECH_SMPL, "m_fFrequency", 976562),
    V(TECH_SMPL, "m_fPhase", 0), V(TECH_SMPL, "m_nFirstStepPoints", 4096),

    V(TECH_SISECM, "m_fSegments", 2), E(TECH_SISECM, "m_afCycles2", 1, 2),
    V(TECH_SISECM, "m_fRunTime", 2), V(TECH_SISECM, "m_fSampleWidth", 0.001),
    V(TECH_SISECM, "m_fPulseWidth", 1), V(TECH_SISECM, "m_fPulseWidth2", 1),
    R(TECH_SISECM, "m_afStepTime", 0, 2, 0.002), V(TECH_SISECM, "m_fDelayTime", 0),
    V(TECH_SISECM, "m_fTotalPoints", 0), V(TECH_SISECM, "m_nScanDirection", 0),
    V(TECH_SISECM, "m_nPlotChannel", 0), V(TECH_SISECM, "m_nPositioner", 0), CELL(TECH_SISECM),

    V(TECH_LVDT, "m_fAmplitude", 3), V(TECH_LVDT, "m_fPulsePeriod", 0.1),
    V(TECH_LVDT, "m_fFrequency", 5000), V(TECH_LVDT, "m_fRunTime", 400),

    V(TECH_FTACV, "m_fAmplitude", 0.06), V(TECH_FTACV, "m_fFrequency", 30),
    V(TECH_FTACV, "m_fRunTime", 64), V(TECH_FTACV, "m_fTotalPoints", 32768),
    V(TECH_FTACV, "m_fSegments", 1),

    V(TECH_ZCCC, "m_fCurrent", 1e-9), V(TECH_ZCCC, "m_fSampleInterval", 0.1),
    V(TECH_ZCCC, "m_fRunTime", 30), V(TECH_ZCCC, "m_nSensitivityIndex", 8),
    V(TECH_ZCCC, "m_fSensitivity", 1e-9), V(TECH_ZCCC, "m_nScanDirection", 1),

    V(TECH_ICHRG, "m_fLowE", 0), V(TECH_ICHRG, "m_fHighE", 1), V(TECH_ICHRG, "m_fInitPN", 1),
    R(TECH_ICHRG, "m_afStepTime", 0, 2, 10), R(TECH_ICHRG, "m_afStepTime", 2, 2, 0),
    SI(TECH_ICHRG, 0.2),
};
// clang-format on

constexpr int kRows = static_cast<int>(sizeof(kOverrides) / sizeof(kOverrides[0]));

} // namespace

// The range points into the constant table, so it stays valid for the whole run and the caller
// frees nothing. The field names in it are plain strings: a misspelt one compiles here and can be
// noticed only where the row is applied.
STechniqueOverrides TechniqueOverrides(int32_t nTechnique)
{
    // Stops at the first row of the technique, or at the end of the table when there is none, as
    // for TECH_SWG. The end test has to come first, since the position past the last row must not
    // be read.
    const STechniqueOverride* first = kOverrides;
    while (first != kOverrides + kRows && first->nTechnique != nTechnique) ++first;
    // Runs on to the first row of another technique. TECH_CA has one SEG entry and so gives two
    // rows. A row placed apart from its group would be left out without any error, because the
    // search stops at the first change of id.
    const STechniqueOverride* last = first;
    while (last != kOverrides + kRows && last->nTechnique == nTechnique) ++last;
    // For an unknown id both pointers equal the table's end, so a range-based for loop over the
    // result runs zero times and the caller needs no special case.
    return {first, last};
}

// The order is that of the groups in the table, which is not the numerical order of the ids. The
// length is derived from the array, so a new row needs no count changed.
STechniqueOverrides AllTechniqueOverrides() { return {kOverrides, kOverrides + kRows}; }
