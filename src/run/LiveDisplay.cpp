// The live display of a run: the plot frame, each point folded into the Y range and drawn
// on the view's surface, the Y axes grown when a value outgrows them, the full repaint by
// technique (one plot, two halves, or stacked panels), the status lines, and the trips to
// the screen, which are throttled: every point is drawn into the surface, but the message
// pump (which repaints the view from it) runs at most every kLivePumpMs.
#include "run/CRunEngine.h"

#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/ImpedanceDisplay.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueTraits.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>
#include <vector>

int32_t g_bYFreezeDuringRun = 0;

namespace {

// Decade form a = m x 10^k with 0.999999 <= m <= 10.0001; where both forms fit (a value a
// float's rounding below a decade), the one with m near 1.
void Decade(double a, double& m, double& p)
{
    p = std::pow(10.0, std::floor(std::log10(a)));
    m = a / p;
    if (m < 0.999999) m *= 10, p /= 10;
    if (m / 10 >= 0.999999) m /= 10, p *= 10;
}

// The next symmetric half range that holds |y|: 1, 2, 5 times a decade, from the old one.
float WidenRange(float r, float y)
{
    double h = r > 0 ? r : 1e-12;
    const double a = std::fabs(double(y));
    int guard = 0;
    // The range is stored as a float, so it must hold |y| after that rounding too (or the
    // next point would widen and repaint again).
    while ((a > h * 1.001 || static_cast<float>(h) < a) && guard++ < 64) {
        double m, p;
        Decade(h, m, p);
        h = (m > 4.5 ? 10 : m >= 1.5 ? 5 : 2) * p;
    }
    return static_cast<float>(h);
}

// What one live series plots at point k: the channel, a difference of blocks, a ratio, a
// logarithm or a scaled value, by technique.
enum class Series {
    Y1,
    Y2,
    Diff18,
    Ddpa1,
    Ddpa2,
    Bulk,
    Log,
    Abs,
    Scaled1,
    Scaled2,
    AuxPoints,
    LogMagnitude,
    Phase,
    Nyquist,
    None
};

int SeriesCount(const CRunEngine& e, Series s)
{
    if (s == Series::None) return 0;
    return s == Series::AuxPoints ? e.m_nAuxPoints : e.m_nPoints;
}

void SeriesPoint(const CRunEngine& e, Series s, int k, float& x, float& y)
{
    const int N = e.m_nDataLength, h = N / 2, q = N / 4;
    const float* Y = e.m_pfY;
    x = e.m_pfX[k];
    // clang-format off
    switch (s) {
    case Series::Y2: y = Y[h + k]; break;
    case Series::Diff18: y = static_cast<float>(double(Y[k]) - Y[h + k]); break;
    case Series::Ddpa1: y = static_cast<float>(double(Y[k]) - Y[q + k]); break;
    case Series::Ddpa2: y = static_cast<float>(double(Y[h + k]) - Y[3 * q + k]); break;
    case Series::Bulk: y = Y[h] != 0 ? static_cast<float>(double(Y[h + k]) / Y[h]) : 0.0f; break;
    case Series::Log: y = static_cast<float>(std::log10(Y[k] != 0 ? std::fabs(double(Y[k])) : 1e-12)); break;
    case Series::Abs: y = std::fabs(Y[k]); break;
    case Series::Scaled1: y = static_cast<float>(double(Y[k]) * e.m_fYScale1); break;
    case Series::Scaled2: y = static_cast<float>(double(Y[h + k]) * e.m_fYScale2); break;
    case Series::AuxPoints:
        x = e.m_pfX[h + k];
        y = Y[h + k];
        break;
    case Series::LogMagnitude:
        y = static_cast<float>(std::log10(std::max(std::hypot(double(Y[k]), double(Y[h + k])), 1e-20)));
        break;
    case Series::Phase:
        y = Y[k] == 0 ? -90.0f : static_cast<float>(-std::atan2(double(Y[h + k]), double(Y[k])) * 180 / 3.1415927);
        break;
    case Series::Nyquist:
        x = Y[k];
        y = -Y[h + k];
        break;
    default: y = Y[k]; break;
    }
    // clang-format on
}

void PlotSeries(CRunEngine& e, CRunEngine::DC* dc, Series s, int first = 0, int end = -1,
                bool logX = false)
{
    if (!dc) return;
    const int n = SeriesCount(e, s);
    if (end < 0 || end > n) end = n;
    e.m_graph.m_bPenUp = 1;
    for (int k = std::max(first, 0); k < end; ++k) {
        float x, y;
        SeriesPoint(e, s, k, x, y);
        if (logX) x = static_cast<float>(std::log10(std::max(double(x), 1e-20)));
        e.PlotLivePoint(dc, x, y);
    }
}

// One area of a full repaint: where it lies, what it plots and the titles it wants.
struct Area {
    enum Where { Full, Left, Right, Panel } where = Full;
    int column = 0, panel = 1; // panels: 0 full width, 1 left, 2 right; 1 (lowest) to 3
    Series series = Series::Y1;
    int auxTitles = 0;
    int plotMode = -1; // -1 keeps the graph's
};

bool ProbeLike(const CRunEngine& e)
{
    return e.m_nTechnique == TECH_PAC ||
           (e.m_nTechnique == TECH_PSC && e.m_nScanMode != 3 && e.m_nScanMode != 4);
}

std::vector<Area> RepaintLayout(const CRunEngine& e)
{
    const int t = e.m_nTechnique;
    const bool second = e.m_bSecondElectrode != 0, aux = e.m_bAuxRecording != 0;
    auto halves = [](Series a, Series b, int aux2 = 0, int m1 = -1, int m2 = -1) {
        Area l, r;
        l.where = Area::Left, l.series = a, l.plotMode = m1;
        r.where = Area::Right, r.series = b, r.auxTitles = aux2, r.plotMode = m2;
        return std::vector<Area>{l, r};
    };
    auto full = [](Series s) {
        Area a;
        a.series = s;
        return std::vector<Area>{a};
    };
    const bool panelled = t == TECH_IT || t == TECH_DPA || t == TECH_TPA || t == TECH_IPAD;
    // Two-channel i-t in one panel: the channels side by side.
    if (((t == TECH_CV || t == TECH_LSV || t == TECH_CA) && aux) ||
        (t == TECH_IT && (aux || e.m_bI2On) && e.m_nPanels <= 1))
        return halves(Series::Y1, Series::Y2, aux ? 1 : 0);
    if (panelled || t == TECH_DDPA) {
        std::vector<Area> out;
        const int n = std::max(1, std::min(3, int(e.m_nPanels)));
        // Pulse amperometry with two values and one panel: the left and right plot areas.
        if (n == 1 && (t == TECH_DDPA || (t != TECH_IT && second)))
            return t == TECH_DDPA ? halves(Series::Ddpa1, Series::Ddpa2)
                                  : halves(Series::Y1, Series::Y2);
        for (int p = 1; p <= n; ++p) {
            Area a;
            a.where = Area::Panel, a.panel = p;
            if (panelled && !second) {
                a.series = t == TECH_DPA ? Series::Diff18 : Series::Y1;
                out.push_back(a);
                continue;
            }
            a.column = 1, a.series = t == TECH_DDPA ? Series::Ddpa1 : Series::Y1;
            out.push_back(a);
            a.column = 2, a.series = t == TECH_DDPA ? Series::Ddpa2 : Series::Y2;
            out.push_back(a);
        }
        return out;
    }
    // clang-format off
    switch (t) {
    case 12: { // the view the double-click chose: charge or relative current
        auto area = full(e.m_bAbsolutePlot ? Series::Abs : Series::Bulk);
        area[0].plotMode = e.m_bAbsolutePlot ? 0 : 10;
        return area;
    }
    case 14: // the impedance procedures plot their own points
        return e.m_bImpBodeView ? halves(Series::None, Series::None, 0, 2, 3) : full(Series::None);
    case 17: case 28: return halves(Series::None, Series::None, 0, 0, 1);
    case 15:
        if (aux || second) return halves(Series::Y1, Series::Y2, aux ? 1 : 0);
        if (e.m_bCurrentRecording) return halves(Series::Y1, Series::AuxPoints, 0, 0, 12);
        return full(Series::Y1);
    case 24: return second ? halves(Series::Scaled1, Series::Scaled2) : full(Series::Scaled1);
    case 25:
        if (e.m_nScanMode == 3) return halves(Series::None, Series::None, 0, 0, 1);
        if (e.m_nScanMode == 4) return halves(Series::Y1, Series::Y2);
        return second ? halves(Series::Scaled1, Series::Scaled2) : full(Series::Scaled1);
    case 37:
        if (e.m_nNoiseMode == 2) return halves(Series::Y1, Series::Y2);
        break;
    case 39: { // surface interrogation: the probe's curve, the substrate's kept beside it
        std::vector<Area> areas = full(Series::Y1);
        areas.push_back(areas.front());
        areas.back().series = Series::AuxPoints;
        return areas;
    }
    default: break;
    }
    // clang-format on
    if (second) return halves(Series::Y1, Series::Y2);
    return full(t == TECH_TAFEL ? Series::Log : Series::Y1);
}

} // namespace

