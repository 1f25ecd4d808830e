/*
 * Decides whether a right click gets a popup and builds that popup as plain data.
 * IsContextMenuBlocked has to be asked first, because BuildContextMenu uses the document without a
 * null check. The builder tests the document's states in order of precedence (running, run not yet
 * plotted, no data, parallel plot, exit-only modes) and returns at the first match. What remains
 * gets the default popup, which starts from a short list and is then adapted to the clicked point
 * and the active mode.
 */
#include "view/mouse/ContextMenu.h"

#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"
#include "view/mouse/CViewMouse.h"

namespace {

ContextItem Item(unsigned id, const char* text) { return ContextItem{id, text, {}}; }
// An item shown with its command's picture (2: only in its checked state).
ContextItem Pictured(unsigned id, const char* text, int picture = 1)
{
    ContextItem i{id, text, {}};
    i.picture = picture;
    return i;
}
ContextItem Separator() { return ContextItem{}; }
ContextItem Help() { return Item(ID_POPUP_HELP, "&Help\tF1"); }

// Inserts before the Help item (the last one).
void Add(ContextMenuModel& m, ContextItem item)
{
    // The list must not be empty, and its last item stays last: adding B and then C to A, Help
    // gives A, B, C, Help. The popups built without a Help item therefore never go through here.
    m.items.insert(m.items.end() - 1, std::move(item));
}

} // namespace

bool IsContextMenuBlocked(const CRoDoc* d, const CViewMouse& mouse, bool view3D)
{
    if (!d) return true;
    if (g_nCvFitActive > 0 || d->m_bFitRunning || d->m_nPlotLayout == 3 || g_bCircuitView)
        return true;
    if (d->m_nTechnique == TECH_IMP && d->m_bCircuitMode) return true;
    // These modes block the popup only inside the plot; outside it, the items that leave them can
    // still be reached.
    if (mouse.m_bInPlot && (d->m_bBaselineCorrMode || d->m_bPointModifyMode || g_bCursorLock))
        return true;
    // For this technique the view takes the right button itself, as the switch that clears pattern
    // cells.
    if (d->m_nTechnique == TECH_SPC && (d->m_nDataPoints > 0 || d->m_bRunning)) return true;
    return d->m_nDataTechnique == TECH_SECM || view3D;
}

