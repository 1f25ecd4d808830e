/*
 * Assembles the Graph Options table for a given record and variant, then runs a plain table dialog
 * on it. Dialog 326 gets a table of its own; the others share a common set to which segments,
 * phase or data lists are added by dialog number. The table is built anew for each opening,
 * because list entries depend on the record. Small member adapters translate between stored values
 * and list or radio positions, so no dialog subclass is needed.
 */
#include "document/ui/CGraphOptionsDlg.h"

#include "platform/ui/CTableDialog.h"

#include <QApplication>

namespace {

using O = CGraphOptions;
using R = vnk::ui::Control<O>;
using M = vnk::ui::Member<O>;

// A number edit checked only for being a number.
R Number(int id, std::string label, float O::*p)
{
    // Used for the freeze limits and the electrode area, which are given no bounds here, unlike
    // the R::Float controls with their low and high limits.
    return R::Make(id, vnk::ui::Kind::EditFloat, std::move(label), M(p));
}

// The list position of a stored index (none beyond the entries) and the index a chosen
// position stores (no selection leaves the field).
M ListMember(int32_t O::*p, CGraphOptions::Variant v, int count)
{
    // The lambdas keep their own copy of the variant, since the table may outlive the caller's
    // reference. With 5 entries, a stored index that maps to position 7 reads as -1, no selection;
    // setting -1 back then leaves the stored index untouched instead of replacing it.
    M m;
    m.get = [p, v, count](const O& o) {
        const int pos = GraphListPosition(v, o.*p);
        return pos >= 0 && pos < count ? double(pos) : -1.0;
    };
    m.set = [p, v](O& o, double pos) {
        if (pos >= 0) o.*p = GraphListStored(v, int(pos));
    };
    return m;
}

// "Lock" (position 0) stores 1, "Free" 0.
M LockMember()
{
    // Inverts the flag to suit the button order, so the entries given to the radio must stay
    // "Lock", then "Free". Any nonzero flag shows as "Lock".
    M m;
    m.get = [](const O& o) { return o.m_bCursorLock ? 0.0 : 1.0; };
    m.set = [](O& o, double pos) {
        if (pos >= 0) o.m_bCursorLock = pos == 0 ? 1 : 0;
    };
    return m;
}

void AddElements(std::vector<R>& v)
{
    // The three arrays run in step with each other and with the control ids. Index 2 is
    // "&Baseline" in both groups: id 1003 with m_bShowBaseline for the screen and id 1008 with
    // m_bPrintBaseline for the printer. A new element has to go into each array and into both id
    // runs.
    const char* const texts[] = {"H&eader", "A&xis", "&Baseline", "Para&m", "&Result"};
    int32_t O::*const show[] = {&O::m_bShowHeader, &O::m_bShowAxis, &O::m_bShowBaseline,
                                &O::m_bShowParam, &O::m_bShowResult};
    int32_t O::*const print[] = {&O::m_bPrintHeader, &O::m_bPrintAxis, &O::m_bPrintBaseline,
                                 &O::m_bPrintParam, &O::m_bPrintResult};
    for (int i = 0; i < 5; ++i)
        v.push_back(R::Check(IDC_GO_SHOW_HEADER + i, texts[i], show[i]).In("Screen"));
    for (int i = 0; i < 5; ++i)
        v.push_back(R::Check(IDC_GO_PRINT_HEADER + i, texts[i], print[i]).In("Printer"));
}

void AddFreeze(std::vector<R>& v, int id, const char* text, int32_t O::*flag, float O::*from,
               float O::*to, const char* toText = "T&o:")
{
    // The limits take the two ids after the check box, as with 1015, 1016 and 1017 for X, so the
    // enum must keep each such triple consecutive.
    v.push_back(R::Check(id, text, flag));
    v.push_back(Number(id + 1, "", from));
    v.push_back(Number(id + 2, toText, to));
}

void AddTitles(std::vector<R>& v)
{
    v.push_back(R::Check(IDC_GO_XTITLE, "X &Title:", &O::m_bXTitle));
    v.push_back(R::Text(IDC_GO_XTITLE_TEXT, "", &O::m_strXTitle, 60));
    v.push_back(R::Text(IDC_GO_XUNIT, "Unit:", &O::m_strXUnit, 10));
    v.push_back(R::Check(IDC_GO_YTITLE, "Y &Title:", &O::m_bYTitle));
    v.push_back(R::Text(IDC_GO_YTITLE_TEXT, "", &O::m_strYTitle, 60));
    v.push_back(R::Text(IDC_GO_YUNIT, "Unit:", &O::m_strYUnit, 10));
    v.push_back(R::Float(IDC_GO_XSCALE, "X &Scale:", &O::m_fXScale, 0.1, 1));
    v.push_back(R::Float(IDC_GO_YSCALE, "Y &Scale:", &O::m_fYScale, 0.1, 1));
}

void AddGrids(std::vector<R>& v, bool zInvert)
{
    const std::string g = "Grid and Inv";
    v.push_back(R::Check(IDC_GO_XGRID, "X &Grid", &O::m_bXGrid).In(g));
    v.push_back(R::Check(IDC_GO_YGRID, "Y &Grid", &O::m_bYGrid).In(g));
    v.push_back(R::Check(IDC_GO_XINVERT, "X &Invert", &O::m_bXInvert).In(g));
    v.push_back(R::Check(IDC_GO_YINVERT, "Y &Invert", &O::m_bYInvert).In(g));
    // Only the table of dialog 326 asks for Z; its id 1050 lies apart from the four grid and
    // invert ids 1011 to 1014.
    if (zInvert) v.push_back(R::Check(IDC_GO_ZINVERT, "Z &Invert", &O::m_bZInvert).In(g));
}

void AddTexts(std::vector<R>& v)
{
    v.push_back(R::Text(IDC_GO_HEADER, "Hea&der:", &O::m_strHeader, 120));
    v.push_back(R::Text(IDC_GO_NOTE, "&Note:", &O::m_strNote, 256));
}

// Dialogs 174 to 179: the common set and the variant's extras.
void AddCommon(std::vector<R>& v)
{
    AddElements(v);
    AddGrids(v, false);
    AddFreeze(v, IDC_GO_XFREEZE, "X &Freeze:", &O::m_bXFreeze, &O::m_fPlotXMin, &O::m_fPlotXMax);
    AddFreeze(v, IDC_GO_YFREEZE, "Y &Freeze:", &O::m_bYFreeze, &O::m_fPlotYMin, &O::m_fPlotYMax);
    v.push_back(R::Check(IDC_GO_YFREEZE_RUN, "Y Freeze during Run", &O::m_bYFreezeDuringRun));
    AddTitles(v);
    v.push_back(
        R::Radio(IDC_GO_LOCK, "", LockMember(), {"Lock", "Free"}).In("Cursor Lock to Data Points"));
    v.push_back(Number(IDC_GO_AREA, "Electr&ode Area:", &O::m_fElectrodeArea));
    v.push_back(R::Check(IDC_GO_GLOBAL, "Global", &O::m_bGlobalArea));
    v.push_back(R::Check(IDC_GO_DENSITY, "C&urrent Density", &O::m_bCurrentDensity));
    v.push_back(R::Check(IDC_GO_EVSREF, "E &vs Reference Electrode", &O::m_bEvsRef));
    v.push_back(R::Text(IDC_GO_REFELECTRODE, "Ref. Ele&ctrode:", &O::m_strRefElectrode, 32));
    AddTexts(v);
}

void AddSegments(std::vector<R>& v, int hi)
{
    // Both ends share the range 1 to hi; the caller picks hi by dialog, 9999 or 999.
    v.push_back(R::Int(IDC_GO_SEGMENT_FROM, "Segments:", &O::m_nFirstSegment, 1, hi));
    v.push_back(R::Int(IDC_GO_SEGMENT_TO, "T&o:", &O::m_nLastSegment, 1, hi));
}

void AddSecm(std::vector<R>& v, const O& o, const CGraphOptions::Variant& var)
{
    AddElements(v);
    AddGrids(v, true);
    AddFreeze(v, IDC_GO_XFREEZE, "X &Freeze:", &O::m_bXFreeze, &O::m_fPlotXMin, &O::m_fPlotXMax);
    AddFreeze(v, IDC_GO_YFREEZE, "Y &Freeze:", &O::m_bYFreeze, &O::m_fPlotYMin, &O::m_fPlotYMax);
    AddFreeze(v, IDC_GO_ZFREEZE, "Z &Freeze", &O::m_bZFreeze, &O::m_fPlotZMin, &O::m_fPlotZMax,
              "To:");
    AddTitles(v);
    v.push_back(
        R::Float(IDC_GO_OVERLAY_DELAY, "Overlay Delay (ms):", &O::m_fOverlayDelay, 0, 100000));
    const std::string g = "Interactive 3D Options ";
    // Texts and flags pair up by index and with ids 1055 to 1060, so index 3 ties "Triangulate" at
    // 1058 to m_b3dTriangulate.
    const char* const texts[] = {"Color",       "Y Scale",   "Gridlines",
                                 "Triangulate", "Smoothing", "3D Glasses"};
    int32_t O::*const flags[] = {&O::m_b3dColor,       &O::m_b3dYScale,    &O::m_b3dGridlines,
                                 &O::m_b3dTriangulate, &O::m_b3dSmoothing, &O::m_b3dGlasses};
    for (int i = 0; i < 6; ++i)
        v.push_back(R::Check(IDC_GO_3D_COLOR + i, texts[i], flags[i]).In(g));
    v.push_back(R::Float(IDC_GO_3D_ZSCALE, "Z Scale:", &O::m_f3dZScale, 0.25, 3).In(g));
    v.push_back(R::List(IDC_GO_3D_AXES, "Axes:", &O::m_n3dAxes, Graph3dAxesList()).In(g));
    v.push_back(R::Static(IDC_GO_3D_MOUSE, "Mouse clicks:\nLeft-drag rotate\nMid-drag move\n"
                                           "Right-drag zoom\nWheel zoom")
                    .In(g));
    v.push_back(
        R::Radio(IDC_GO_ZDATA, "", &O::m_nImageZData, {"Current", "Distance"}).In("Z Data"));
    v.push_back(Number(IDC_GO_AREA, "Electr&ode Area:", &O::m_fElectrodeArea));
    // Shown unchecked; its state is not taken over.
    v.push_back(
        R::Check(IDC_GO_GLOBAL, "Global", vnk::ui::Derived<O>([](const O&) { return 0.0; })));
    v.push_back(R::Check(IDC_GO_DENSITY, "C&urrent Density", &O::m_bCurrentDensity));
    AddTexts(v);
    const auto plots = GraphDataList(o, var);
    // The entry count passed to ListMember comes from the very list shown, so a stored index past
    // its end selects nothing.
    v.push_back(
        R::List(IDC_GO_PLOT, "&Plot:", ListMember(&O::m_nPlotType, var, int(plots.size())), plots));
    const auto data = GraphImageDataList(o);
    // The image data list is mapped with a default Variant rather than with var, which governs the
    // plot list above.
    v.push_back(R::List(
        IDC_GO_DATA, "D&ata:",
        ListMember(&O::m_nImageDataSelect, CGraphOptions::Variant{}, int(data.size())), data));
}

} // namespace