float NextLiveRange(float halfRange, float y) { return WidenRange(halfRange, y); }

float LiveHalfHeight(float value, float current)
{
    const double a = std::fabs(double(value));
    if (!(a > 0) || !std::isfinite(a)) return current; // nothing to round: the range stays
    double m, p;
    Decade(a, m, p);
    return static_cast<float>((m > 4.99 ? 10 : m >= 1.99 ? 5 : 2) * p);
}

void CRunEngine::LayOutLivePlot(DC* dc)
{
    m_fYRange = m_fPlotYRange;
    m_graph.m_fYMin = -m_fPlotYRange;
    m_graph.m_fYMax = m_fPlotYRange;
    StorePlotRanges(1);
    if (!dc) return;
    m_graph.m_bPenUp = 1;
    m_graph.DrawXAxis(*dc);
    m_graph.DrawYAxis(*dc);
}

void CRunEngine::PlotLivePoint(DC* dc, float x, float y)
{
    if (!dc) return;
    const double height = double(m_graph.m_fYMax) - m_graph.m_fYMin;
    double f = y;
    if (height > 0 && std::isfinite(f)) {
        while (f > m_graph.m_fYMax) f -= height;
        while (f < m_graph.m_fYMin) f += height;
    }
    m_graph.PlotPoint(*dc, x, static_cast<float>(f));
}

