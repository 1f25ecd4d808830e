// The present-data reset: common defaults, the 50/60 Hz rules, each technique's own
// defaults and the partial copy to the data set.
#include "document/CRoDoc.h"
#include "document/DocGlobals.h"
#include "document/TechniqueDefaults.h"
#include "document/TechniqueId.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Checks what CRoDoc::ResetDataState leaves in a document, using one document shared by the whole
// suite. ResetFor sets the inputs, which are line frequency, technique and polarographic flag, and
// runs the reset; Value then reads a result by field name, so the expectations can stand in a
// table. Because the document outlives each test, a test either fills the fields it checks with
// other values first or relies on the reset to overwrite them. The fixture restores three globals
// between tests but nothing in the document.
class Reset : public ::testing::Test {
protected:
    // The document is created last and destroyed first, so the temporary folder and the prompt
    // recorder exist for its whole lifetime, including its constructor and destructor. Keep that
    // order if another shared object is added.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<vnk::test::TempFolder>();
        boxes = std::make_unique<vnk::test::PromptRecorder>();
        doc = std::make_unique<CRoDoc>();
    }
    static void TearDownTestSuite()
    {
        doc.reset();
        boxes.reset();
        folder.reset();
    }
    // Only these globals are put back after a test. A test that changes another global or a
    // lasting document member, such as the model, has to deal with it itself.
    void SetUp() override
    {
        savedLine = g_nLineFrequency;
        savedSmooth = g_bSmoothAfterRun;
        savedOption = g_bTechniqueOption;
    }
    void TearDown() override
    {
        g_nLineFrequency = savedLine;
        g_bSmoothAfterRun = savedSmooth;
        g_bTechniqueOption = savedOption;
    }

    // Resets for a technique at a line frequency.
    CRoDoc& ResetFor(int32_t technique, int32_t lineFrequency = 60, int32_t polarographic = 0)
    {
        // The line frequency, technique and flag must be in place before ResetDataState runs,
        // since the reset derives its values from them. The model is left alone, and the reset
        // reads that too, as the piezo stage test shows.
        g_nLineFrequency = lineFrequency;
        doc->m_nTechnique = technique;
        doc->m_bPolarographic = polarographic;
        doc->ResetDataState();
        return *doc;
    }

    // A setup value of the record by name and element, or one of the reset's own values.
    static double Value(const char* name, int k = 0)
    {
        // FindParamField knows the setup record, and fills in the block that holds the field.
        // Names it does not know are tried against a short list of document members and globals
        // that the reset also sets. A new override on such a value needs a line here before the
        // tables can name it.
        EParamBlock block{};
        const SParamField* f = FindParamField(name, &block);
        if (!f) {
            if (!std::strcmp(name, "m_nPeakMode")) return doc->m_nPeakMode;
            if (!std::strcmp(name, "m_nPointEditMode")) return doc->m_nPointEditMode;
            if (!std::strcmp(name, "m_nPlotStyle")) return doc->m_nPlotStyle;
            if (!std::strcmp(name, "m_bSmplSimulation")) return doc->m_bSmplSimulation;
            if (!std::strcmp(name, "m_bInternalDummyCell")) return doc->m_bInternalDummyCell;
            if (!std::strcmp(name, "m_nCellSetting2")) return doc->m_nCellSetting2;
            if (!std::strcmp(name, "g_bTechniqueOption")) return g_bTechniqueOption;
            if (!std::strcmp(name, "g_bSmoothAfterRun")) return g_bSmoothAfterRun;
            // An unknown name is reported as a non-fatal failure and yields 0, so a loop over many
            // names goes on and reports the rest as well. The fatal form, FAIL, could not be used
            // in a function that returns a value.
            ADD_FAILURE() << "no field " << name;
            return 0;
        }
        // The lookup also accepts the data set's name for a field. If the name asked for is not
        // the descriptor's pszName, it was the data name, and both the block and the offset have
        // to switch to the data side together. This is how m_fDataTotalPoints can be read apart
        // from m_fTotalPoints.
        const bool data = std::strcmp(f->pszName, name) != 0;
        const char* p =
            static_cast<const char*>(data ? doc->DataBlock(block) : doc->SetupBlock(block)) +
            (data ? f->nDataOffset : f->nOffset) + 4 * k;
        // Elements are four bytes wide whichever type they have, which is what the 4 * k step
        // relies on; the caller must keep k inside the array. A type other than Int32 is read as a
        // float. Copying the bytes avoids reading them through a pointer of the wrong type, and a
        // double holds both kinds exactly.
        if (f->type == EParamType::Int32) {
            int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }

    // GoogleTest builds a new fixture object for each test, so what must last for the suite is
    // static. The inline keyword lets the members be defined here in the class. The saved globals
    // below are ordinary members, because they belong to one test.
    static inline std::unique_ptr<vnk::test::TempFolder> folder;
    static inline std::unique_ptr<vnk::test::PromptRecorder> boxes;
    static inline std::unique_ptr<CRoDoc> doc;
    int32_t savedLine = 60, savedSmooth = 0, savedOption = 1;
};

