#include "analysis/ui/XyPlotDlg.h"

#include "datafile/DataFileDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "settings/SettingsGlobals.h"

#include <cctype>

namespace {

using V = CAnalysisDialogs::SXyPlotValues;
using R = vnk::ui::Control<V>;

const vnk::ui::DialogTable<V>& Table()
{
    static const vnk::ui::DialogTable<V> t{
        262,
        "X-Y Plot",
        {
            R::Lines(IDC_XY_EDITOR, "X, Y Data Array &Editor:", &V::text, 4095),
            R::Check(IDC_XY_LINEAR_FIT, "&Linear Curve Fitting", &V::bLinearFit),
            R::Text(IDC_XY_XTITLE, "&X Axis Title:", &V::xTitle, 60),
            R::Text(IDC_XY_XUNIT, "&Unit:", &V::xUnit, 20),
            R::Text(IDC_XY_YTITLE, "&Y Axis Title:", &V::yTitle, 60),
            R::Text(IDC_XY_YUNIT, "Uni&t:", &V::yUnit, 20),
            R::Text(IDC_XY_HEADER, "&Header:", &V::header, 255),
            R::Text(IDC_XY_NOTE, "&Note:", &V::note, 266),
            R::Button(IDC_XY_READ, "&Read"),
            R::Button(IDC_XY_SAVE, "&Save"),
            R::Button(IDC_XY_OVERLAY, "&Overlay Plot"),
            R::Button(IDC_XY_PARALLEL, "P&arallel Plot"),
            R::Button(IDC_XY_PLOT, "&Plot"),
        }};
    return t;
}

const char* const kFilter = "Data Files (*.xy) |*.xy||";

} // namespace

CXYPlotDlg::CXYPlotDlg(QWidget* parent) : CTableDialog(Table(), m_values, parent) {}

void CXYPlotDlg::OnControlChanged(int id)
{
    if (id == IDC_XY_PLOT) OnPlot();
    else if (id == IDC_XY_OVERLAY) OnFilePlot(1);
    else if (id == IDC_XY_PARALLEL) OnFilePlot(2);
    else if (id == IDC_XY_READ) OnRead();
    else if (id == IDC_XY_SAVE) OnSave();
}

void CXYPlotDlg::ShowError(int code)
{
    const char* text = code == 2   ? "No data found."
                       : code == 3 ? "Present data not available."
                       : code == 7 ? "Not a xy data file."
                       : code == 8 ? "File must have a .xy extension."
                                   : "File exists, please select from list directory.";
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "XY Plot Error");
}

bool CXYPlotDlg::Parse()
{
    std::string line;
    const int bad = ParseXyText(m_values.text, m_values.x, m_values.y, &line);
    if (!bad) return true;
    vnk::Prompt::BeepAndShow("Error in line " + std::to_string(bad) + ": " + line.substr(0, 150) +
                                 "\nBoth X and Y data should appear in the line.",
                             vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "XY Plot Error");
    return false;
}

void CXYPlotDlg::OnPlot()
{
    if (!UpdateData(true)) return;
    if (!m_values.text.empty() && !Parse()) return;
    Accept(0);
}

void CXYPlotDlg::OnFilePlot(int layout)
{
    if (!UpdateData(true) || !Parse()) return;
    Accept(layout);
}

void CXYPlotDlg::Accept(int layout)
{
    if (m_values.x.empty()) {
        ShowError(3);
        return;
    }
    m_values.bPlot = 1;
    m_values.nFilePlot = layout;
    if (!OnOK()) m_values.bPlot = m_values.nFilePlot = 0;
}

void CXYPlotDlg::OnRead()
{
    SFileDialogRequest req;
    req.filter = kFilter;
    req.bMustExist = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    const std::string& path = res.paths.front();
    if (vnk::LowerExtension(path) != "xy") {
        ShowError(7);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(path, bytes)) {
        vnk::Prompt::MessageBox("Can not open file for read.", "Error", vnk::MB_OK);
        return;
    }
    SXyTable& table = m_values;
    if (!DecodeXyFile(bytes, table)) {
        ShowError(7);
        return;
    }
    UpdateData(false);
}

void CXYPlotDlg::OnSave()
{
    if (!UpdateData(true) || !Parse()) return;
    if (m_values.x.empty()) {
        ShowError(2);
        return;
    }
    SFileDialogRequest req;
    req.bSave = true;
    req.filter = kFilter;
    req.initialFolder = g_strDataFolder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    std::string path = res.paths.front();
    if (vnk::LowerExtension(path).empty()) {
        path += ".xy";
        if (vnk::FileExists(path)) {
            ShowError(9);
            return;
        }
    } else if (vnk::LowerExtension(path) != "xy") {
        ShowError(8);
        return;
    }
    // The whole file is replaced: an older, longer file leaves no tail behind.
    vnk::WriteFileOrTell(path, EncodeXyFile(m_values));
}