void CRunEngine::RedrawRunPlot(DC* dc)
{
    g_bRepaintWanted = 0;
    if (!dc) return;
    m_nClientWidth = g_nPlotWidth;
    m_nClientHeight = g_nPlotHeight;
    SetFullView(dc);
    m_graph.PaintBackground(*dc);
    const int aux = m_graph.m_bAuxVoltage, mode = m_graph.m_nPlotMode;
    for (const Area& a : RepaintLayout(*this)) {
        switch (a.where) {
        case Area::Left: SetLeftPlotArea(dc); break;
        case Area::Right: SetRightPlotArea(dc); break;
        case Area::Panel: SelectPanel(dc, a.column, a.panel); break;
        default: break;
        }
        m_graph.m_bAuxVoltage = a.auxTitles;
        if (a.plotMode >= 0) m_graph.m_nPlotMode = a.plotMode;
        m_graph.SetAxisTitles();
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
        PlotSeries(*this, dc, a.series);
    }
    m_graph.m_bAuxVoltage = aux;
    m_graph.m_nPlotMode = mode;
    m_graph.SetAxisTitles();
    SetFullView(dc);
    // The impedance points draw themselves.
    if (m_nTechnique == TECH_IMP) RedrawImpedancePoints(dc);
    if (m_nTechnique == TECH_IMPT || m_nTechnique == TECH_IMPE)
        for (int i = 0; i < m_nPoints; ++i)
            PlotIMPTPoint(dc, m_pfX[i], m_pfY[i], m_pfY[m_nDataLength / 2 + i]);
}