// One row gives one field element of one technique, so a technique with several special values
// takes several rows. Values are doubles, which lets integer flags and float settings share a
// table.
struct Expect {
    int32_t technique;
    const char* field;
    int element;
    // At 60 Hz the common sample width is 0.0167, a rounded line period, while m_fIncrTime is 1/60
    // itself. The two differ by more than the comparison tolerates, so they cannot be swapped in
    // the table.
    double at60;
    // Most rows repeat the 60 Hz value; those that differ follow the line period. The DPV pulse
    // width is three periods at either frequency: 3/60 = 0.05 and 3/50 = 0.06.
    double at50;
};

// Values that differ from the common defaults, and the common defaults that depend on the
// line frequency, as each technique's reset leaves them.
// clang-format off
const Expect kExpected[] = {
    {TECH_CV, "m_anPeakSettings", 0, 1, 1},      {TECH_CV, "m_nPeakMode", 0, 1, 1},
    {TECH_CV, "m_nPointEditMode", 0, 1, 1},      {TECH_CV, "m_fSegments", 0, 2, 2},
    {TECH_CV, "m_fSweepSegments", 0, 2, 2},      {TECH_CV, "m_fSampleWidth", 0, 0.0167, 0.02},
    {TECH_CV, "m_fIncrTime", 0, 1.0 / 60, 0.02}, {TECH_LSV, "m_anPeakSettings", 0, 1, 1},
    {TECH_LSV, "m_nPlotStyle", 0, 1, 1},         {TECH_LSV, "m_nPeakMode", 0, 1, 1},
    {TECH_LSV, "m_nPointEditMode", 0, 1, 1},     {TECH_LSV, "m_fSegments", 0, 1, 1},
    {TECH_SCV, "m_anPeakSettings", 0, 1, 1},     {TECH_SCV, "m_nPeakMode", 0, 0, 0},
    {TECH_TAFEL, "m_nPointEditMode", 0, 1, 1},   {TECH_TAFEL, "m_fScanRate", 0, 0.01, 0.01},
    {TECH_TAFEL, "m_nPeakMode", 0, 0, 0},        {TECH_CA, "m_fSegments", 0, 2, 2},
    {TECH_CA, "m_fSweepSegments", 0, 2, 2},      {TECH_CA, "m_nPointEditMode", 0, 0, 0},
    {TECH_CC, "m_fSampleInterval", 0, 0.00025, 0.00025},
    {TECH_CC, "m_fSampleIntervalParam", 0, 0.00025, 0.00025},
    {TECH_CC, "m_fSegments", 0, 2, 2},           {TECH_CC, "m_fSweepSegments", 0, 2, 2},
    {TECH_DPV, "m_fAmplitude", 0, 0.05, 0.05},   {TECH_DPV, "m_fPulseWidth", 0, 0.05, 0.06},
    {TECH_DPV, "m_fPulsePeriod", 0, 0.5, 0.5},   {TECH_DPV, "m_fSampleWidth", 0, 0.0167, 0.02},
    {TECH_NPV, "m_anPeakSettings", 0, 2, 2},     {TECH_NPV, "m_fPulseWidth", 0, 0.05, 0.06},
    {TECH_NPV, "m_fPulsePeriod", 0, 0.2, 0.2},   {TECH_SWV, "m_fFrequency", 0, 15, 15},
    {TECH_ACV, "m_fPulsePeriod", 0, 1, 1},       {TECH_ACV, "m_bBiasDCCurrent", 0, 1, 1},
    {TECH_SHACV, "m_fPulsePeriod", 0, 1, 1},     {TECH_SHACV, "m_bBiasDCCurrent", 0, 1, 1},
    {TECH_IT, "m_fSampleInterval", 0, 0.1, 0.1}, {TECH_IT, "m_fSampleIntervalParam", 0, 0.1, 0.1},
    {TECH_IT, "m_fQuietTime", 0, 0, 0},          {TECH_BE, "m_fSampleInterval", 0, 1, 1},
    {TECH_BE, "m_fSampleIntervalParam", 0, 1, 1}, {TECH_BE, "m_bAutoSens", 0, 1, 1},
    {TECH_BE, "m_fRunTime", 0, 40000, 40000},    {TECH_BE, "m_nCellSetting2", 0, 1, 1},
    {TECH_HMV, "m_anPeakSettings", 0, 2, 2},     {TECH_HMV, "m_fFrequency", 0, 2, 2},
    {TECH_HMV, "m_fRdeRate", 0, 3000, 3000},     {TECH_HMV, "m_fAmplitude", 0, 100, 100},
    {TECH_HMV, "m_nCellSetting2", 0, 1, 1},      {TECH_IMP, "m_fLowFreq", 0, 1, 1},
    {TECH_IMP, "m_fHighFreq", 0, 100000, 100000}, {TECH_IMP, "m_fAmplitude", 0, 0.005, 0.005},
    {TECH_IMP, "m_fImpEditorValue", 0, 10, 10},  {TECH_IMP, "m_fMeasTime", 0, 1, 1},
    {TECH_IMP, "m_afBandCycles", 0, 1, 1},       {TECH_IMP, "m_afBandCycles", 4, 1, 1},
    {TECH_IMP, "m_afCycles2", 0, 1, 1},          {TECH_IMP, "m_afCycles2", 5, 1, 1},
    {TECH_IMP, "m_anPointsPerDecade", 0, 12, 12}, {TECH_IMP, "m_anPointsPerDecade", 10, 12, 12},
    {TECH_IMP, "m_bBiasDCCurrent", 0, 2, 2},     {TECH_IMP, "m_nCellSetting2", 0, 0, 0},
    {TECH_CP, "m_fLowE", 0, -1, -1},             {TECH_CP, "m_fHighE", 0, 1, 1},
    {TECH_CP, "m_afStepTime", 0, 10, 10},        {TECH_CP, "m_afStepTime", 1, 10, 10},
    {TECH_CP, "m_afStepTime", 2, 0, 0},          {TECH_CP, "m_afStepTime", 3, 0, 0},
    {TECH_CP, "m_afStepTime", 4, 0.1, 0.1},      {TECH_CP, "m_fSampleInterval", 0, 0.1, 0.1},
    {TECH_CP, "m_fSampleIntervalParam", 0, 0.1, 0.1},
    {TECH_CP, "m_bSecondChannel", 0, 0, 0},      {TECH_CP, "m_nCellSetting2", 0, 1, 1},
    {TECH_PSA, "m_fQuietTime", 0, 0, 0},         {TECH_PSA, "m_bStripping", 0, 1, 1},
    {TECH_PSA, "m_bDepositionEOn", 0, 1, 1},     {TECH_PSA, "m_fSampleInterval", 0, 0.01, 0.01},
    {TECH_PSA, "m_fSampleIntervalParam", 0, 0.01, 0.01},
    {TECH_PSA, "m_nCellSetting2", 0, 1, 1},      {TECH_IMPT, "m_fAmplitude", 0, 0.005, 0.005},
    {TECH_IMPT, "m_fSampleInterval", 0, 2, 2},   {TECH_IMPT, "m_fSampleIntervalParam", 0, 2, 2},
    {TECH_IMPT, "m_fFrequency", 0, 1000, 1000},  {TECH_IMPT, "m_fRunTime", 0, 1500, 1500},
    {TECH_IMPT, "m_afCycles2", 0, 5, 5},         {TECH_IMPT, "m_bBiasDCCurrent", 0, 2, 2},
    {TECH_DPA, "m_fRunTime", 0, 1500, 1500},     {TECH_DPA, "m_fSegments", 0, 400, 400},
    {TECH_DPA, "m_fSweepSegments", 0, 400, 400}, {TECH_DPA, "m_fQuietTime", 0, 0, 0},
    {TECH_DDPA, "m_fRunTime", 0, 1500, 1500},    {TECH_DDPA, "m_fSegments", 0, 400, 400},
    {TECH_DDPA, "m_fSweepSegments", 0, 400, 400}, {TECH_DDPA, "m_fQuietTime", 0, 0, 0},
    {TECH_TPA, "m_fIncrE", 0, 0, 0},             {TECH_TPA, "m_afStepTime", 0, 0.1, 0.1},
    {TECH_TPA, "m_afStepTime", 1, 0.1, 0.1},     {TECH_TPA, "m_fRunTime", 0, 1500, 1500},
    {TECH_TPA, "m_fSegments", 0, 400, 400},      {TECH_TPA, "m_fSweepSegments", 0, 400, 400},
    {TECH_TPA, "m_fAmplitude", 0, 0.05, 0.05},   {TECH_TPA, "m_fQuietTime", 0, 0, 0},
    {TECH_CPCR, "m_fLowE", 0, -1, -1},           {TECH_CPCR, "m_fHighE", 0, 1, 1},
    {TECH_CPCR, "m_fSampleInterval", 0, 0.1, 0.1}, {TECH_CPCR, "m_fSampleIntervalParam", 0, 0.1, 0.1},
    {TECH_CPCR, "m_fScanRate", 0, 1e-10, 1e-10}, {TECH_CPCR, "m_nCellSetting2", 0, 1, 1},
    {TECH_DNPV, "m_fAmplitude", 0, 0.05, 0.05},  {TECH_DNPV, "m_fPulseWidth", 0, 0.2, 0.2},
    {TECH_DNPV, "m_fPulseWidth2", 0, 0.05, 0.06}, {TECH_DNPV, "m_fPulsePeriod", 0, 0.5, 0.5},
    {TECH_SECM, "m_fXDist", 0, 80, 80},          {TECH_SECM, "m_fYDist", 0, 80, 80},
    {TECH_SECM, "m_fEndCurrentRatio", 0, 75, 75}, {TECH_SECM, "g_bTechniqueOption", 0, 0, 0},
    {TECH_SECM, "m_fCurrent", 0, 1e-9, 1e-9},    {TECH_SECM, "m_fIncrTime", 0, 0.02, 0.025},
    {TECH_SECM, "m_fFrequency", 0, 100000, 100000}, {TECH_SECM, "m_fAmplitude", 0, 0.005, 0.005},
    {TECH_SECM, "m_bAutoSens", 0, 1, 1},         {TECH_SECM, "m_nSensitivityIndex", 0, 8, 8},
    {TECH_SECM, "m_fSensitivity", 0, 1e-9, 1e-9}, {TECH_SECM, "m_nCellSetting2", 0, 1, 1},
    {TECH_PAC, "m_fEndCurrentRatio", 0, 75, 75}, {TECH_PAC, "g_bTechniqueOption", 0, 1, 1},
    {TECH_PAC, "m_nSensitivityIndex", 0, 8, 8},  {TECH_PAC, "m_fSensitivity", 0, 1e-9, 1e-9},
    {TECH_PAC, "m_nCellSetting2", 0, 1, 1},      {TECH_PAC, "m_fIncrTime", 0, 1.0 / 60, 0.02},
    {TECH_PSC, "m_fIncrDist", 0, 0.5, 0.5},      {TECH_PSC, "m_fCurrent", 0, 1e-9, 1e-9},
    {TECH_PSC, "m_fFrequency", 0, 100000, 100000}, {TECH_PSC, "m_fAmplitude", 0, 0.005, 0.005},
    {TECH_PSC, "m_bAutoSens", 0, 1, 1},          {TECH_PSC, "m_nSensitivityIndex", 0, 8, 8},
    {TECH_PSC, "m_fSensitivity", 0, 1e-9, 1e-9}, {TECH_PSC, "m_nCellSetting2", 0, 1, 1},
    {TECH_OCPT, "m_fLowE", 0, -1, -1},           {TECH_OCPT, "m_fHighE", 0, 1, 1},
    {TECH_OCPT, "m_fSampleInterval", 0, 0.1, 0.1}, {TECH_OCPT, "m_fSampleIntervalParam", 0, 0.1, 0.1},
    {TECH_OCPT, "m_fQuietTime", 0, 0, 0},        {TECH_SSF, "m_anPeakSettings", 0, 1, 1},
    {TECH_SSF, "m_afStepTime", 1, 0, 0},         {TECH_SSF, "m_afStepTime", 5, 0, 0},
    {TECH_SSF, "m_fSampleInterval", 0, 0.001, 0.001}, {TECH_SSF, "m_fRunTime", 0, 0.002, 0.002},
    {TECH_IMPE, "m_fAmplitude", 0, 0.005, 0.005}, {TECH_IMPE, "m_fIncrE", 0, 0.05, 0.05},
    {TECH_IMPE, "m_fFrequency", 0, 1000, 1000},  {TECH_IMPE, "m_afCycles2", 0, 5, 5},
    {TECH_IMPE, "m_bBiasDCCurrent", 0, 2, 2},
    {TECH_STEP, "m_afStepTime", 0, 0.2, 0.2},    {TECH_STEP, "m_afStepTime", 1, 0, 0},
    {TECH_STEP, "m_afStepTime", 5, 0, 0},        {TECH_STEP, "m_fSampleInterval", 0, 0.002, 0.002},
    {TECH_STEP, "m_fSampleIntervalParam", 0, 0.002, 0.002},
    {TECH_STEP, "g_bSmoothAfterRun", 0, 0, 0},   {TECH_QCM, "m_fSampleInterval", 0, 0.1, 0.1},
    {TECH_QCM, "m_fSampleIntervalParam", 0, 0.1, 0.1}, {TECH_QCM, "m_bQcmRecording", 0, 1, 1},
    {TECH_SSTEP, "m_afSweepRate", 5, 0.1, 0.1},  {TECH_SSTEP, "m_afStepTime", 0, 0.2, 0.2},
    {TECH_SSTEP, "m_afStepTime", 3, 0.2, 0.2},   {TECH_SSTEP, "m_fSegments", 0, 100, 100},
    {TECH_SSTEP, "m_fSweepSegments", 0, 1, 1},   {TECH_ISTEP, "m_fLowE", 0, -1, -1},
    {TECH_ISTEP, "m_fHighE", 0, 1, 1},           {TECH_ISTEP, "m_afStepTime", 0, 10, 10},
    {TECH_ISTEP, "m_afStepTime", 1, 0, 0},       {TECH_ISTEP, "m_afStepTime", 5, 0, 0},
    {TECH_ISTEP, "m_fSampleInterval", 0, 0.002, 0.002}, {TECH_ISTEP, "g_bSmoothAfterRun", 0, 0, 0},
    {TECH_ISTEP, "m_nCellSetting2", 0, 1, 1},    {TECH_IPAD, "m_afStepTime", 0, 0.2, 0.2},
    {TECH_IPAD, "m_afStepTime", 3, 0.2, 0.2},    {TECH_IPAD, "m_fSegments", 0, 400, 400},
    {TECH_IPAD, "m_fSweepSegments", 0, 400, 400}, {TECH_IPAD, "g_bSmoothAfterRun", 0, 0, 0},
    {TECH_SPC, "m_fEndCurrentRatio", 0, 75, 75}, {TECH_SPC, "g_bTechniqueOption", 0, 0, 0},
    {TECH_SPC, "m_nSensitivityIndex", 0, 8, 8},  {TECH_SPC, "m_fSensitivity", 0, 1e-9, 1e-9},
    {TECH_SPC, "m_nCellSetting2", 0, 1, 1},      {TECH_SWG, "m_fScanRate", 0, 0.1, 0.1},
    {TECH_SONIC, "m_fCurrent", 0, 0.02, 0.02},   {TECH_SONIC, "m_afStepTime", 0, 1.5, 1.5},
    {TECH_SONIC, "m_afStepTime", 1, 0.5, 0.5},   {TECH_SONIC, "m_afStepTime", 2, 0.5, 0.5},
    {TECH_SONIC, "m_afStepTime", 3, 0, 0},       {TECH_SONIC, "m_fAmplitude", 0, 30, 30},
    {TECH_SONIC, "m_fSampleIntervalParam", 0, 0.1, 0.1}, {TECH_SONIC, "m_fSampleInterval", 0, 0.001, 0.001},
    {TECH_SONIC, "m_fSegments", 0, 1000, 1000},  {TECH_ECN, "m_fSampleInterval", 0, 0.1, 0.1},
    {TECH_ECN, "m_fSampleIntervalParam", 0, 0.1, 0.1}, {TECH_ECN, "m_nSens2Index", 0, 2, 2},
    {TECH_ECN, "m_nSensitivityIndex", 0, 5, 5},  {TECH_SMPL, "m_bSmplSimulation", 0, 1, 1},
    {TECH_SMPL, "m_bInternalDummyCell", 0, 1, 1}, {TECH_SMPL, "m_fSampleInterval", 0, 1e-6, 1e-6},
    {TECH_SMPL, "m_fSampleIntervalParam", 0, 0.001, 0.001},
    {TECH_SMPL, "m_fFrequency", 0, 976562, 976562}, {TECH_SMPL, "m_nFirstStepPoints", 0, 4096, 4096},
    {TECH_SISECM, "m_fSegments", 0, 2, 2},       {TECH_SISECM, "m_fSweepSegments", 0, 1, 1},
    {TECH_SISECM, "m_afCycles2", 1, 2, 2},       {TECH_SISECM, "m_fRunTime", 0, 2, 2},
    {TECH_SISECM, "m_fSampleWidth", 0, 0.001, 0.001}, {TECH_SISECM, "m_fPulseWidth", 0, 1, 1},
    {TECH_SISECM, "m_fPulseWidth2", 0, 1, 1},    {TECH_SISECM, "m_afStepTime", 0, 0.002, 0.002},
    {TECH_SISECM, "m_afStepTime", 1, 0.002, 0.002}, {TECH_SISECM, "m_afStepTime", 2, 0.1, 0.1},
    {TECH_SISECM, "m_fDelayTime", 0, 0, 0},      {TECH_SISECM, "m_fTotalPoints", 0, 0, 0},
    {TECH_SISECM, "m_nCellSetting2", 0, 1, 1},   {TECH_LVDT, "m_fAmplitude", 0, 3, 3},
    {TECH_LVDT, "m_fPulsePeriod", 0, 0.1, 0.1},  {TECH_LVDT, "m_fFrequency", 0, 5000, 5000},
    {TECH_FTACV, "m_fAmplitude", 0, 0.06, 0.06}, {TECH_FTACV, "m_fFrequency", 0, 30, 30},
    {TECH_FTACV, "m_fRunTime", 0, 64, 64},       {TECH_FTACV, "m_fTotalPoints", 0, 32768, 32768},
    {TECH_FTACV, "m_fDataTotalPoints", 0, 1, 1}, {TECH_ZCCC, "m_fCurrent", 0, 1e-9, 1e-9},
    {TECH_ZCCC, "m_fSampleInterval", 0, 0.1, 0.1}, {TECH_ZCCC, "m_fSampleIntervalParam", 0, 0.001, 0.001},
    {TECH_ZCCC, "m_fRunTime", 0, 30, 30},        {TECH_ZCCC, "m_nSensitivityIndex", 0, 8, 8},
    {TECH_ZCCC, "m_fSensitivity", 0, 1e-9, 1e-9}, {TECH_ZCCC, "m_nScanDirection", 0, 1, 1},
    {TECH_ICHRG, "m_fHighE", 0, 1, 1},           {TECH_ICHRG, "m_fInitPN", 0, 1, 1},
    {TECH_ICHRG, "m_afStepTime", 0, 10, 10},     {TECH_ICHRG, "m_afStepTime", 1, 10, 10},
    {TECH_ICHRG, "m_afStepTime", 2, 0, 0},       {TECH_ICHRG, "m_afStepTime", 4, 0.1, 0.1},
    {TECH_ICHRG, "m_fSampleInterval", 0, 0.2, 0.2}, {TECH_ICHRG, "m_fSampleIntervalParam", 0, 0.2, 0.2},
};
// clang-format on