ContextMenuModel BuildContextMenu(const CRoDoc* d, CViewMouse& mouse, vnk::POINT p)
{
    ContextMenuModel m;
    // Tested before everything else, as a run in progress may already have points and would
    // otherwise fall through to a later popup.
    if (d->m_bRunning) {
        m.popup = 2;
        m.items = {Pictured(ID_RUN_EXPERIMENT, "Skip Quiet/Precond/Deposit Time"),
                   Pictured(ID_PAUSE_RESUME, "Pause / Resume"),
                   Pictured(ID_STOP_RUN, "Stop Run (use toolbar for real-time)"), Help()};
        if (d->CanReverseScan()) Add(m, Pictured(ID_REVERSE_SCAN, "&Reverse Scan"));
        if (d->AllowZeroCommands()) {
            Add(m, Pictured(ID_ZERO_CURRENT, "Zero &Current"));
            Add(m, Item(ID_ZERO_TIME, "Zero &Time"));
        }
        Add(m, Separator());
        m.helpId = ID_RUN_EXPERIMENT;
        return m;
    }
    // There is no Help item here and helpId stays 0; the same holds for the popup without data
    // below.
    if (d->m_bRunStarted && !d->m_bPlotEnabled) {
        m.popup = 3;
        m.items = {Pictured(ID_PRESENT_DATA_PLOT, "&Finish Experiment")};
        return m;
    }
    if (d->m_nDataPoints < 1) {
        m.popup = 1;
        m.items = {Pictured(ID_FILE_OPEN, "&Open...\tCtrl+O"),
                   Pictured(ID_MACRO, "&Macro Command..."),
                   Separator(),
                   Pictured(ID_TECHNIQUE, "&Technique..."),
                   Pictured(ID_PARAMETERS, "&Parameters..."),
                   Item(ID_HARDWARE_TEST, "&Hardware Test"),
                   Separator(),
                   Pictured(ID_RUN_EXPERIMENT, "&Run Experiment")};
        return m;
    }
    if (d->m_nPlotLayout == 2) {
        m.popup = 4;
        m.items = {Pictured(ID_GRAPH_OPTIONS, "&Graph Options..."),
                   Item(ID_MANAGE_PARALLEL, "&Manage Data Series..."),
                   Pictured(ID_PRESENT_DATA_PLOT, "&Exit Parallel Mode"), Separator(), Help()};
        m.helpId = 32809;
        return m;
    }
    // If both modes are set, the baseline one decides the text and the help topic.
    if (d->m_bBaselineCorrMode || d->m_bPointModifyMode) {
        m.popup = 5;
        m.items = {Pictured(ID_PRESENT_DATA_PLOT, d->m_bBaselineCorrMode
                                                      ? "&Exit Linear Baseline Correction Mode"
                                                      : "&Exit Data Point Modifying Mode"),
                   Help()};
        m.helpId = d->m_bBaselineCorrMode ? 32828 : 32830;
        return m;
    }
    m.popup = 0;
    // This item has id 0 like a separator; its text and sub-items set it apart.
    ContextItem file = Item(0, "&File");
    file.sub = {Pictured(ID_FILE_NEW, "&New...\tCtrl+N"),
                Pictured(ID_FILE_OPEN, "&Open...\tCtrl+O"),
                Pictured(ID_FILE_SAVE_AS, "Save &As...\tCtrl+S")};
    m.items = {file, Separator(), Pictured(ID_GRAPH_OPTIONS, "&Graph Options..."), Help()};
    m.helpId = ID_PRESENT_DATA_PLOT;
    const ViewGeometry& g = mouse.m_geom;
    // The flags are worked out anew from the clicked point. Unlike the strips in OnMouseMove,
    // these end with the axis, so a corner belongs to neither: with left and bottom at 2000,
    // (1800, 1800) sets no flag.
    mouse.m_bOverXAxis =
        g.left < p.x && p.x < g.right && g.bottom - 500 < p.y && p.y < g.bottom - 1;
    mouse.m_bOverYAxis = g.bottom < p.y && p.y < g.top && g.left - 500 < p.x && p.x < g.left - 1;
    if (mouse.m_bOverXAxis || mouse.m_bOverYAxis) {
        // Index 2 is Graph Options, after File and the separator. This holds only while nothing
        // has been added; Axis Options then takes its place.
        m.items.erase(m.items.begin() + 2);
        Add(m, Item(ID_AXIS_OPTIONS, "&Axis Options..."));
        if (!g_bCursorLock && !d->m_bZoomMode && !d->m_bManualResultsMode)
            Add(m, Item(ID_RESCALE_AXIS, "&Rescale Axis"));
    }
    if (mouse.m_bInPlot) {
        // m_bInPlot dates from the last mouse move, so the clicked point is tested as well before
        // it is kept as the text's position.
        if (g.InPlot(p.x, p.y) && !g_bCursorLock && !d->m_bBaselineCorrMode &&
            !d->m_bPointModifyMode) {
            Add(m, Item(ID_INSERT_TEXT, "&Insert Text..."));
            m.insertTextAt = p;
        }
    } else if (g_bCursorLock) {
        Add(m, Item(ID_EXIT_CURSOR_LOCK, "&Exit Cursor Lock (Graph Options)"));
    }
    if (d->m_nPlotLayout == 1) {
        Add(m, Item(ID_MANAGE_OVERLAY, "&Manage Data Series..."));
        Add(m, Pictured(ID_PRESENT_DATA_PLOT, "&Exit Overlay Mode"));
    }
    // Zoom mode wins over manual results mode, and either one replaces the default help topic.
    if (d->m_bZoomMode) {
        Add(m, Pictured(ID_ZOOM_IN, "&Exit Zoom Mode", 2));
        m.helpId = ID_ZOOM_IN;
    } else if (d->m_bManualResultsMode) {
        Add(m, Pictured(ID_MANUAL_RESULTS, "&Exit Manual Results Mode", 2));
        m.helpId = ID_MANUAL_RESULTS;
        Add(m, Pictured(ID_PEAK_DEFINITION, "&Peak Definition..."));
    }
    Add(m, Separator());
    return m;
}