vnk::ui::DialogTable<CGraphOptions> GraphOptionsTable(const CGraphOptions& o,
                                                      const CGraphOptions::Variant& var)
{
    vnk::ui::DialogTable<O> t{var.dialog, "Graph Options", {}};
    auto& v = t.controls;
    // Returns before the common set is added, because AddSecm brings its own elements, grids,
    // freezes and titles; adding both would repeat control ids.
    if (var.dialog == 326) {
        AddSecm(v, o, var);
        return t;
    }
    AddCommon(v);
    // Variants differ by dialog number from here on; 178 matches none of these branches and gets
    // extras only through var.list.
    if (var.dialog == 176 || var.dialog == 177) {
        AddSegments(v, 9999);
        v.push_back(R::Check(IDC_GO_APPLY_OVERLAY, "Apply to Overlay", &O::m_bApplyToOverlay));
        v.push_back(R::Check(IDC_GO_CV_TIME, "CV Time Display", &O::m_bCvTimeDisplay));
    } else if (var.dialog == 179) {
        AddSegments(v, 999);
    } else if (var.dialog == 174) {
        v.push_back(R::Float(IDC_GO_PHASE, "&Phase:", &O::m_fPhase, -360, 360));
    }
    if (var.list != EGraphList::None) {
        const auto entries = GraphDataList(o, var);
        // The same "D&ata:" control serves two fields: m_nDataSelect when the variant lists data,
        // m_nPlotType for the other list kinds.
        int32_t O::*field =
            var.list == EGraphList::DataSelect ? &O::m_nDataSelect : &O::m_nPlotType;
        v.push_back(
            R::List(IDC_GO_DATA, "D&ata:", ListMember(field, var, int(entries.size())), entries));
    }
    if (var.dialog == 175) {
        // Dialog 175 can show two lists, and the second stores into m_nPlotType2 through a default
        // Variant, independent of how the first is mapped.
        const auto second = GraphData2List(o);
        v.push_back(R::List(
            IDC_GO_DATA2, "Data &2:",
            ListMember(&O::m_nPlotType2, CGraphOptions::Variant{}, int(second.size())), second));
        v.push_back(
            R::Radio(IDC_GO_ZPLOT, "", &O::m_nZplotType, {"Nyquist", "Bode"}).In("3D Options"));
        v.push_back(R::Check(IDC_GO_PROJECTIONS, "Projections Only", &O::m_bProjectionsOnly)
                        .In("3D Options"));
    }
    return t;
}

void InstallGraphOptionsDialogs()
{
    CGraphOptions::s_editor = [](CGraphOptions& o, const CGraphOptions::Variant& v) {
        // The table is declared before the dialog so that it is destroyed after it. The dialog is
        // bound directly to the caller's record, and the result tells the caller whether OK closed
        // it.
        const vnk::ui::DialogTable<O> table = GraphOptionsTable(o, v);
        vnk::ui::CTableDialog dlg(table, o, QApplication::activeWindow());
        return dlg.DoModal() == vnk::ui::IDC_OK ? 1 : 0;
    };
}
