// What the probe procedures share: the probe pulses' words, the folding of a shown value
// into the live range, the second curve moved behind the first at the end, the quiet-time
// readings and the two colour-scale boxes of a two-channel image.
#include "run/probe/ProbeShared.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "stage/CStageSender.h"
#include "stage/StageGlobals.h"
#include "stage/StageProtocol.h"

#include <cmath>
#include <cstdio>

void probe::SetElectrodes(CRunEngine& e, bool potentiometry)
{
    if (potentiometry) {
        e.SetSensitivity(0);
        e.SetPotentials(0, 0);
        e.SetSecondPotential(0);
    } else {
        e.SetSensitivity(e.m_wSensitivity);
        HoldElectrodes(e);
    }
}

void probe::HoldElectrodes(CRunEngine& e)
{
    e.SetPotentials(0, e.m_fProbeE);
    e.SetSecondPotential(e.m_fSubstrateE);
}

namespace {
// Needs incr above 0, which both callers check, since doubling zero would loop forever. A line of
// 100000 um at 1 um becomes 2 um, or 50000 points.
float FitLineIncrement(double absD, float incr)
{
    while (absD / incr >= probe::kMaxScanPoints) incr *= 2;
    return incr;
}
} // namespace

float probe::LineIncrement(CRunEngine& e, double absD)
{
    const float incr = e.m_fIncrDist;
    if (!(incr > 0)) {
        e.RefuseRun(RUNERR_X_POINTS);
        return 0;
    }
    e.m_fIncrDist = FitLineIncrement(absD, incr);
    return e.m_fIncrDist;
}

int probe::LinePoints(double absD, float incr)
{
    if (!(incr > 0)) return 0;
    // The 0.001 keeps a quotient just under a whole number from losing a point: 0.7f / 0.1f is
    // 6.9999998 and counts as 7. Unlike LineIncrement, this leaves m_fIncrDist alone.
    return int(absD / FitLineIncrement(absD, incr) + 0.001);
}

bool probe::StepperFollowsPointRate(CRunEngine& e, float distance)
{
    const double top = e.m_fStepperMaxSpeed, time = e.m_fIncrTime, d = std::fabs(double(distance));
    // A time that is no longer than zero has the transfer check's refusal.
    if (!(time > 0) || !(top > 0) || d <= top * time * (1 + 1e-6)) return true;
    // d / top rounded up to four figures, so that the time named is one the motor follows.
    const double least = d / top;
    const double unit = std::pow(10.0, std::floor(std::log10(least)) - 3);
    // For 10 um at 30 um/s, least is 0.33333 s, unit is 0.0001 and the time shown is 0.3334 s.
    // Taking off 1e-6 keeps an exact value such as 0.5 from being rounded up by a floating-point
    // residue.
    const double shown = std::ceil(least / unit - 1e-6) * unit;
    char text[320];
    std::snprintf(text, sizeof text,
                  "The stepper motor moves at most %.0f um/s, slower than Incr. Dist / Incr. Time "
                  "(%.0f um/s): the points would not lie Incr. Dist apart.\n"
                  "Please set Incr. Time to at least %.4g s.",
                  top, d / time, shown);
    e.m_bRunRefused = 1;
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONSTOP, "Error");
    return false;
}

void probe::PaintAxes(CRunEngine& e, CRunEngine::DC* dc)
{
    if (!dc) return;
    e.m_graph.PaintBackground(*dc);
    e.m_graph.SetAxisTitles();
    e.m_graph.DrawXAxis(*dc);
    e.m_graph.DrawYAxis(*dc);
}

// Each range is checked right after its plot area is selected and before the value is folded,
// because the folding uses the limits then in m_graph. The ranges are checked even without a DC.
void probe::PlotTwoChannels(CRunEngine& e, CRunEngine::DC* dc, float x, float y1, float y2)
{
    e.SetLeftPlotArea(dc);
    e.CheckYRange(dc, y1);
    if (dc) e.m_graph.PlotPoint(*dc, x, e.FoldIntoYRange(y1));
    e.SetRightPlotArea(dc);
    e.CheckY2Range(dc, y2);
    if (dc) e.m_graph.PlotPoint(*dc, x, e.FoldIntoYRange(y2));
    e.SetFullView(dc);
}

bool probe::NudgeFrequency(CRunEngine& e, bool constantImpedance)
{
    // 1000 Hz becomes 999.9 Hz. The nudged value stays in m_fFrequency on a false return too.
    e.m_fFrequency *= 0.9999f;
    const float f = e.m_fFrequency;
    if (constantImpedance && !(f > 900)) {
        vnk::Prompt::MessageBox("The constant impedance mode measures above 900 Hz.", "Warning",
                                vnk::MB_OK);
        return false;
    }
    if (!constantImpedance && CRunEngine::ProbeImpedanceBand(f) < 0) {
        vnk::Prompt::MessageBox("The probe impedance is measured above 10 uHz.", "Warning",
                                vnk::MB_OK);
        return false;
    }
    return true;
}

bool probe::QuietTimeGoesOn(CRunEngine& e, bool& stopped)
{
    e.PumpMessages();
    if (g_bStopRequest) {
        stopped = true;
        return false;
    }
    if (g_bSkipWaitRequest) {
        // The skip request is cleared here so that it ends one wait and not the next as well. The
        // stop request is left set.
        g_bSkipWaitRequest = 0;
        return false;
    }
    return true;
}

