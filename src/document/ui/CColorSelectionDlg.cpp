/*
 * Builds and runs the colour dialog. One table, made on first use, binds the legend, size,
 * interval, grid style, thickness and colour bar lists to fields of the record, while the colours
 * stay outside the table. A "Change" button therefore writes its colour straight into the record,
 * and PaintSwatches must run afterwards to show it. The installed editor gives the dialog a
 * working copy and assigns it back on OK alone.
 */
#include "document/ui/CColorSelectionDlg.h"

#include "platform/ui/ColorPicker.h"

#include <QApplication>

namespace {
using C = CColorSelection;
using R = vnk::ui::Control<C>;

// Element i of an array shown at list position value - offset.
vnk::ui::Member<C> ElemShifted(int32_t (C::*p)[10], int i, int offset)
{
    // With offset 1, a stored size of 5 shows at list position 4, and choosing position 4 stores 4
    // + 1 = 5. Getter and setter must use the same offset or a value would drift on each round
    // trip.
    vnk::ui::Member<C> m;
    m.get = [p, i, offset](const C& x) { return double((x.*p)[i] - offset); };
    m.set = [p, i, offset](C& x, double v) { (x.*p)[i] = int32_t(v) + offset; };
    return m;
}

// Negates the offset for the library helper, so that callers here give it with the same sign as
// for ElemShifted.
vnk::ui::Member<C> Shifted(int32_t C::*p, int offset) { return vnk::ui::Shifted<C>(p, -offset); }

std::string CurveGroup(int c) { return "Curve " + std::to_string(c) + ":"; }
} // namespace

const vnk::ui::DialogTable<C>& ColorSelectionTable142()
{
    static const vnk::ui::DialogTable<C> table = [] {
        vnk::ui::DialogTable<C> t{142, "Color Selection", {}};
        auto& v = t.controls;
        for (int c = 0; c < 10; ++c) {
            const std::string g = CurveGroup(c);
            // Group boxes take the swatch id plus 1000, for example 2103 for curve 3, which keeps
            // them clear of the control ids 1100 to 1161. The later groups follow the same scheme.
            v.push_back(R::Group(IDC_COLOR_SWATCH + 1000 + c, g));
            v.push_back(R::Static(IDC_COLOR_SWATCH + c, "").Headed("Color").In(g));
            v.push_back(R::Button(IDC_COLOR_CHANGE + c, "Change").In(g));
            v.push_back(R::List(IDC_COLOR_LEGEND + c, "Legend", vnk::ui::Elem(&C::m_anSymbol, c),
                                LegendSymbolTexts())
                            .In(g));
            v.push_back(R::List(IDC_COLOR_SIZE + c, "Size", ElemShifted(&C::m_anSize, c, 1),
                                NumberTexts(32))
                            .In(g));
            v.push_back(R::List(IDC_COLOR_INTERVAL + c, "Interval",
                                ElemShifted(&C::m_anInterval, c, 1), LegendIntervalTexts())
                            .In(g));
        }
        v.push_back(R::Group(IDC_COLOR_GRID_SWATCH + 1000, "Grid:"));
        v.push_back(R::Static(IDC_COLOR_GRID_SWATCH, "").Headed("Color").In("Grid:"));
        v.push_back(R::Button(IDC_COLOR_GRID_CHANGE, "Change").In("Grid:"));
        v.push_back(
            R::List(IDC_COLOR_GRID_STYLE, "Style", &C::m_nGridStyle, GridStyleTexts()).In("Grid:"));
        v.push_back(R::Group(IDC_COLOR_BKGND_SWATCH + 1000, "Bkgnd:"));
        v.push_back(R::Static(IDC_COLOR_BKGND_SWATCH, "").Headed("Color").In("Bkgnd:"));
        v.push_back(R::Button(IDC_COLOR_BKGND_CHANGE, "Change").In("Bkgnd:"));
        v.push_back(R::Group(IDC_COLOR_AXIS_SWATCH + 1000, "X Y Axis:"));
        v.push_back(R::Static(IDC_COLOR_AXIS_SWATCH, "").Headed("Color").In("X Y Axis:"));
        v.push_back(R::Button(IDC_COLOR_AXIS_CHANGE, "Change").In("X Y Axis:"));
        v.push_back(R::List(IDC_COLOR_THICKNESS, "Thickness", Shifted(&C::m_nAxisThickness, 1),
                            NumberTexts(10))
                        .In("X Y Axis:"));
        v.push_back(R::List(IDC_COLOR_BAR, "Color Bar:", &C::m_nColorBar, ColorBarTexts()));
        v.push_back(R::Button(IDC_COLOR_DEFAULT, "&Default"));
        v.push_back(R::Button(IDC_COLOR_MONOCHROME, "&Monochrome"));
        return t;
    }();
    return table;
}

