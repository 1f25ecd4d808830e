// The dialogs behind the Analysis and Graphics commands, each run on a copy of the command's
// values and handed back on OK.
#include "analysis/ui/CorrosionRateDlg.h"
#include "analysis/ui/PlotDialogs.h"
#include "analysis/ui/ReportDialogs.h"
#include "analysis/ui/StandardCurveDialogs.h"
#include "analysis/ui/XyPlotDlg.h"

#include <QApplication>

namespace {

// Needs a dialog class whose m_values matches v. The values go in before DoModal and come back on
// IDC_OK alone, so after another result the caller still has its old ones.
template <class Dialog, class Values> int RunOn(Dialog& dlg, Values& v)
{
    dlg.m_values = v;
    const int result = dlg.DoModal();
    if (result == vnk::ui::IDC_OK) v = dlg.m_values;
    return result;
}

} // namespace

int CAnalysisDialogsUi::RunRows(ERowsKind kind, SRowsValues& v)
{
    CStandardCurveDlg dlg(kind, QApplication::activeWindow());
    return RunOn(dlg, v);
}

int CAnalysisDialogsUi::RunXyPlot(SXyPlotValues& v)
{
    CXYPlotDlg dlg(QApplication::activeWindow());
    return RunOn(dlg, v);
}

int CAnalysisDialogsUi::RunDataFileReport(SReportValues& v)
{
    CDataFileReportDlg dlg(QApplication::activeWindow());
    return RunOn(dlg, v);
}

int CAnalysisDialogsUi::RunTimeDependence(STimeDependenceValues& v)
{
    CTimeDependenceDlg dlg(QApplication::activeWindow());
    return RunOn(dlg, v);
}

int CAnalysisDialogsUi::RunPeakParameters(SPeakParamValues& v)
{
    CIpV dlg(QApplication::activeWindow());
    return RunOn(dlg, v);
}

// This and the polarization dialog make their own working copy, in RunOnCopy, so RunOn is not
// needed.
int CAnalysisDialogsUi::RunSemilog(SSemilogValues& v) { return RunSemilogDialog(v); }

int CAnalysisDialogsUi::RunPolarization(SPolarizationValues& v) { return RunPolarizationDialog(v); }

int CAnalysisDialogsUi::RunCorrosionRate(SCorrosionValues& v)
{
    // Without data there is nothing for the dialog to work on, so the command sees a Cancel. The
    // dialog keeps a reference to *v.data, not a copy.
    if (!v.data) return vnk::ui::IDC_CANCEL;
    CCorrosionRateDlg dlg(*v.data, QApplication::activeWindow());
    dlg.SetInputs(v.in);
    const int result = dlg.DoModal();
    if (result == vnk::ui::IDC_OK) {
        v.in = dlg.Inputs();
        v.out = dlg.m_results;
        RoundAsShown(v.out);
    }
    return result;
}

void InstallAnalysisDialogs()
{
    // Static, because Install is given the address, which has to stay valid after this function
    // returns.
    static CAnalysisDialogsUi dialogs;
    CAnalysisDialogs::Install(&dialogs);
}
