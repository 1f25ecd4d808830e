// CViewMouse: the manual-results measurement: peak and wave baselines, Tafel and
// chronoamperometric fit lines, and the three-point circle of impedance plots.
#include "view/mouse/CViewMouse.h"

#include "document/CRoDoc.h"
#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueTraits.h"
#include "view/CPeakBaseline.h"
#include "view/NumberText.h"
#include "view/ViewMessages.h"

#include <cmath>
#include <cstdio>

namespace {

// TPA is measured here with or without a potential step (its lines then read in volts).
bool IsAmperometric(int t) { return IsAmperometricTechnique(t) || t == TECH_TPA; }

std::string Exp(float v, int decimals)
{
    char buf[64];
    FormatExponentText(v, decimals, 5, buf, sizeof buf);
    return buf;
}

template <class... A> std::string Format(const char* f, A... a)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a...);
    return buf;
}
} // namespace

bool CViewMouse::RoomForLines() const
{
    // Asks for 3.5 steps, the height lineBlock uses (1 + 1 + 1.5). With a step of 250 the last
    // starting line that passes is 34.5, where 875 units are left.
    return 9500 - double(m_nLineStep) * m_fTextLine >= 3.5 * m_nLineStep;
}

void CViewMouse::WriteLine(const std::string& text, float step)
{
    m_resultTexts.push_back({8000, 9500 - int(m_nLineStep * m_fTextLine), text});
    m_fTextLine += step;
}

// The count tells which line this release ends. Once the technique has its lines,
// MeasureManualResult computes the values and stores the result lines, and the texts follow.
void CViewMouse::FinishManualLine(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    const int t = d->m_nDataTechnique;
    if (t == TECH_IMP) {
        FinishCircle(p);
        return;
    }
    const int k = m_picks.count;
    if (k == 0) m_picks.lineEnd = p;
    else if (k == 1) m_picks.line2End = p;
    const vnk::POINT start = k == 0 ? m_picks.lineStart : m_picks.line2Start;
    // A line without horizontal extent (a click) is dropped; Tafel's second line is a marker.
    if (k <= 1 && p.x == start.x && !(k == 1 && t == TECH_TAFEL)) return;
    ++m_picks.count;

    auto lineBlock = [&] {
        m_bMeasureDone = 1;
        if (!MeasureManualResult()) return;
        if (!RoomForLines()) {
            vnk::Prompt::Beep();
            return;
        }
        WriteLine("Slp = " + Exp(m_fFitSlope, 4));
        WriteLine("Int = " + Exp(m_fFitIntercept, 4));
        WriteLine(Format("Cor = %.5f", double(m_fFitCorrelation)), 1.5f);
    };
    const bool rPot = g_bPeakRetentionTime != 0, rHalf = g_bPeakHalfWidth != 0,
               rCur = g_bPeakCurrent != 0, rArea = g_bPeakArea != 0;
    const int shape = d->m_anDataPeakSettings[0];
    if (t == TECH_TAFEL) {
        if (m_picks.count < 2) return;
        // The count steps back over the marker because StoreFitLine chooses its line by the count.
        // The marker is still used: its ends are read into the measurement before the fit line is
        // stored.
        m_picks.count = 1;
        lineBlock();
    } else if (t == TECH_CA || t == TECH_CC) {
        lineBlock();
    } else if (IsAmperometric(t)) {
        m_bMeasureDone = 1;
        if (!MeasureManualResult() || m_fPeakHeight == 0) return;
        if (!RoomForLines()) {
            vnk::Prompt::Beep();
            return;
        }
        if (m_picks.count != 2) return;
        const bool volts = t == TECH_TPA && d->m_fDataIncrE != 0;
        if (rPot) WriteLine(Format(volts ? "Ep = %.3fV" : "tp = %.3fs", double(m_fPeakX)));
        if (rCur) WriteLine("ip = " + Exp(m_fPeakHeight, 3) + "A");
        if (rArea && shape == 0) WriteLine("Ap = " + Exp(m_fPeakArea, 3) + "C");
        if (rHalf && shape == 0)
            WriteLine(Format(volts ? "Hpw = %.3fV" : "Hpw = %.3fs", double(m_fPeakHalfWidth)));
        if (rPot || rCur || rArea || rHalf) m_fTextLine += 0.5f;
    } else {
        // A wave needs two baselines. Returning with m_bMeasureDone still 0 lets the next press
        // begin the second one and keep the first.
        if (shape == 2 && m_picks.count < 2) return;
        m_bMeasureDone = 1;
        if (!MeasureManualResult() || m_fPeakHeight == 0) return;
        if (!RoomForLines()) {
            vnk::Prompt::Beep();
            return;
        }
        // StorePickPoint has raised the count by one for the line marking the height: 2 means a
        // peak over one drawn baseline, 3 a wave over two.
        if (m_picks.count == 2) {
            if (rPot) WriteLine(Format("Ep = %.3fV", double(m_fPeakX)));
            if (rHalf) WriteLine(Format("Eh = %.3fV", double(m_fPeakHalfX)));
            if (rCur) WriteLine("ip = " + Exp(m_fPeakHeight, 3) + (t == TECH_PSA ? "s/V" : "A"));
            if (rArea) {
                const char* unit = t == TECH_CV || t == TECH_LSV || t == TECH_STEP ? "C"
                                   : t == TECH_PSA                                 ? "s"
                                                                                   : "VA";
                WriteLine((shape == 0 ? "Ap = " : "Ah = ") + Exp(m_fPeakArea, 3) + unit);
            }
        } else if (m_picks.count == 3) {
            if (rPot) WriteLine(Format("Ew = %.3fV", double(m_fPeakX)));
            if (rCur) WriteLine("iw = " + Exp(m_fPeakHeight, 3) + "A");
        }
        if (rPot || rCur || rArea) m_fTextLine += 0.5f;
    }
}