CColorSelectionDlg::CColorSelectionDlg(CColorSelection& values, QWidget* parent)
    : CTableDialog(ColorSelectionTable142(), values, parent), m_values(values)
{
}

void CColorSelectionDlg::OnInitDialog() { PaintSwatches(); }

void CColorSelectionDlg::PaintSwatches()
{
    // Swatches have no member in the table, so UpdateData does not colour them; call this after
    // any change to a colour in the record.
    for (int c = 0; c < 10; ++c)
        vnk::ui::FillWithColor(Item(IDC_COLOR_SWATCH + c), m_values.m_acrCurve[c]);
    vnk::ui::FillWithColor(Item(IDC_COLOR_GRID_SWATCH), m_values.m_crGrid);
    vnk::ui::FillWithColor(Item(IDC_COLOR_BKGND_SWATCH), m_values.m_crBackground);
    vnk::ui::FillWithColor(Item(IDC_COLOR_AXIS_SWATCH), m_values.m_crAxis);
}

void CColorSelectionDlg::PickColor(vnk::COLORREF& colour)
{
    // The reference points into m_values, so the picked colour lands in the record without passing
    // through UpdateData.
    vnk::ui::PickColor(this, colour, m_values.m_acrCustom);
    PaintSwatches();
}

void CColorSelectionDlg::OnDefault()
{
    m_values.SetDefault();
    // Brings the lists in line with the reset record; the swatches need their own repaint.
    UpdateData(false);
    PaintSwatches();
}

void CColorSelectionDlg::OnMonochrome()
{
    UpdateData(true); // the lists keep what the user chose
    m_values.SetMonochrome();
    PaintSwatches();
}

void CColorSelectionDlg::OnControlChanged(int id)
{
    // The button's distance from the first "Change" id is the curve index: 1113 - 1110 gives curve
    // 3. The upper bound keeps the index within the ten colours.
    if (id >= IDC_COLOR_CHANGE && id < IDC_COLOR_CHANGE + 10)
        PickColor(m_values.m_acrCurve[id - IDC_COLOR_CHANGE]);
    else if (id == IDC_COLOR_GRID_CHANGE) PickColor(m_values.m_crGrid);
    else if (id == IDC_COLOR_BKGND_CHANGE) PickColor(m_values.m_crBackground);
    else if (id == IDC_COLOR_AXIS_CHANGE) PickColor(m_values.m_crAxis);
    else if (id == IDC_COLOR_DEFAULT) OnDefault();
    else if (id == IDC_COLOR_MONOCHROME) OnMonochrome();
}

void InstallColorSelectionDialog()
{
    CColorSelection::s_editor = [](CColorSelection& values) {
        // Picked colours and the two preset buttons alter the record while the dialog is still
        // open, so it gets a copy; on cancel the caller's values stay as they were and 0 is
        // returned.
        CColorSelection work = values;
        CColorSelectionDlg dlg(work, QApplication::activeWindow());
        if (dlg.DoModal() != vnk::ui::IDC_OK) return 0;
        values = work;
        return 1;
    };
}
