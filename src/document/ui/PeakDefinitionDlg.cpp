/*
 * Describes two dialogs as static control tables bound to fields of one CPeakDefinition record,
 * and hooks them up as the record's editor. InstallPeakDefinitionDialogs stores a callback in
 * CPeakDefinition::s_editor; when called, it picks a table by DialogId, runs a modal dialog on the
 * record and reports 1 for OK and 0 otherwise. The install has to run before that callback is
 * used.
 */
#include "document/ui/PeakDefinitionDlg.h"

#include "platform/ui/CTableDialog.h"

#include <QApplication>

namespace {
using P = CPeakDefinition;
using R = vnk::ui::Control<P>;
} // namespace

const vnk::ui::DialogTable<P>& PeakDefinitionTable221()
{
    // clang-format off
    static const vnk::ui::DialogTable<P> table{221, "Peak Definition", {
        R::Radio(IDC_PEAK_GAUSSIAN, "Peak Shape", &P::m_nPeakShape, {"&Gaussian", "&Diffusive", "&Sigmoidal"}),
        R::Check(IDC_PEAK_POTENTIAL, "Peak or wave &potential", &P::m_bReportPeakPotential),
        R::Check(IDC_PEAK_HALF, "&Half peak potential", &P::m_bReportHalfPeak),
        R::Check(IDC_PEAK_CURRENT, "Peak or wave &current", &P::m_bReportPeakCurrent),
        R::Check(IDC_PEAK_AREA, "Peak &area", &P::m_bReportPeakArea),
        R::Float(IDC_PEAK_RANGE, "Peak or wave search potential &range (V)", &P::m_fPeakRange, 0.01, 2).Unit("V"),
    }};
    // clang-format on
    return table;
}

// Binds the same record as table 221 with other meanings: m_fPeakRange is a search range in volts
// there and the minimum half peak width in seconds here, and m_bReportPeakPotential stands for the
// retention time. A change to either field affects both dialogs.
const vnk::ui::DialogTable<P>& CurrentPeakDefinitionTable222()
{
    // clang-format off
    static const vnk::ui::DialogTable<P> table{222, "Peak Definition", {
        R::Check(IDC_PEAK_POTENTIAL, "Retention Time", &P::m_bReportPeakPotential),
        R::Check(IDC_PEAK_CURRENT, "Peak &current", &P::m_bReportPeakCurrent),
        R::Check(IDC_PEAK_AREA, "Peak &area", &P::m_bReportPeakArea),
        R::Check(IDC_PEAK_HALF, "&Half peak width", &P::m_bReportHalfPeak),
        R::Float(IDC_PEAK_MIN_WIDTH, "Minimum Half Peak Width (s)", &P::m_fPeakRange, 0.001, 1000).Unit("s"),
        R::Float(IDC_PEAK_MAX_WIDTH, "Maximum Half Peak Width (s)", &P::m_fMaxHalfPeakWidth, 0.001, 1000).Unit("s"),
        R::List(IDC_PEAK_THRESHOLD, "Peak Current Threshold (A)", &P::m_nThresholdIndex, PeakThresholdTexts()),
        R::List(IDC_PEAK_POLARITY, "Peak Current Polarity", &P::m_nPeakPolarity, {"Reduction", "Oxidation"}),
    }};
    // clang-format on
    return table;
}

void InstallPeakDefinitionDialogs()
{
    CPeakDefinition::s_editor = [](CPeakDefinition& record) {
        // Only 222 selects the current-time table; every other id falls back to 221.
        const auto& table =
            record.DialogId() == 222 ? CurrentPeakDefinitionTable222() : PeakDefinitionTable221();
        vnk::ui::CTableDialog dlg(table, record, QApplication::activeWindow());
        return dlg.DoModal() == vnk::ui::IDC_OK ? 1 : 0;
    };
}