namespace {

// Grows plot 1's or plot 2's current axis when v outgrows it, then repaints that plot in
// the area selected now.
void GrowAxis(CRunEngine& e, CRunEngine::DC* dc, float v, int plot)
{
    if (g_bYFreezeDuringRun) return;
    CGraph& g = e.m_graph;
    const int t = e.m_nTechnique, mode = e.m_nScanMode;
    float& range = plot == 2 ? e.m_fYRange2 : e.m_fYRange;
    const bool probe = ProbeLike(e);
    // The probe curves keep their lower limit unless a value falls below it.
    const bool keepsLower = plot == 1 ? probe : (t == TECH_PAC || (t == TECH_PSC && mode != 4));
    const double a = std::fabs(double(v));
    bool lowerOnly = false;
    if (probe) {
        g.m_bNegateCurrent = plot == 2 ? e.m_nAxisWord2 : e.m_nAxisWord1;
        lowerOnly = v <= 0 && a <= 1.001 * range && v < g.m_fYMin;
    }
    if (!lowerOnly) {
        if (!(a > g.m_fYMax || a >= 1.001 * range) || !std::isfinite(a)) return;
        range = LiveHalfHeight(v, range);
    }
    const float r = range;
    g.m_bAuxVoltage = plot == 2 ? e.m_bAuxRecording : 0;
    if (t == TECH_CP) {
        g.m_bSecondElectrode = plot == 2 ? e.m_bSecondElectrode : 0;
        if (e.m_bCurrentRecording) g.m_nPlotMode = plot == 2 ? 12 : 0;
    }
    if (t == TECH_PSC) {
        g.m_nPlotMode = plot == 2 ? 1 : 0;
        g.m_nProbeQuantity = mode;
    }
    if (t == TECH_BE && plot == 1) {
        g.m_fYMin = 0;
        g.m_fYMax = r;
    } else if (keepsLower) {
        if (v < g.m_fYMin) g.m_fYMin = v;
        g.m_fYMax = r;
    } else {
        g.m_fYMin = -r;
        g.m_fYMax = r;
    }
    g.SetAxisTitles();
    if (dc) {
        g.PaintBackground(*dc);
        g.DrawXAxis(*dc);
        g.DrawYAxis(*dc);
    }
    e.StorePlotRanges(plot);
    Series s = plot == 2 ? Series::Y2 : Series::Y1;
    if (plot == 1) {
        if (t == TECH_BE) s = Series::Abs;
        else if (t == TECH_DPA && !e.m_bSecondElectrode) s = Series::Diff18;
        else if (t == TECH_DDPA) s = Series::Ddpa1;
        else if (probe) s = Series::Scaled1;
    } else {
        if (t == TECH_CP && e.m_bCurrentRecording) s = Series::AuxPoints;
        else if (t == TECH_DDPA) s = Series::Ddpa2;
        else if (probe) s = Series::Scaled2;
    }
    PlotSeries(e, dc, s);
}

} // namespace

void CRunEngine::CheckYRange(DC* dc, float y) { GrowAxis(*this, dc, y, 1); }

