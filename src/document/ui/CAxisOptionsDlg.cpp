/*
 * Shows and edits the options of one axis. A table binds control ids to members of CAxisOptions,
 * and the base dialog moves those values; colours and fonts have no bound member, so the class
 * paints them and handles their buttons itself. InstallAxisOptionsDialog hooks the dialog into
 * CAxisOptions::s_editor, which must happen before an edit can open it. The dialog works on a
 * copy, written back only on OK.
 */
#include "document/ui/CAxisOptionsDlg.h"

#include "document/ColorSelection.h"
#include "document/ui/FontRows.h"
#include "platform/ui/ColorPicker.h"

#include <QApplication>

namespace {

using A = CAxisOptions;
using R = vnk::ui::Control<A>;

// "Auto" goes in front of the numbers, so a stored selection of 0 means automatic division.
std::vector<std::string> DivisionTexts()
{
    std::vector<std::string> t{"Auto"};
    const auto n = NumberTexts(20);
    t.insert(t.end(), n.begin(), n.end());
    return t;
}

} // namespace

const vnk::ui::DialogTable<A>& AxisOptionsTable1035()
{
    // Built once at first use and shared by all later dialogs. It may hold member pointers but no
    // values of a particular axis.
    static const vnk::ui::DialogTable<A> table = [] {
        vnk::ui::DialogTable<A> t{1035, "Axis Options", {}};
        auto& v = t.controls;
        v.push_back(R::Check(IDC_AX_GRID, "&Grid", &A::m_bGrid).In("Grid and Inv"));
        v.push_back(R::Check(IDC_AX_INVERT, "&Invert", &A::m_bInvert).In("Grid and Inv"));
        v.push_back(
            R::Radio(IDC_AX_LABEL_FORMAT, "", &A::m_nLabelFormat, {"Scientific", "Engineering"})
                .In("Axis Label Expression"));
        v.push_back(R::Check(IDC_AX_DENSITY, "C&urrent Density", &A::m_bCurrentDensity));
        v.push_back(R::Make(IDC_AX_AREA, vnk::ui::Kind::EditFloat,
                            "Electr&ode Area:", &A::m_fElectrodeArea));
        v.push_back(R::Check(IDC_AX_EVSREF, "E &vs Reference Electrode", &A::m_bEvsRef));
        v.push_back(R::Text(IDC_AX_REFELECTRODE, "Ref. Ele&ctrode:", &A::m_strRefElectrode, 32));
        v.push_back(
            R::List(IDC_AX_LONG_DIV, "Long Divisions:", &A::m_nLongDivisions, DivisionTexts()));
        v.push_back(
            R::List(IDC_AX_SHORT_TICKS, "Short Ticks:", &A::m_nShortTicks, DivisionTexts()));
        v.push_back(R::Check(IDC_AX_FREEZE, "&Freeze:", &A::m_bFreeze));
        v.push_back(R::Make(IDC_AX_FROM, vnk::ui::Kind::EditFloat, "", &A::m_fRangeStart));
        v.push_back(R::Make(IDC_AX_TO, vnk::ui::Kind::EditFloat, "T&o:", &A::m_fRangeEnd));
        v.push_back(R::Check(IDC_AX_TITLE, "&Title:", &A::m_bTitle));
        v.push_back(R::Text(IDC_AX_TITLE_TEXT, "", &A::m_strTitle, 60));
        v.push_back(R::Text(IDC_AX_UNIT, "Unit:", &A::m_strUnit, 10));
        v.push_back(R::Static(IDC_AX_GRID_SWATCH, "").Headed("Color").In("Grid:"));
        v.push_back(R::Button(IDC_AX_GRID_CHANGE, "Change").In("Grid:"));
        v.push_back(R::List(IDC_AX_GRID_STYLE, "", &A::m_nGridStyle, GridStyleTexts()).In("Grid:"));
        v.push_back(R::Static(IDC_AX_AXIS_SWATCH, "").Headed("Color").In("X Y Axis:"));
        v.push_back(R::Button(IDC_AX_AXIS_CHANGE, "Change").In("X Y Axis:"));
        // The shift of -1 bridges a thickness counted from 1 and a list index counted from 0:
        // thickness 1 is entry 0.
        v.push_back(R::List(IDC_AX_THICKNESS, "Thickness",
                            vnk::ui::Shifted<A>(&A::m_nAxisThickness, -1), NumberTexts(10))
                        .In("X Y Axis:"));
        v.push_back(R::List(IDC_AX_ROTATION, "Y axis Title Rotation on Printer", &A::m_nRotation,
                            {" 90 degree", "270 degree"}));
        // The id given is the first of a row of consecutive ids; OnControlChanged expects the
        // row's button at this id plus 4, so those ids must stay free.
        fontrow::Add(v, IDC_AX_LABEL_FACE, "Axis Label:");
        fontrow::Add(v, IDC_AX_TITLE_FACE, "Axis Title:");
        return t;
    }();
    return table;
}