// The caller sets the sample count and channel word beforehand. One command yields both sums, so
// the second is read straight after the first; s2 is untouched when two is false.
bool probe::ReadQuietSums(CRunEngine& e, bool two, double& s1, double& s2)
{
    e.SendCommand(kCmdAdcSum);
    if (!e.m_bLinkOk) return false;
    CStageSender reader(e.m_link);
    if (!reader.ReadReply(4, vnk::stage::kStageReplyMs + 200, s1) ||
        (two && !reader.ReadReply(4, vnk::stage::kStageReplyMs, s2))) {
        e.m_bLinkOk = 0;
        ShowRunError(RUNERR_LINK_FAILED);
        return false;
    }
    return true;
}

void probe::TakeCurveSigns(CRunEngine& e)
{
    e.m_fYScale1 = e.m_fCurrentSign;
    e.m_fYScale2 = e.m_fCurrentSign2;
    e.m_nAxisWord1 = e.m_bNegativeI0;
    e.m_nAxisWord2 = e.m_bNegativeI02;
}

// The caller must pass n above 0, as it divides the sums unchecked. A current of exactly 0 takes
// the positive sign. Without the second channel its current, sign and flag keep their earlier
// values.
void probe::TakeQuietCurrents(CRunEngine& e, bool two, double s1, double s2, double n)
{
    g_fProbeCurrent = engine::Signed(e, engine::Volts(e, s1 / n, 1), e.m_fSensitivity);
    g_bShowProbeCurrent = 1;
    e.m_fCurrentSign = g_fProbeCurrent < 0 ? -1.0f : 1.0f;
    e.m_bNegativeI0 = g_fProbeCurrent < 0;
    if (!two) return;
    g_fProbeCurrent2 = engine::Signed(e, engine::Volts(e, s2 / n, 2), e.m_fSensitivity2);
    g_bShowSubstrateCurrent = 1;
    e.m_fCurrentSign2 = g_fProbeCurrent2 < 0 ? -1.0f : 1.0f;
    e.m_bNegativeI02 = g_fProbeCurrent2 < 0;
}

// One graph object serves both boxes, so range and negation are loaded before each drawing.
// Afterwards it still holds those of image 2.
void probe::DrawImageAxesPair(CRunEngine& e, CRunEngine::DC* dc)
{
    CGraph& g = e.m_graph;
    e.SetLeftPlotArea(dc);
    g.m_fZMin = e.m_fImage1ZMin, g.m_fZMax = e.m_fImage1ZMax;
    g.m_bNegateCurrent = e.m_bNegativeI0;
    if (dc) g.DrawImageAxes(*dc);
    e.SetRightPlotArea(dc);
    g.m_fZMin = e.m_fImage2ZMin, g.m_fZMax = e.m_fImage2ZMax;
    g.m_bNegateCurrent = e.m_bNegativeI02;
    if (dc) g.DrawImageAxes(*dc);
    e.SetFullView(dc);
    g.m_nAspectX = e.m_nClientWidth;
    g.m_nAspectY = e.m_nClientHeight;
}

void CRunEngine::PrepareProbePulses()
{
    const float times[3] = {m_fPulseDuration, m_fPulse2Duration, m_fDelayTime};
    for (int i = 0; i < 3; ++i) {
        SetSampleTimer(times[i]);
        // SetSampleTimer works through the same members for each time, so its words are copied out
        // before the next call. RunPACApproach can then set the timer for Incr Time without losing
        // them.
        m_awStepTable1[i] = m_wTimerReload;
        m_awStepTable2[i] = m_wTimerMode;
        m_awStepTable3[i] = m_dwTimerDivider;
    }
    // The pulse words are offsets from Probe E: a pulse to 0.5 V from 0.2 V is converted as 0.3 V.
    m_nPulseEWord = int32_t(PotentialToDacWord(m_fPulseE - m_fProbeE));
    m_nPulse2EWord = int32_t(PotentialToDacWord(m_fPulse2E - m_fProbeE));
}

float CRunEngine::FoldIntoYRange(float value) const
{
    const float span = m_graph.m_fYMax - m_graph.m_fYMin;
    // With no positive span the loops could not end, so the value returns unchanged. In a range of
    // 0 to 10, 23 folds to 3, while a value on either limit stays.
    if (span > 0) {
        while (value > m_graph.m_fYMax) value -= span;
        while (value < m_graph.m_fYMin) value += span;
    }
    return value;
}

// The second curve is recorded from the middle of m_pfY. With a length of 1000 and 200 points,
// entries 500 to 699 move to 200 to 399 and the X values are repeated. Copying upwards is sound
// while n is at most half, since no source is overwritten before it is read. m_nPoints still
// counts one curve.
void CRunEngine::AppendSecondCurve()
{
    const int n = m_nPoints, half = m_nDataLength / 2;
    for (int k = 0; k < n && n + k < m_nDataLength; ++k) {
        m_pfX[n + k] = m_pfX[k];
        m_pfY[n + k] = m_pfY[half + k];
    }
}
