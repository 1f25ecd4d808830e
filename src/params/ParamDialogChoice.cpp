// Which dialog template serves a technique, by variant and, for the probe techniques, by
// the model's family.
#include "params/ParamDialogHost.h"

#include "platform/HookSlot.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueId.h"

#include <utility>

namespace paramdlg {
namespace {

struct Choice {
    int technique;
    int first;
    int second; // 0: the first serves both variants
};

// clang-format off
const Choice kChoices[] = {
    {TECH_CV, 820, 821},   {TECH_LSV, 646, 720},  {TECH_SCV, 649, 658},  {TECH_TAFEL, 654, 0},
    {TECH_CA, 632, 634},   {TECH_CC, 633, 0},     {TECH_DPV, 640, 659},  {TECH_NPV, 648, 657},
    {TECH_SWV, 652, 653},  {TECH_ACV, 631, 0},    {TECH_SHACV, 650, 0},  {TECH_IT, 644, 645},
    {TECH_BE, 725, 0},     {TECH_HMV, 641, 0},    {TECH_IMP, 826, 0},    {TECH_CP, 713, 0},
    {TECH_PSA, 517, 0},    {TECH_IMPT, 643, 0},   {TECH_DPA, 639, 762},  {TECH_TPA, 655, 673},
    {TECH_DDPA, 637, 0},   {TECH_CPCR, 712, 0},   {TECH_DNPV, 638, 0},   {TECH_OCPT, 832, 0},
    {TECH_SSF, 343, 0},    {TECH_IMPE, 642, 0},   {TECH_STEP, 651, 0},   {TECH_ISTEP, 714, 0},
    {TECH_IPAD, 656, 0},   {TECH_SPC, 740, 0},    {TECH_ECN, 667, 0},    {TECH_SMPL, 728, 0},
    {TECH_SISECM, 761, 0}, {TECH_LVDT, 780, 0},   {TECH_FTACV, 784, 0},  {TECH_ZCCC, 796, 0},
};
// clang-format on

struct ProbeChoice {
    int technique;
    int stepper;
    int piezoOrClosedLoop;
};

const ProbeChoice kProbeChoices[] = {
    {TECH_SECM, 731, 732},
    {TECH_PAC, 735, 736},
    {TECH_PSC, 733, 734},
};

Runner& CurrentRunner()
{
    static Runner r;
    return r;
}

} // namespace

int ChooseTemplate(int technique, bool secondVariant, int model)
{
    for (const ProbeChoice& c : kProbeChoices) {
        if (c.technique != technique) continue;
        if (model == MODEL_SECM_STEPPER) return c.stepper;
        if (model == MODEL_SECM_PIEZO || model == MODEL_SECM_CLOSED_LOOP)
            return c.piezoOrClosedLoop;
        return kNoModelDialog;
    }
    for (const Choice& c : kChoices)
        if (c.technique == technique) return secondVariant && c.second ? c.second : c.first;
    return kInvalidTechnique;
}

namespace {
struct ChangeReporterTag;
} // namespace

ChangeReporter SetChangeReporter(ChangeReporter reporter)
{
    return vnk::SwapHook<ChangeReporterTag>(std::move(reporter));
}

void ReportChanges(int templateId, const CTechParams& entered, const CTechParams& used)
{
    if (const ChangeReporter& report = vnk::HookSlot<ChangeReporterTag, ChangeReporter>())
        report(templateId, entered, used);
}

Runner SetRunner(Runner runner)
{
    Runner old = std::move(CurrentRunner());
    CurrentRunner() = std::move(runner);
    return old;
}

int Run(int templateId, CTechParams& work)
{
    return CurrentRunner() ? CurrentRunner()(templateId, work) : kNoDialog;
}

} // namespace paramdlg