TEST_F(Reset, EachTechniqueGetsItsOwnDefaultsAtBothLineFrequencies)
{
    // Each row runs its own reset, even when its neighbours share the technique, so rows can be
    // added or moved freely. The whole table runs at 60 Hz first and then again at 50 Hz on the
    // same document.
    for (int32_t line : {60, 50}) {
        for (const Expect& e : kExpected) {
            SCOPED_TRACE(testing::Message() << e.technique << " " << e.field << "[" << e.element
                                            << "] at " << line << " Hz");
            // Smoothing is switched on before the reset, so the rows that expect 0, for STEP,
            // ISTEP and IPAD, show that the reset turned it off.
            g_bSmoothAfterRun = 1;
            // The option starts as the opposite of the expected value: SECM expects 0 and starts
            // at 1, PAC expects 1 and starts at 0. For rows about other fields the number means
            // nothing, for example 1 - 40000 for the BE run time, and Value does not read it
            // there.
            g_bTechniqueOption = 1 - static_cast<int32_t>(line == 60 ? e.at60 : e.at50);
            ResetFor(e.technique, line);
            const double want = line == 60 ? e.at60 : e.at50;
            // Both sides are narrowed to float because the fields hold floats. The double 1.0 / 60
            // would otherwise never match its stored form. The macro allows a difference of four
            // units in the last place.
            EXPECT_FLOAT_EQ(static_cast<float>(Value(e.field, e.element)),
                            static_cast<float>(want));
        }
    }
}