void CRunEngine::ToggleAbsolutePlot(DC* dc)
{
    if (!g_bAltLiveView || m_nPoints <= 2) return; // the request waits for a third point
    g_bAltLiveView = 0;
    m_bAbsolutePlot = m_bAbsolutePlot ? 0 : 1;
    if (!dc) return;
    SetFullView(dc);
    m_graph.PaintBackground(*dc);
    if (m_bAbsolutePlot) {
        // No charge yet (or none that counts): a nanocoulomb keeps the axis a real range.
        const double q = std::fabs(double(m_fCharge));
        m_graph.m_fYMin = 0;
        m_graph.m_fYMax = q > 0 && std::isfinite(q) ? float(q) : 1e-9f;
        m_graph.m_nPlotMode = 0;
    } else {
        m_graph.m_fYMax = 1.1f;
        m_graph.m_nPlotMode = 10;
    }
    m_fYRange = m_graph.m_fYMax;
    m_graph.SetAxisTitles();
    m_graph.DrawXAxis(*dc);
    m_graph.DrawYAxis(*dc);
    StorePlotRanges(1);
    m_graph.m_bPenUp = 1;
    // A first current of 0 gives relative currents of 0, never a division by it.
    PlotSeries(*this, dc, m_bAbsolutePlot ? Series::Abs : Series::Bulk);
}

void CRunEngine::CheckY2Range(DC* dc, float y) { GrowAxis(*this, dc, y, 2); }

void CRunEngine::CheckYRangeOf(DC* dc, float y, int first, int end, int plot)
{
    float& range = plot == 2 ? m_fYRange2 : m_fYRange;
    if (!(std::fabs(double(y)) >= 1.001 * range) || !std::isfinite(y)) return;
    range = LiveHalfHeight(y, range);
    m_graph.m_bAuxVoltage = plot == 2 ? m_bAuxRecording : 0;
    m_graph.SetAxisTitles();
    m_graph.m_fYMin = -range;
    m_graph.m_fYMax = range;
    if (dc) {
        m_graph.PaintBackground(*dc);
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
    }
    StorePlotRanges(plot);
    PlotSeries(*this, dc, plot == 2 ? Series::Y2 : Series::Y1, first, end);
}

void CRunEngine::RedrawWrapped(DC* dc, int first, int end)
{
    g_bRepaintWanted = 0;
    if (!dc) return;
    m_nClientWidth = g_nPlotWidth;
    m_nClientHeight = g_nPlotHeight;
    SetFullView(dc);
    m_graph.PaintBackground(*dc);
    const int aux = m_graph.m_bAuxVoltage;
    for (int plot = 1; plot <= (m_bAuxRecording ? 2 : 1); ++plot) {
        if (m_bAuxRecording) {
            if (plot == 1) SetLeftPlotArea(dc);
            else SetRightPlotArea(dc);
        }
        m_graph.m_bAuxVoltage = plot == 2;
        m_graph.SetAxisTitles();
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
        PlotSeries(*this, dc, plot == 2 ? Series::Y2 : Series::Y1, first, end);
    }
    m_graph.m_bAuxVoltage = aux;
    m_graph.SetAxisTitles();
    SetFullView(dc);
}

namespace {

// Symbol style of size 5 in a curve colour, pen and symbol rebuilt.
void SelectSymbolSet(CGraph& g, CRunEngine::DC* dc, int symbol, int colour)
{
    g.m_nSymbol = symbol;
    g.m_nSymbolSize = 5;
    g.m_crCurve = g_crColors[colour];
    if (!dc) return;
    g.SetCurvePen(*dc);
    g.SelectSymbol(*dc);
}

} // namespace

void CRunEngine::SelectFirstSymbol(DC* dc) { SelectSymbolSet(m_graph, dc, 2, 0); }

void CRunEngine::SelectSecondSymbol(DC* dc) { SelectSymbolSet(m_graph, dc, 3, 1); }

