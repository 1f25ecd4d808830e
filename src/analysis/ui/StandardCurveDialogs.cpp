#include "analysis/ui/StandardCurveDialogs.h"

#include "analysis/ui/SettingsFileIo.h"
#include "analysis/ui/XyPlotDlg.h"

#include "datafile/DataFileDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QWidget>

#include <cctype>
#include <string>

namespace {

using V = SRowsValues;
using R = vnk::ui::Control<V>;

R Result(int id, const char* label, float V::*p)
{
    return R::Make(id, vnk::ui::Kind::EditFloat, label,
                   vnk::ui::Derived<V>([p](const V& v) { return double(v.*p); }));
}

R Value(int id, const std::string& label, vnk::ui::Member<V> m)
{
    return R::Make(id, vnk::ui::Kind::EditFloat, label, std::move(m));
}

vnk::ui::DialogTable<V> MakeTable(ERowsKind kind)
{
    const bool cal = kind == ERowsKind::Calibration;
    vnk::ui::DialogTable<V> t{cal ? 378 : 380, cal ? "Calibration Curve" : "Standard Addition", {}};
    const int n = EditedRows(kind);
    const std::string row = cal ? "Standard " : "Addition ";
    for (int i = 0; i < n; ++i)
        t.controls.push_back(Value(IDC_ROWS_CONC + i, row + std::to_string(i + 1) + ":",
                                   vnk::ui::Elem(&V::m_afConc, size_t(i)))
                                 .In("Concentration"));
    t.controls.push_back(
        Result(IDC_ROWS_UNKNOWN_CONC, "Unknown:", &V::m_fUnknownConc).In("Concentration"));
    for (int i = 0; i < n; ++i)
        t.controls.push_back(Value(IDC_ROWS_PEAK + i, row + std::to_string(i + 1) + ":",
                                   vnk::ui::Elem(&V::m_afPeak, size_t(i)))
                                 .In("Peak Height"));
    t.controls.push_back(
        Value(IDC_ROWS_UNKNOWN_PEAK, "Unknown:", &V::m_fUnknownPeak).In("Peak Height"));
    t.controls.push_back(Result(IDC_ROWS_SLOPE, "Slope:", &V::m_fSlope));
    if (cal) t.controls.push_back(Result(IDC_ROWS_INTERCEPT, "Intercept:", &V::m_fIntercept));
    t.controls.push_back(Result(IDC_ROWS_CORRELATION, "Correlation:", &V::m_fCorrelation));
    const int limit = cal ? 255 : 0;
    t.controls.push_back(R::Text(IDC_ROWS_HEADER, "&Header:", &V::m_strHeader, limit));
    t.controls.push_back(R::Text(IDC_ROWS_NOTE, "&Note:", &V::m_strNote, limit));
    t.controls.push_back(R::Text(IDC_ROWS_XTITLE, "X Axis Title:", &V::m_strXTitle));
    t.controls.push_back(R::Text(IDC_ROWS_XUNIT, "X Axis &Unit:", &V::m_strXUnit));
    t.controls.push_back(R::Text(IDC_ROWS_YTITLE, "Y Axis Title:", &V::m_strYTitle));
    t.controls.push_back(R::Text(IDC_ROWS_YUNIT, "Y Axis Uni&t:", &V::m_strYUnit));
    t.controls.push_back(R::Button(IDC_ROWS_CALCULATE, "&Calculate"));
    t.controls.push_back(R::Button(IDC_ROWS_PLOT, "&Plot"));
    t.controls.push_back(R::Button(IDC_ROWS_READ, "&Read"));
    t.controls.push_back(R::Button(IDC_ROWS_SAVE, "&Save"));
    return t;
}

const vnk::ui::DialogTable<V>& Table(ERowsKind kind)
{
    static const auto cal = MakeTable(ERowsKind::Calibration);
    static const auto sa = MakeTable(ERowsKind::StdAddition);
    return kind == ERowsKind::Calibration ? cal : sa;
}

} // namespace

CStandardCurveDlg::CStandardCurveDlg(ERowsKind kind, QWidget* parent)
    : CTableDialog(Table(kind), m_values, parent), m_kind(kind)
{
}

void CStandardCurveDlg::OnInitDialog()
{
    for (int id : {IDC_ROWS_UNKNOWN_CONC, IDC_ROWS_SLOPE, IDC_ROWS_INTERCEPT, IDC_ROWS_CORRELATION})
        if (QWidget* w = Item(id)) w->setEnabled(false);
}

void CStandardCurveDlg::OnControlChanged(int id)
{
    switch (id) {
    case IDC_ROWS_CALCULATE: OnCalculate(); break;
    case IDC_ROWS_PLOT: OnPlot(); break;
    case IDC_ROWS_READ: OnRead(); break;
    case IDC_ROWS_SAVE: OnSave(); break;
    default: break;
    }
}

void CStandardCurveDlg::ShowError(int code)
{
    const bool cal = m_kind == ERowsKind::Calibration;
    const char* text = "";
    switch (code) {
    case 3:
        text = cal ? "At least 3 data points for calibration curve."
                   : "At least 2 data points for standard addition.";
        break;
    case 4: text = "Unknown peak height can not be zero."; break;
    case 5: text = "Slope should be greater than zero."; break;
    case 7: text = cal ? "Not a calib data file." : "Not a standard addition data file."; break;
    case 8:
        text = cal ? "File must have a .cal extension." : "File must have a .sa extension.";
        break;
    default: break;
    }
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION,
                             cal ? "Calibration Curve Error" : "Standard Addition Error");
}

bool CStandardCurveDlg::CollectAndFit()
{
    UpdateData(true); // a bad number: its message; the rows of the last good exchange count
    const SRows rows = CollectRows(m_kind, m_values);
    if (m_kind == ERowsKind::StdAddition && m_values.m_fUnknownPeak == 0.0f) {
        ShowError(4);
        return false;
    }
    if (rows.count < (m_kind == ERowsKind::Calibration ? 3 : 2)) {
        ShowError(3);
        return false;
    }
    const int code = FitRows(m_kind, rows, m_values);
    if (code) {
        ShowError(code);
        return false;
    }
    return true;
}

void CStandardCurveDlg::OnCalculate()
{
    if (CollectAndFit()) UpdateData(false);
}

void CStandardCurveDlg::OnPlot()
{
    if (!CollectAndFit()) return;
    m_values.m_bPlot = 1;
    if (!OnOK()) m_values.m_bPlot = 0;
}

void CStandardCurveDlg::OnRead()
{
    const auto decode = [this](const std::vector<uint8_t>& b) {
        return DecodeRowsFile(m_kind, b, m_values);
    };
    if (analysis_ui::ReadSettingsFile(RowsFileExtension(m_kind), "", decode,
                                      [this](int code) { ShowError(code); }))
        UpdateData(false);
}

void CStandardCurveDlg::OnSave()
{
    UpdateData(true);
    analysis_ui::SaveSettingsFile(RowsFileExtension(m_kind), "", EncodeRowsFile(m_kind, m_values),
                                  [this](int code) { ShowError(code); });
}