TEST_F(Reset, EveryOverrideRowNamesAField)
{
    for (const STechniqueOverride& o : AllTechniqueOverrides()) {
        SCOPED_TRACE(o.pszField);
        // Only the lookup matters here, so the returned value is ignored. A misspelled field name
        // in the override table would otherwise be noticed only if some expectation row happened
        // to cover it.
        Value(o.pszField, o.nFirst); // fails for an unknown name
        EXPECT_GE(o.nTechnique, 0);
        EXPECT_LT(o.nTechnique, kTechniqueCount);
    }
    // Rows of one technique stand together, so each lookup finds them all.
    int rows = 0;
    // The loop goes one id past each end, so lookups outside the range are made as well. Rows that
    // a lookup returns for another technique are not counted.
    for (int32_t t = -1; t <= kTechniqueCount; ++t)
        for (const STechniqueOverride& o : TechniqueOverrides(t)) rows += o.nTechnique == t;
    const STechniqueOverrides all = AllTechniqueOverrides();
    // The sum reaches the table size only when each lookup yields every row of its technique. If
    // one technique's rows stood in two groups and the lookup stopped after the first, the count
    // would come out short.
    EXPECT_EQ(rows, all.end() - all.begin());
}

TEST_F(Reset, StaircasePeakSettingFollowsThePolarographicFlag)
{
    // The flag turns the SCV setting from 1 into 2. DPV also has a polarographic form but keeps
    // the common 0 with the flag set, so the rule belongs to SCV and not to the flag in general.
    EXPECT_EQ(ResetFor(TECH_SCV, 60, 1).m_anPeakSettings[0], 2);
    EXPECT_EQ(ResetFor(TECH_SCV, 60, 0).m_anPeakSettings[0], 1);
    EXPECT_EQ(ResetFor(TECH_DPV, 60, 1).m_anPeakSettings[0], 0);
}