namespace {

// Moves a limit outwards in whole steps until it holds v; false for a value no step holds.
bool StepOut(float& limit, double v, double step, bool up)
{
    if (!std::isfinite(v)) return false;
    const double gap = up ? v - limit : limit - v;
    if (gap <= 0) return true;
    double n = std::ceil(gap / step);
    if (n > 1e6) return false; // a wild value: the axis stays
    double next = limit + (up ? n : -n) * step;
    if (up ? next < v : next > v) next += up ? step : -step;
    limit = static_cast<float>(next);
    return true;
}

// The probe scan curve re-plots log |Z| like the impedance techniques.
bool Impedance(int t) { return IsImpedanceTechnique(t) || t == TECH_PSC; }

// The axis grown in fixed steps (logarithmic current or magnitude, phase), then the plot
// repainted in the area selected now.
void ExpandInSteps(CRunEngine& e, CRunEngine::DC* dc, float v, int plot)
{
    CGraph& g = e.m_graph;
    if (g.m_fYMin <= v && v <= g.m_fYMax) return;
    const double step = plot == 1 ? 0.1 : 5;
    if (!StepOut(g.m_fYMax, v, step, true) || !StepOut(g.m_fYMin, v, step, false)) return;
    const int t = e.m_nTechnique;
    g.m_bAuxVoltage = 0;
    if (plot == 1) {
        if (t == TECH_IMP) g.m_nPlotMode = 2;
        else if (t == TECH_IMPT || t == TECH_PSC || t == TECH_IMPE) g.m_nPlotMode = 0;
    } else {
        if (t == TECH_IMP) g.m_nPlotMode = 3;
        else if (t == TECH_IMPT || t == TECH_IMPE) g.m_nPlotMode = 1;
    }
    g.SetAxisTitles();
    if (dc) {
        g.PaintBackground(*dc);
        g.DrawXAxis(*dc);
        g.DrawYAxis(*dc);
    }
    e.StorePlotRanges(plot);
    const bool impedance = Impedance(t) && !(plot == 2 && t == TECH_PSC);
    if (impedance) {
        if (plot == 1) e.SelectFirstSymbol(dc);
        else e.SelectSecondSymbol(dc);
    }
    const Series s = plot == 1 ? (impedance ? Series::LogMagnitude : Series::Log) : Series::Phase;
    PlotSeries(e, dc, s, 0, -1, t == TECH_IMP);
}

} // namespace

void CRunEngine::ExpandYRangeByTenths(DC* dc, float y) { ExpandInSteps(*this, dc, y, 1); }

void CRunEngine::ExpandYRangeByFives(DC* dc, float y) { ExpandInSteps(*this, dc, y, 2); }

void CRunEngine::FitYRangeToValues(DC* dc, float a, float b)
{
    CGraph& g = m_graph;
    if (g.m_fYMin < std::min(a, b) && g.m_fYMax > std::max(a, b)) return;
    const double high = std::max(double(m_fZReMax), -double(m_fZImMin));
    const double low = std::min(double(m_fZReMin), -double(m_fZImMax));
    // Extremes that give no scale (none positive yet, or not finite) keep the axes.
    if (!(high > 0) || !std::isfinite(high) || !std::isfinite(low)) return;
    float l, u;
    NyquistLimits(m_fZReMin, m_fZReMax, m_fZImMin, m_fZImMax, l, u);
    g.m_fXMin = g.m_fYMin = l;
    g.m_fXMax = g.m_fYMax = u;
    g.SetAxisTitles();
    if (dc) {
        g.PaintBackground(*dc);
        g.DrawXAxis(*dc);
        g.DrawYAxis(*dc);
    }
    StorePlotRanges(1);
    PlotSeries(*this, dc, Series::Nyquist);
}

void CRunEngine::StatusLine(DC* dc, int y, const char* text)
{
    if (dc) dc->TextOut(100, y, text);
}

void CRunEngine::LiveTick()
{
    const uint32_t now = vnk::GetTickCount();
    if (now - m_dwLastPump < kLivePumpMs) return;
    m_dwLastPump = now;
    PumpMessages();
}