// Collects one point per release in three line ends, while the count stays 0 so that no line is
// drawn through them. The third release fits the circle.
void CViewMouse::FinishCircle(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    vnk::POINT* slot[3] = {&m_picks.line2End, &m_picks.line3Start, &m_picks.line3End};
    if (m_nCirclePicks < 0 || m_nCirclePicks > 2) m_nCirclePicks = 0;
    *slot[m_nCirclePicks] = p;
    if (++m_nCirclePicks < 3) return;
    // Reset before the fit, so that three points on one line also leave the counter ready for a
    // new set.
    m_nCirclePicks = 0;
    m_bMeasureDone = 1;
    const ViewGeometry& g = m_geom;
    CircleFit c;
    if (!FitCircle(LogicalToDataX(g, slot[0]->x), LogicalToDataY(g, slot[0]->y),
                   LogicalToDataX(g, slot[1]->x), LogicalToDataY(g, slot[1]->y),
                   LogicalToDataX(g, slot[2]->x), LogicalToDataY(g, slot[2]->y), c))
        return; // points on one line: no circle, no text
    m_circle = c;
    m_circlePoints.clear();
    m_circleBreaks.clear();
    bool joined = false;
    for (int i = 0; i < 360; ++i) {
        const double a = i / 360.0 * 3.1415926 * 2;
        const float x = float(c.r * std::cos(a) + c.x), y = float(c.r * std::sin(a) + c.y);
        const bool visible =
            d->m_fDataPlotXMin <= x && x <= d->m_fDataPlotXMax && 0 <= y && y <= d->m_fDataPlotYMax;
        if (!visible) {
            joined = false;
            continue;
        }
        // The size before the push is the index of the point about to be added: ten visible
        // points, a hidden stretch and another visible point give breaks at 0 and 10.
        if (!joined) m_circleBreaks.push_back(int(m_circlePoints.size()));
        m_circlePoints.push_back({DataToLogicalX(g, x), DataToLogicalY(g, y)});
        joined = true;
    }
    WriteLine(Format("Xorg=%.3f  Yorg=%.3f ", double(c.x), double(c.y)));
    WriteLine(Format("Diameter = %.3f  ", 2.0 * c.r));
    WriteLine(Format("Xleft = %.3f  ", double(c.xLeft)));
    WriteLine(Format("Xright = %.3f  ", double(c.xRight)));
    WriteLine(Format("Ymax = %.3f  ", double(c.yMax)), 2.0f);
}