TEST_F(Reset, UnknownIdsKeepTheCommonDefaults)
{
    // 44 is one past the last registry id. 65537 is 0x10001, whose low 16 bits are 1: an id cut to
    // 16 bits would be taken for LSV and give a peak setting of 1 instead of the 0 expected below.
    for (int32_t t : {-1, 44, 65537}) {
        SCOPED_TRACE(t);
        CRoDoc& d = ResetFor(t, 50);
        EXPECT_EQ(d.m_fScanRate, 0.1f);
        EXPECT_EQ(d.m_fSegments, 1.0f);
        EXPECT_EQ(d.m_anPeakSettings[0], 0);
        EXPECT_EQ(d.m_fPulseWidth, 0.25f);
        // The line frequency still applies without a known technique: 1/50 = 0.02.
        EXPECT_EQ(d.m_fIncrTime, 0.02f);
        EXPECT_EQ(d.m_nCellSetting2, 0);
    }
}

TEST_F(Reset, CommonDefaultsReplaceWhatTheSetHeld)
{
    CRoDoc& d = *doc;
    // Each field is first given a value that differs from its default, because the shared document
    // may already hold the defaults from an earlier reset. Without this the checks below could
    // pass even if the reset did nothing.
    d.m_bStripping = d.m_bHasY2 = d.m_bAutoSens = d.m_bImpFT = 1;
    // The first electrode is the one that defaults to on, so it is switched off here while another
    // is switched on; the reset has to reverse both.
    d.m_abElectrodeOn[0] = 0;
    d.m_abElectrodeOn[7] = 1;
    d.m_abElectrodeScan[5] = 1;
    d.m_anFilter[4] = 3;
    d.m_nPoints = 1000;
    d.m_nAuxPoints = 20;
    d.m_bOcpAsInitE = d.m_bOcpAsLowE = d.m_bOcpAsFinalE = 1;
    d.m_nCellSetting1 = 0;
    d.m_fRunValue = 3;
    // Elements well inside the arrays are used on purpose, since a reset that cleared only the
    // first element would pass a check on index 0.
    d.m_anImpEditorValues[7] = 4;
    d.m_afStepE[19] = 1.5f;
    d.m_anDataSegmentEnd[11] = 9;
    // CA has defaults of its own, two segments instead of the common one, so the checks below
    // leave m_fSegments out.
    ResetFor(TECH_CA, 60);
    EXPECT_EQ(d.m_bStripping + d.m_bHasY2 + d.m_bAutoSens + d.m_bImpFT, 0);
    EXPECT_EQ(d.m_abElectrodeOn[0], 1);
    EXPECT_EQ(d.m_abElectrodeOn[7], 0);
    EXPECT_EQ(d.m_abElectrodeScan[5], 0);
    EXPECT_EQ(d.m_nPoints + d.m_nAuxPoints, 0);
    EXPECT_EQ(d.m_bOcpAsInitE + d.m_bOcpAsLowE, 0);
    // The flag stays set in the shared document after this test, as no later reset clears it.
    EXPECT_EQ(d.m_bOcpAsFinalE, 1); // not part of the reset
    EXPECT_EQ(d.m_nCellSetting1, 1);
    EXPECT_EQ(d.m_fRunValue, 0.0f);
    EXPECT_EQ(d.m_anImpEditorValues[7], 0);
    EXPECT_EQ(d.m_afStepE[19], 0.0f);
    EXPECT_EQ(d.m_anDataSegmentEnd[11], 0);
    EXPECT_EQ(d.m_nSensitivityIndex, 5);
    EXPECT_EQ(d.m_nImpMode, 1);
    EXPECT_EQ(d.m_nSegmentTo, 1);
    EXPECT_EQ(d.m_anIntReserved[1], 0);
    EXPECT_EQ(d.m_anIntReserved[2], 7);
    EXPECT_EQ(d.m_anPointsPerDecade[5], 1); // 10 Hz
    EXPECT_EQ(d.m_anPointsPerDecade[6], 0); // 1 Hz
    EXPECT_EQ(d.m_afSweepRate[3], 0.1f);
    // The step-time default is not the same along the array: element 1 gets 0.1 and element 3 gets
    // 0. SSTEP and IPAD have their own rows that raise element 3 to 0.2.
    EXPECT_EQ(d.m_afStepTime[1], 0.1f);
    EXPECT_EQ(d.m_afStepTime[3], 0.0f);
    EXPECT_EQ(d.m_fCurrentLimitHigh, 0.01f);
    EXPECT_EQ(d.m_fTipRadius, 5.0f);
}