// Edits go straight into the caller's object, which must outlive the dialog.
CAxisOptionsDlg::CAxisOptionsDlg(CAxisOptions& values, QWidget* parent)
    : CTableDialog(AxisOptionsTable1035(), values, parent), m_values(values)
{
}

void CAxisOptionsDlg::OnInitDialog()
{
    ShowFontTexts();
    PaintSwatches();
}

void CAxisOptionsDlg::ShowFontTexts()
{
    fontrow::Show(*this, IDC_AX_LABEL_FACE, m_values.m_lfLabel, m_values.m_nLabelPointSize,
                  m_values.m_crLabel);
    fontrow::Show(*this, IDC_AX_TITLE_FACE, m_values.m_lfTitle, m_values.m_nTitlePointSize,
                  m_values.m_crTitle);
}

// Must run again after each colour change, since the swatches do not follow the members by
// themselves.
void CAxisOptionsDlg::PaintSwatches()
{
    vnk::ui::FillWithColor(Item(IDC_AX_GRID_SWATCH), m_values.m_crGrid);
    vnk::ui::FillWithColor(Item(IDC_AX_AXIS_SWATCH), m_values.m_crAxis);
}

void CAxisOptionsDlg::OnControlChanged(int id)
{
    if (id == IDC_AX_GRID_CHANGE) {
        vnk::ui::PickColor(this, m_values.m_crGrid, m_values.m_acrCustom);
        PaintSwatches();
    } else if (id == IDC_AX_AXIS_CHANGE) {
        vnk::ui::PickColor(this, m_values.m_crAxis, m_values.m_acrCustom);
        PaintSwatches();
    } else if (id == IDC_AX_LABEL_FACE + 4) {
        // Takes the colour before the point size, the reverse of fontrow::Show.
        fontrow::Change(*this, IDC_AX_LABEL_FACE, m_values.m_lfLabel, m_values.m_crLabel,
                        m_values.m_nLabelPointSize, m_values.m_acrCustom);
    } else if (id == IDC_AX_TITLE_FACE + 4) {
        fontrow::Change(*this, IDC_AX_TITLE_FACE, m_values.m_lfTitle, m_values.m_crTitle,
                        m_values.m_nTitlePointSize, m_values.m_acrCustom);
    }
}

void InstallAxisOptionsDialog()
{
    CAxisOptions::s_editor = [](CAxisOptions& values, int) {
        // Editing a copy means that Cancel also drops fonts and colours already picked through the
        // buttons. The second argument is ignored, and the result is 1 only when the values were
        // stored.
        CAxisOptions work = values;
        CAxisOptionsDlg dlg(work, QApplication::activeWindow());
        if (dlg.DoModal() != vnk::ui::IDC_OK) return 0;
        values = work;
        return 1;
    };
}
