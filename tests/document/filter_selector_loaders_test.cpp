// The three loaders of the gain and filter selector: the document's current range (iR
// compensation), the Filter Setting dialog and the run's gain step. They start from the same
// run settings and part only where each has its own rule.
#include "document/CRoDoc.h"
#include "document/CellDialogHost.h"
#include "platform/Prompt.h"
#include "run/CFilterSelector.h"
#include "run/CRunEngine.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What a selector picks: ranges and x10 stages of both channels, the automatic filters and
// the converters' gain stages.
struct Picks {
    int range, stages, range2, stages2, potential, signal, signal2, ie, ieGain, ie2, ie2Gain;
};

Picks PicksOf(CFilterSelector s)
{
    s.ComputeGainStages();
    Picks p{};
    p.range = s.m_nRange;
    p.stages = s.m_nStage1 * 4 + s.m_nStage2 * 2 + s.m_nStage3;
    p.range2 = s.m_nRange2;
    p.stages2 = s.m_nStage2A * 4 + s.m_nStage2B * 2 + s.m_nStage2C;
    p.potential = s.AutoPotentialFilter();
    p.signal = s.AutoSignalFilter();
    p.signal2 = s.AutoSignalFilter2();
    p.ie = s.AutoIEFilter();
    p.ieGain = s.m_nGainStage;
    p.ie2 = s.AutoIEFilter2();
    p.ie2Gain = s.m_nGainStage2;
    return p;
}

// One bit for each pick in which two selections differ.
constexpr unsigned kRange = 1u << 0;
constexpr unsigned kStages = 1u << 1;
constexpr unsigned kRange2 = 1u << 2;
constexpr unsigned kStages2 = 1u << 3;
constexpr unsigned kPotential = 1u << 4;
constexpr unsigned kSignal = 1u << 5;
constexpr unsigned kSignal2 = 1u << 6;
constexpr unsigned kIE = 1u << 7; // the filter or its gain stage
constexpr unsigned kIE2 = 1u << 8;
constexpr unsigned kAll = (1u << 9) - 1;

unsigned Differences(const Picks& a, const Picks& b)
{
    unsigned d = 0;
    d |= a.range != b.range ? kRange : 0;
    d |= a.stages != b.stages ? kStages : 0;
    d |= a.range2 != b.range2 ? kRange2 : 0;
    d |= a.stages2 != b.stages2 ? kStages2 : 0;
    d |= a.potential != b.potential ? kPotential : 0;
    d |= a.signal != b.signal ? kSignal : 0;
    d |= a.signal2 != b.signal2 ? kSignal2 : 0;
    d |= a.ie != b.ie || a.ieGain != b.ieGain ? kIE : 0;
    d |= a.ie2 != b.ie2 || a.ie2Gain != b.ie2Gain ? kIE2 : 0;
    return d;
}

// Keeps the selector the Filter Setting dialog was opened with.
class ShownFilterDialog : public CCellDialogs {
public:
    int RunFilterSelection(SFilterValues& v) override
    {
        shown = v.selector;
        ++opened;
        return vnk::IDCANCEL;
    }
    CFilterSelector shown;
    int opened = 0;
};

// Settings on which the three loaders' intervals and pulses agree.
void Agreeing(CRoDoc& d, int technique)
{
    d.m_nTechnique = technique;
    d.m_nAccessoryCode = 0;
    d.m_bAutoSens = 0;
    d.m_bSwapElectrodes = 0;
    d.m_nSensitivityIndex = 5; // 1e-6 A/V
    d.m_nSens2Index = 7;
    d.m_fScanRate = 0.1f;
    d.m_fPulseWidth = d.m_fPulseWidth2 = 0.05f;
    d.m_fSampleWidth = 0.0167f;
    d.m_fPulsePeriod = 0.2f;
    d.m_fFrequency = 25;
    d.m_fSampleInterval = d.m_fSampleInterval2 = d.m_fSampleIntervalParam = 0.001f;
    d.m_fRunTime = 20;
    const float steps[6] = {0.5f, 0.004f, 0.02f, 0.5f, 0.006f, 0.0008f};
    for (int i = 0; i < 6; ++i) d.m_afStepTime[i] = steps[i];
    for (int i = 0; i < 6; ++i) d.m_afSweepRate[i] = 0.1f;
    for (int& f : d.m_anFilter) f = 0;
}

} // namespace

TEST(FilterSelectorLoaders, AgreeWhereTheirInputsAgreeAndPartOnlyByTheirOwnRules)
{
    struct Case {
        const char* name;
        int technique;
        std::function<void(CRoDoc&)> own; // the one setting a loader treats its own way
        bool rangeAgrees;                 // the document's current range against the run's
        unsigned dialogDiffers;           // picks of the dialog's selector against the run's
    };
    const Case cases[] = {
        {"cyclic voltammetry", TECH_CV, nullptr, true, 0},
        {"chronoamperometry", TECH_CA, nullptr, true, 0},
        {"square wave", TECH_SWV, nullptr, true, 0},
        {"double differential pulse amperometry: step widths 1, 2, 4 and 5", TECH_DDPA, nullptr,
         true, 0},
        // Double normal pulse: the document and the dialog time the shorter of the two
        // pulses, the run the first; the pulse sets every time scale but the potential's.
        {"double normal pulse with a short second pulse", TECH_DNPV,
         [](CRoDoc& d) { d.m_fPulseWidth2 = 0.0002f, d.m_fSampleWidth = 0.0001f; }, false,
         kAll & ~kPotential},
        // The dialog times the parameters' interval, the others the last run's.
        {"chronoamperometry with a new interval", TECH_CA,
         [](CRoDoc& d) { d.m_fSampleIntervalParam = 1.0f; }, true, kSignal | kSignal2 | kIE | kIE2},
        // The run alone exchanges the channels of swapped electrodes.
        {"swapped electrodes", TECH_CV, [](CRoDoc& d) { d.m_bSwapElectrodes = 1; }, false,
         kRange | kRange2 | kIE | kIE2},
        // The dialog shows the converter's filters without an accessory.
        {"current booster", TECH_CV, [](CRoDoc& d) { d.m_nAccessoryCode = 3; }, true, kRange | kIE},
        // Surface interrogation: the dialog and the run give the probe's channel the second
        // sensitivity and each channel its own segment; the document's range does not.
        {"surface interrogation", TECH_SISECM,
         [](CRoDoc& d) {
             d.m_nScanDirection = 1;
             d.m_nPlotChannel = 0;
             d.m_afSweepRate[1] = 0.02f;
         },
         false, 0},
    };
    vnk::test::FreshSettings();
    vnk::test::PromptRecorder boxes; // the document's port messages
    ShownFilterDialog dialog;
    CCellDialogs::Install(&dialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoDoc doc;
        ASSERT_TRUE(doc.IsUsable());
        Agreeing(doc, c.technique);
        if (c.own) c.own(doc);

        auto engine = std::make_unique<CRunEngine>();
        doc.CopyParamsToEngine(*engine);
        engine->LoadFilterSelector();
        const Picks run = PicksOf(engine->m_filterSel);

        EXPECT_EQ(doc.RunCurrentRange() == run.range, c.rangeAgrees) << run.range;
        const int opened = dialog.opened;
        doc.OnFilterSetting();
        ASSERT_EQ(dialog.opened, opened + 1);
        EXPECT_EQ(Differences(PicksOf(dialog.shown), run), c.dialogDiffers);
    }
    CCellDialogs::Install(nullptr);
}