TEST_F(Reset, DataSetTakesMostOfTheNewDefaultsButKeepsItsOwnDescription)
{
    CRoDoc& d = *doc;
    // The data set is given a technique other than the one being reset, and values that are not
    // defaults. Afterwards a field that still holds its value was skipped by the copy, and one
    // that changed was copied or set by the reset.
    d.m_nDataTechnique = TECH_SWV;
    d.m_anDataDateTime[0] = 2024;
    d.m_anDataDateTime[5] = 59;
    d.m_fDataSampleInterval = 0.5f;
    d.m_fDataSweepSegments = 7.0f;
    d.m_anDataPeakSettings[1] = 3;
    d.m_fDataCrystalFrequency = 9e6f;
    d.m_fDataImageYTo = 2.0f;
    d.m_nDataAuxPoints = 33;
    d.m_bDataBiasDCCurrent = 5;
    d.m_bDataStripping = 1;
    d.m_strDataHeader = "kept";
    d.m_anDataFilter[2] = 4;
    // The setup side gets wrong values as well, so a copy made before the defaults were applied
    // would show up as 1.0, 45.0 or 7.0 on the data side.
    d.m_fFrequency = 1.0f;
    d.m_fPhase = 45.0f;
    d.m_fWithdrawDist = 1.0f;
    d.m_fTotalPoints = 7.0f;
    d.m_strDataTitle = "Run Unsaved";

    ResetFor(TECH_FTACV, 60);
    EXPECT_EQ(d.m_nDataTechnique, TECH_SWV);
    EXPECT_EQ(d.m_anDataDateTime[0], 2024);
    EXPECT_EQ(d.m_anDataDateTime[5], 59);
    EXPECT_EQ(d.m_fDataSampleInterval, 0.5f);
    EXPECT_EQ(d.m_fDataSweepSegments, 7.0f);
    // The copy can split an array: element 0 follows the setup, while element 1 keeps the 3 stored
    // above.
    EXPECT_EQ(d.m_anDataPeakSettings[1], 3);
    EXPECT_EQ(d.m_anDataPeakSettings[0], d.m_anPeakSettings[0]);
    EXPECT_EQ(d.m_fDataCrystalFrequency, 9e6f);
    EXPECT_EQ(d.m_fDataImageYTo, 2.0f);
    EXPECT_EQ(d.m_bDataBiasDCCurrent, 5);
    EXPECT_EQ(d.m_nDataAuxPoints, 0); // copied, unlike CopySetupToData
    EXPECT_EQ(d.m_bDataStripping, 1); // the information block is not copied
    EXPECT_EQ(d.m_strDataHeader, "kept");
    EXPECT_EQ(d.m_anDataFilter[2], 0);
    // 30 is the FTACV default and not the 1.0 seeded above, so the copy runs after the technique's
    // own defaults, not between them and the common ones.
    EXPECT_EQ(d.m_fDataFrequency, 30.0f);
    EXPECT_EQ(d.m_fDataRunTime, 64.0f);
    EXPECT_EQ(d.m_fDataSampleWidth, 0.0167f);
    EXPECT_EQ(d.m_afDataStepTime[2], 0.1f);
    // FTACV gives the two sides different totals, 32768 for the setup and 1 for the data. The data
    // value must therefore survive the copy and is neither the seeded 7 nor the setup figure.
    EXPECT_EQ(d.m_fTotalPoints, 32768.0f);
    EXPECT_EQ(d.m_fDataTotalPoints, 1.0f);
    EXPECT_EQ(d.m_fDataPhase, 0.0f);
    EXPECT_EQ(d.m_fDataWithdrawDist, 50.0f);
    EXPECT_EQ(d.m_fDataEndCurrentLevel, 0.0f);
    EXPECT_EQ(d.m_fDataCurrentLimitHigh, 0.01f);
    EXPECT_EQ(d.m_strDataTitle, "Empty");
}

