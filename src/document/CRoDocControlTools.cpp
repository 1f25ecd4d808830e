// Control menu tools that edit document values outside the parameter record: the Step
// Functions output and the stripping (deposition) settings.
#include "document/CRoDoc.h"
#include "document/CTechniqueInfo.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "params/ControlDialogHost.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogTable.h"
#include "settings/ProcessGlobals.h"

namespace {
// The widest span of the three step-function potentials the tool lets out.
constexpr float kStepWindowLimit = 13.0f;
} // namespace

// The dialog edits a copy of the values, so cancelling leaves the document as it was. The model,
// the galvanostat option and the window limit only go in; nothing reads them back afterwards.
void CRoDoc::OnStepFunctions()
{
    if (IsBusy() || g_bSpecialViewMode) return;
    SStepFunctionValues v;
    v.startE = m_fStepFnStartE;
    v.duration = m_fStepFnDuration;
    v.level1 = m_fStepFnLevel1;
    v.time1 = m_fStepFnTime1;
    v.level2 = m_fStepFnLevel2;
    v.time2 = m_fStepFnTime2;
    // The document holds the number of steps as a float and the dialog as a whole number. It is
    // converted back after the dialog, so an accepted value has no fraction.
    v.steps = vnk::ui::TruncToInt(m_fStepFnSegments);
    v.galvanostatic = m_bStepFnGalvanostatic;
    v.galvanostatAvailable = m_bGalvanostatOption;
    v.model = m_nModel;
    v.windowLimit = kStepWindowLimit;
    if (controldlg::RunStepFunctions(v) == vnk::IDCANCEL) return;
    m_fStepFnStartE = v.startE;
    m_fStepFnDuration = v.duration;
    m_fStepFnLevel1 = v.level1;
    m_fStepFnTime1 = v.time1;
    m_fStepFnLevel2 = v.level2;
    m_fStepFnTime2 = v.time2;
    m_fStepFnSegments = float(v.steps);
    m_bStepFnGalvanostatic = v.galvanostatic;
}

void CRoDoc::OnStrippingMode()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SStrippingValues v;
    v.purge = m_bPurgeDuringDeposition;
    v.stir = m_bStirDuringDeposition;
    v.stripping = m_bStripping;
    v.depositionE = m_fDepositionE;
    v.depositionTime = m_fDepositionTime;
    v.depositionPotential = m_bDepositionEOn;
    v.quietPotential = m_bQuietEOn;
    v.quietE = m_fQuietE;
    if (controldlg::RunStripping(v) != vnk::IDOK) return;

    // Kept before the fields are overwritten, for the comparison below. That comparison comes
    // after the PSA rule, so clearing the stripping flag under PSA, where it was 1 before, ends as
    // 1 again and the data stay.
    const int32_t before = m_bStripping;
    m_bPurgeDuringDeposition = v.purge;
    m_bStirDuringDeposition = v.stir;
    m_bStripping = v.stripping;
    m_fDepositionE = v.depositionE;
    m_fDepositionTime = v.depositionTime;
    m_bDepositionEOn = v.depositionPotential;
    m_bQuietEOn = v.quietPotential;
    m_fQuietE = v.quietE;
    // Potentiometric stripping is always a stripping run from the deposition potential.
    if (m_nTechnique == TECH_PSA) {
        m_bStripping = 1;
        m_bDepositionEOn = 1;
    }
    // Data recorded under the other stripping state are dropped by setting the point count to 0. A
    // change of potentials, times, purge or stir alone keeps them.
    if (m_bStripping != before) {
        m_nPoints = 0;
        m_strDataTitle = "Empty";
        CFrameServices::Get().UpdateAllViews(*this);
    }
    // The lookup takes the stripping flag, so it has to follow the PSA rule that may still change
    // it.
    LookupTechnique(m_nTechnique, m_bPolarographic, m_bStripping, m_strTechCode, m_strTechName);
}
