// The Parameters command's editor: the technique's dialog around the record, the rules that
// tie entered values together before and after it, and the final normalisation.
#include "params/CTechParams.h"

#include "params/ParamDialogHost.h"
#include "params/SensitivityScale.h"
#include "params/TechParamsRules.h"
#include "platform/Prompt.h"
#include "technique/SegmentCount.h"
#include "technique/TechniqueId.h"

#include <cstdio>
#include <string>

using techrules::IsOneOf;

namespace {

// Maker's support address quoted when a technique has no dialog.
const char* const kSupportAddress = "support@vnk-instruments.example";

// Scan rate over sample interval above which automatic sensitivity cannot follow.
bool RatioAbove(const CTechParams& p, double limit)
{
    const float ratio = float(double(p.m_fScanRate) / double(p.m_fSampleInterval));
    return double(ratio) > limit;
}

void AutoSensAndAuxRules(CTechParams& p, double ratioLimit)
{
    if (RatioAbove(p, ratioLimit)) p.m_bAutoSens = 0;
    if (p.m_bAuxRecording && p.m_fSampleInterval < 0.001f) p.m_fSampleInterval = 0.001f;
}

void BeforeDialog(CTechParams& p, bool second)
{
    switch (p.m_nTechnique) {
    case TECH_CV: AutoSensAndAuxRules(p, 10.001); break;
    case TECH_LSV: AutoSensAndAuxRules(p, second ? 5.001 : 10.001); break;
    case TECH_PSA:
        if (p.m_fCathodicCurrent < 0) p.m_fCathodicCurrent = -p.m_fCathodicCurrent;
        break;
    case TECH_PSC:
        if (p.m_nModel != MODEL_SECM_STEPPER && p.m_fFrequency < 1000.0f) p.m_fFrequency = 1000;
        break;
    default: break;
    }
}

void AfterOk(CTechParams& p, bool second)
{
    if (CyclesFollowSegments(p.m_nTechnique)) p.m_fCycles = p.m_fSegments;
    switch (p.m_nTechnique) {
    case TECH_CV:
        if (!second) {
            AutoSensAndAuxRules(p, 10.001);
            break;
        }
        if (RatioAbove(p, 10.001)) p.m_bAutoSens = 0;
        if (p.m_fSampleInterval < 0.001f) p.m_fSampleInterval = 0.001f;
        if (p.m_fScanRate > 25.0f) p.m_bSwapElectrodes = 0;
        break;
    case TECH_LSV:
        if (!second) {
            AutoSensAndAuxRules(p, 10.001);
            break;
        }
        if (p.m_bAuxRecording && p.m_fSampleInterval < 0.001f) p.m_fSampleInterval = 0.001f;
        if (p.m_fScanRate > 25.0f) p.m_bSwapElectrodes = 0;
        break;
    case TECH_IT: p.m_fTimeSampleInterval = p.m_fSampleInterval; break;
    default: break;
    }
}

void ReportInvalidTechnique(int technique)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "Invalid technique ID = %d.\n\nPlease report this error to %s.", technique,
                  kSupportAddress);
    vnk::Prompt::MessageBox(text);
}

} // namespace

int CTechParams::EditParameters()
{
    const bool second = m_bElectrode2 != 0;
    const int templateId = paramdlg::ChooseTemplate(m_nTechnique, second, m_nModel);
    if (templateId == paramdlg::kInvalidTechnique) ReportInvalidTechnique(m_nTechnique);
    CTechParams work = *this;
    int result = paramdlg::kNoDialog;
    if (templateId > 0) {
        BeforeDialog(*this, second);
        work = *this;
        work.m_bNewPattern = 0; // the patterned-conditioning dialog starts it cleared
        result = paramdlg::Run(templateId, work);
        if (result == vnk::IDCANCEL) return 0;
        if (result == vnk::IDOK) {
            *this = work;
            AfterOk(*this, second);
        }
    }
    sensitivity::ValueFromIndex1(m_nSensIndex, m_fSensitivity);
    sensitivity::ValueFromIndex2(m_nSensIndex2, m_fSensitivity2);
    // The speed cap's warning says its change to the increment time: the report of changed
    // values does not say it again.
    CTechParams entered = work;
    const bool capped = techrules::ProbeSpeedCapped(*this);
    ValidateParameters();
    if (capped) entered.m_fIncrTime = m_fIncrTime;
    if (result == vnk::IDOK) paramdlg::ReportChanges(templateId, entered, *this);
    return 1;
}