TEST_F(Reset, PiezoStageIsChosenOncePerProcessForTheProbeModels)
{
    CRoDoc& d = *doc;
    const int32_t model = d.m_nModel;
    // Both globals are cleared to bring back the state in which no stage has been chosen yet,
    // since earlier resets in this process may have run the check.
    g_bPiezoStageChecked = 0;
    g_bPiezoStage = 0;
    d.m_nModel = MODEL_BUILT_IN;
    ResetFor(TECH_CV);
    // A reset with a model that has no probe leaves the stage off and must not use up the single
    // check, otherwise the closed-loop model below would never get its stage.
    EXPECT_EQ(g_bPiezoStage, 0);
    d.m_nModel = MODEL_SECM_CLOSED_LOOP;
    ResetFor(TECH_CV);
    EXPECT_EQ(g_bPiezoStageChecked, 1);
    EXPECT_EQ(g_bPiezoStage, 1);
    // The stage is switched off by hand while g_bPiezoStageChecked stays 1. The next reset with
    // the same model leaves it off, so a later choice is not overwritten.
    g_bPiezoStage = 0;
    ResetFor(TECH_CV);
    EXPECT_EQ(g_bPiezoStage, 0);
    // The document is shared by the suite and the fixture does not restore the model, so it is put
    // back here.
    d.m_nModel = model;
}

} // namespace
