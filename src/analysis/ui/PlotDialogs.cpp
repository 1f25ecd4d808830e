/*
 * Describes three plot dialogs as control tables that tie each field to a member of a values
 * struct. The semilog and polarization dialogs need nothing beyond their tables and run through
 * RunOnCopy. The peak dialog has a class of its own, because its Select Files button has to open a
 * file dialog and keep the chosen paths.
 */
#include "analysis/ui/PlotDialogs.h"

#include "datafile/DataFileDialogs.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>

namespace {

using PV = CAnalysisDialogs::SPeakParamValues;
using PR = vnk::ui::Control<PV>;

const vnk::ui::DialogTable<PV>& PeakTable()
{
    // Static, so the table is built once and outlives each dialog that refers to it.
    static const vnk::ui::DialogTable<PV> t{
        160,
        "Peak Parameters Plot",
        {
            PR::Check(IDC_PP_FIT, "&Linear Curve Fitting", &PV::bFit),
            PR::Float(IDC_PP_FROM, "Ep F&rom (V)", &PV::eFrom, -10, 10),
            PR::Float(IDC_PP_TO, "Ep &To (V)", &PV::eTo, -10, 10),
            PR::Radio(IDC_PP_TYPE, "Type of Plot", &PV::type,
                      {"ip vs S&can Rate", "ip vs &Sqrt (Scan Rate)", "&Ep vs log (Scan Rate)",
                       "Le&vich Plot (i-sqrt(rpm)", "&Koutecky-Levich Plot"}),
            PR::Check(IDC_PP_TWO_ES, "Use current at two Es", &PV::bTwoEs),
            PR::Button(IDC_PP_SELECT, "Select &Files"),
        }};
    return t;
}

using SV = CAnalysisDialogs::SSemilogValues;
using SR = vnk::ui::Control<SV>;

const vnk::ui::DialogTable<SV>& SemilogTable()
{
    static const vnk::ui::DialogTable<SV> t{
        236,
        "Current-Potential Semilog Plot",
        {
            SR::Check(IDC_SL_FIT, "&Linear Curve Fitting", &SV::bFit),
            SR::Float(IDC_SL_FROM, "E &From (V)", &SV::eFrom, -10, 10),
            SR::Float(IDC_SL_TO, "E &To (V)", &SV::eTo, -10, 10),
        }};
    return t;
}

using OV = CAnalysisDialogs::SPolarizationValues;
using OR = vnk::ui::Control<OV>;

const vnk::ui::DialogTable<OV>& PolarizationTable()
{
    static const vnk::ui::DialogTable<OV> t{
        360,
        "Polarization Resistance Plot",
        {
            OR::Float(IDC_PR_E, "E (V, i=0)", &OV::zeroCurrentE, -10, 10),
            OR::Float(IDC_PR_WINDOW, "Window (V)", &OV::window, -10, 10),
        }};
    return t;
}

// The dialog is bound to work, not to v, so edits reach the caller on IDC_OK alone. work is
// declared before dlg and therefore outlives it.
template <class M> int RunOnCopy(const vnk::ui::DialogTable<M>& table, M& v)
{
    M work = v;
    vnk::ui::CTableDialog dlg(table, work, QApplication::activeWindow());
    const int result = dlg.DoModal();
    if (result == vnk::ui::IDC_OK) v = work;
    return result;
}

} // namespace

// m_values is filled later, by RunOn before DoModal; at this point the member is not yet
// constructed.
CIpV::CIpV(QWidget* parent) : CTableDialog(PeakTable(), m_values, parent) {}

void CIpV::OnControlChanged(int id)
{
    if (id == IDC_PP_SELECT) OnSelectFiles();
}

void CIpV::OnSelectFiles()
{
    SFileDialogRequest req;
    req.title = "Peak Parameter vs Scan Rate Plot";
    req.filter = "Data Files (*.bin) |*.bin||";
    req.initialName = "*.bin";
    req.initialFolder = g_strDataFolder;
    req.bMustExist = true;
    req.bMultiSelect = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    // files is tied to no control, so no UpdateData is needed here. The new list reaches the
    // command only if the plot dialog itself ends with OK.
    if (res.bOk) m_values.files = res.paths;
}

int RunSemilogDialog(CAnalysisDialogs::SSemilogValues& v) { return RunOnCopy(SemilogTable(), v); }

int RunPolarizationDialog(CAnalysisDialogs::SPolarizationValues& v)
{
    return RunOnCopy(PolarizationTable(), v);
}