// Fills a CPeakBaseline with the shown points and the picks in data units, sets polarity and step
// by technique, lets it measure, then stores the values and the lines for Overlay(). On false the
// results of the last measurement stay.
bool CViewMouse::MeasureManualResult()
{
    CRoDoc* d = m_pDoc;
    const ViewGeometry& g = m_geom;
    const int t = d->m_nDataTechnique;
    const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
    CPeakBaseline pb(d->m_nArrayLength);
    pb.m_bCathodicPositive = g_bCathodicPositive;
    pb.m_nTechnique = t;
    pb.m_nPoints = d->m_nDataPoints;
    pb.m_nFirst = first;
    pb.m_nLast = last;
    pb.m_nStepPoints = d->m_nDataFirstStepPoints;
    pb.m_nPeakShape = d->m_anDataPeakSettings[0];
    pb.m_nPeakPolarity = d->m_anPeakSettings[1];
    pb.m_fIncrE = d->m_fDataIncrE;
    pb.m_fScanPolarity = d->m_fDataInitPN;
    pb.m_fSampleInterval = d->m_fDataSampleInterval;
    const vnk::POINT picks[4] = {m_picks.lineStart, m_picks.lineEnd, m_picks.line2Start,
                                 m_picks.line2End};
    for (int i = 0; i < 4; ++i) {
        pb.m_afPickX[i] = LogicalToDataX(g, picks[i].x);
        pb.m_afPickY[i] = LogicalToDataY(g, picks[i].y);
    }
    const float y1 = pb.m_afPickY[0], y2 = pb.m_afPickY[1];
    const int pol = int(pb.m_fScanPolarity);
    switch (t) {
    case 0:
    case 2:
        // On even segments the polarity is turned round: 1 becomes 0 and 0 becomes 1.
        if (d->m_nDataSegmentFrom % 2 == 0) pb.m_fScanPolarity = 1 - pb.m_fScanPolarity;
        break;
    case TECH_CA:
    case TECH_CC: {
        // Both ends must lie strictly on one side of zero; an end at exactly 0 fails. The side
        // then picks the step: for TECH_CC above is 1 and below is 2, while TECH_CA swaps them
        // when the initial polarity is 1.
        const bool above = y1 > 0 && y2 > 0, below = y1 < 0 && y2 < 0;
        if (!above && !below) {
            ShowViewError(3);
            return false;
        }
        // Chronoamperometry follows the initial polarity; the reverse step needs two steps.
        if (above) pb.m_nStep = t == TECH_CA && pol != 0 ? 2 : 1;
        else if (t == TECH_CA && pol == 1) pb.m_nStep = 1;
        else if (d->m_fDataSegments >= 1.1f) pb.m_nStep = 2;
        else {
            ShowViewError(2);
            return false;
        }
        break;
    }
    case 9:
    case 10:
        if (d->m_nDataPlotMode == 0) pb.m_fScanPolarity = 0;
        break;
    case TECH_PSA: pb.m_fScanPolarity = 0; break;
    case 27:
    case 39:
        // The polarity comes from the data here: X running from 0.1 to 0.6 gives 1, from 0.6 to
        // 0.1 gives 0. An empty range is skipped, since last - 1 would lie before first.
        if (t == TECH_SSF || (d->m_nDataPlotMode == 0 && d->m_nScanDirection == 0) ||
            (d->m_nDataPlotMode == 1 && d->m_nPlotChannel == 0))
            if (last > first)
                pb.m_fScanPolarity = d->m_pfDataX[last - 1] > d->m_pfDataX[first] ? 1.0f : 0.0f;
        break;
    default: break;
    }
    for (int i = first; i < last; ++i) {
        pb.m_x[size_t(i)] = d->m_pfDataX[i];
        pb.m_y[size_t(i)] = d->m_pfDataY[i];
    }
    if (!pb.Measure()) {
        m_bCaptured = 0;
        return false;
    }
    m_fFitSlope = pb.m_fSlope;
    m_fFitIntercept = pb.m_fIntercept;
    m_fFitCorrelation = pb.m_fCorrelation;
    const auto X = [&](int i) { return pb.m_x[size_t(i)]; };
    const auto Y = [&](int i) { return pb.m_y[size_t(i)]; };
    if (t == TECH_TAFEL) {
        // The line is stored while the intercept still means the value at X = 0. After that it is
        // replaced by the value at the end of range 2: slope 5 and intercept -2 at X = 0.2 give
        // -1.
        StoreFitLine(g, m_picks, m_fFitSlope, m_fFitIntercept, X(pb.m_nRange2End),
                     X(pb.m_nRange1Start), X(pb.m_nRange1End));
        m_fFitIntercept = float(double(m_fFitSlope) * X(pb.m_nRange2End) + m_fFitIntercept);
    } else if (t == TECH_CA || t == TECH_CC) {
        // Passing 0 as one of the three X values extends the fit line to X = 0, as far as the axis
        // ranges show it.
        StoreFitLine(g, m_picks, m_fFitSlope, m_fFitIntercept, 0, X(pb.m_nRange1Start),
                     X(pb.m_nRange1End));
    } else if (pb.m_nPeakShape == 0 || pb.m_nPeakShape == 1) {
        if (pb.m_nPeakShape == 0)
            m_fPeakHalfWidth = std::fabs(X(pb.m_nHalfBefore) - X(pb.m_nHalfAfter));
        m_fPeakX = X(pb.m_nPeakIndex);
        m_fPeakHalfX = X(pb.m_nHalfBefore);
        m_fPeakHeight = pb.m_fHeight;
        m_fPeakArea = pb.m_fArea;
        // Dividing the area by the scan rate turns volt-amperes into coulombs: 2e-6 VA at 0.1 V/s
        // is 2e-5 C.
        if ((t == TECH_CV || t == TECH_LSV) && d->m_fDataScanRate != 0)
            m_fPeakArea = float(double(m_fPeakArea) / d->m_fDataScanRate);
        if (m_fPeakHeight != 0) {
            const int i = pb.m_nPeakIndex;
            // The start has to go first: storing the end raises the count, and a start stored
            // after it would land on another line. With Y = 8e-6 and a height of 5e-6 the line
            // begins at 3e-6.
            StorePickPoint(g, m_picks, X(i), float(double(Y(i)) - m_fPeakHeight), false);
            StorePickPoint(g, m_picks, X(i), Y(i), true);
        }
    } else if (pb.m_nPeakShape == 2) {
        m_fPeakX = X(pb.m_nPeakIndex);
        m_fPeakHeight = pb.m_fHeight;
        if (m_fPeakHeight != 0) {
            StorePickPoint(g, m_picks, m_fPeakX, pb.m_fWaveBase, false);
            StorePickPoint(g, m_picks, m_fPeakX, float(double(pb.m_fWaveBase) + m_fPeakHeight),
                           true);
        }
    }
    return true;
}
