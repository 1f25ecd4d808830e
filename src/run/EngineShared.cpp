#include "run/EngineShared.h"

#include "platform/DrawSurface.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cmath>

namespace engine {

float NearestMillivolt(float si)
{
    const float r = static_cast<float>(vnk::TruncUnchecked(double(si) / 0.001 + 0.49) * 0.001);
    return r > 0 ? r : 0.001f; // a zero interval from a macro: the smallest the sweep takes
}

bool RunPreStart(CRunEngine& e, CRunEngine::DC* dc, bool withDeposition)
{
    return RunConditioning(e, dc, withDeposition) && RunCellOnAndQuiet(e, dc);
}

bool RunConditioning(CRunEngine& e, CRunEngine::DC* dc, bool withDeposition)
{
    e.KnockDrops();
    const bool precond = TakesPreconditioning(e);
    const bool deposit = withDeposition && e.m_bStrippingMode && e.m_fDepositionTime > 0;
    if (precond || deposit) {
        e.CellOn();
        if (e.RunPreconditioning(dc) || (withDeposition && e.RunDeposition(dc))) return false;
        e.CellOff();
    }
    return true;
}

bool TakesPreconditioning(const CRunEngine& e)
{
    return e.m_bPrecondition &&
           (e.m_fPrecondT[0] > 0 || e.m_fPrecondT[1] > 0 || e.m_fPrecondT[2] > 0);
}

namespace {

// The preconditioning's holds with the cell connected for them; false when a stop ended them.
// The words go to the first hold's potential before the cell connects: otherwise it would
// carry what they were left at (0 V after a run) while the range and switch 91 change.
bool HoldPreconditioningOnCell(CRunEngine& e, CRunEngine::DC* dc)
{
    for (int k = 0; k < 3; ++k)
        if (e.m_fPrecondT[k] != 0) {
            e.SetPotentials(0, e.m_fPrecondE[k]);
            break;
        }
    e.CellOn();
    return e.RunPreconditioning(dc) == 0;
}

} // namespace

bool RunPreconditioningOnCell(CRunEngine& e, CRunEngine::DC* dc)
{
    if (!TakesPreconditioning(e)) return true;
    if (!HoldPreconditioningOnCell(e, dc)) return false;
    e.CellOff();
    return true;
}

void CellOffForOwnControl(CRunEngine& e)
{
    if (e.m_bCellOnBetweenRuns) e.OpenCellOntoDummy();
    else e.CellOff();
}

bool RunPreconditioningBeforeOwnControl(CRunEngine& e, CRunEngine::DC* dc)
{
    if (!TakesPreconditioning(e)) return true;
    if (!HoldPreconditioningOnCell(e, dc)) return false;
    CellOffForOwnControl(e);
    return true;
}

bool RunCellOnAndQuiet(CRunEngine& e, CRunEngine::DC* dc)
{
    e.CellOn();
    if (e.RunQuietTime(dc) || !e.m_bLinkOk) return false;
    if (e.m_bRdeDuringRun) e.RdeOn();
    else e.RdeOff();
    return true;
}

namespace {

// The silence allowed after `dueSeconds`, the instrument's own time to the next bytes.
uint32_t ReadLimitMs(double marginMs, double dueSeconds)
{
    return static_cast<uint32_t>(std::min(marginMs + 1000.0 * dueSeconds, 4e9));
}

} // namespace

void SetReadLimit(CRunEngine& e, double pointSeconds, double storedSweepSeconds)
{
    // The next reading is due one point after the last, a stored sweep's data once the sweep
    // has run: a silence a second past that is a mute, hung or unplugged instrument, and a
    // loaded machine that holds the instrument or the program back a moment is still ridden
    // out.
    e.m_nReadLimitMs =
        ReadLimitMs(kSilenceMarginMs, pointSeconds + kStoredSweepMargin * storedSweepSeconds);
}

double TimerSeconds(const CRunEngine& e)
{
    const double counts = 65536.0 - (e.m_wTimerReload & 0xFFFF);
    const double divider = e.m_dwTimerDivider > 0 ? double(e.m_dwTimerDivider) : 1.0;
    switch (e.m_wTimerMode) {
    case 1: return counts * 12 * 1e-8;
    case 2: return counts * divider * 1e-8;
    case 3: return counts * 12 * divider * 1e-8;
    default: return counts * 1e-8;
    }
}

double SummedRecordSeconds(double periods, double periodSeconds, double summed,
                           double codesPerPeriod)
{
    return periods * periodSeconds + summed * codesPerPeriod * kSecondsPerCodeSummed;
}

double ImpedanceRecordSeconds(const CRunEngine& e, int b)
{
    const double sample = b <= 2 ? std::max<double>(std::max(1, e.m_wAcqOption[1] & 0xFFFF) / 5e7,
                                                    e.m_fSampleInterval)
                                 : TimerSeconds(e);
    return double(e.m_dwPointCount & 0xFFFF) * sample * std::max(1, e.m_wAcqParam6 & 0xFFFF);
}

double QuadratureSeconds(const CRunEngine& e)
{
    const uint32_t n = e.m_dwPointCount & 0xFFFF;
    const double period = (n ? n : 4096) * TimerSeconds(e);
    return (std::max(1, e.m_wAcqParam6 & 0xFFFF) + (e.m_wAcqParam1 & 0xFFFF)) * period;
}

double GalvanostaticSeconds(const CRunEngine& e, bool everyCode)
{
    const int points = std::max(4, int(e.m_dwPointCount & 0xFFFF));
    const int perPoint = e.m_wAverageCount & 0xFFFF;
    const int quarter = points / 4;
    const int codes = 4 * (everyCode || perPoint == 0 ? quarter : std::min(perPoint, quarter));
    const double cycles = std::max(1, e.m_wAcqParam6 & 0xFFFF);
    const double periods = cycles + (e.m_wAcqParam1 & 0xFFFF);
    return SummedRecordSeconds(periods, points * TimerSeconds(e), cycles, codes);
}

AcquisitionReadLimit::AcquisitionReadLimit(CRunEngine& e, double seconds)
    : m_e(e), m_nBefore(e.m_nReadLimitMs)
{
    e.m_nReadLimitMs = ReadLimitMs(kAcquisitionMarginMs, kStoredSweepMargin * seconds);
}

AcquisitionReadLimit::~AcquisitionReadLimit() { m_e.m_nReadLimitMs = m_nBefore; }

float Volts(const CRunEngine& e, double word, int channel)
{
    const bool two = channel == 2;
    const double range = two ? e.m_fAdcRange2 : e.m_fAdcRange1;
    const double offset = two ? e.m_fAdcOffset2 : e.m_fAdcOffset1;
    const double gain = two ? e.m_fAdcGain2 : e.m_fAdcGain1;
    return static_cast<float>(((word - 32768) * range / 32768 - offset) / (gain != 0 ? gain : 1.0));
}

float Signed(const CRunEngine& e, double v, double scale)
{
    const float value = static_cast<float>(-v * scale);
    return e.m_bCathodicPositive ? value : -value;
}

void ApplySensitivityCode(CRunEngine& e, int code)
{
    e.m_fSensInUse = e.SensitivityToScale(code);
    if (e.m_nAccessory == 3) e.m_fSensInUse = static_cast<float>(e.m_fSensInUse / 10.0);
}

float ChannelOneCurrent(CRunEngine& e, CRunEngine::DC* dc, double word)
{
    const float volts = Volts(e, word, 1);
    CheckOverflow(e, dc, volts, 1);
    return Signed(e, volts, e.m_fSensInUse);
}

void NoteOverflow(CRunEngine& e, int32_t& flag, int channel)
{
    if (!flag) vnk::Prompt::Beep();
    flag = 1;
    ++e.m_anOverflowReadings[channel == 2 ? 1 : 0];
}

void CheckOverflow(CRunEngine& e, CRunEngine::DC* dc, float volts, int channel)
{
    if (!(std::fabs(volts) > e.m_fOverflowLevel)) return;
    NoteOverflow(e, e.m_bOverflow, channel);
    if (dc) {
        if (channel == 2) dc->TextOut(5100, e.m_nStatusY2, "Ch 2 Overflow!");
        else dc->TextOut(100, e.m_nStatusY2, "Overflow!");
    }
}

bool CheckChannelOverflow(CRunEngine& e, CRunEngine::DC* dc, float volts, int channel,
                          const char* text)
{
    if (!(std::fabs(volts) > e.m_fOverflowLevel)) return false;
    NoteOverflow(e, channel == 2 ? e.m_bOverflow2 : e.m_bOverflow, channel);
    if (dc) dc->TextOut(channel == 2 ? 5100 : 100, e.m_nStatusY2, text);
    return true;
}

void PlotOnHalf(CRunEngine& e, CRunEngine::DC* dc, HalfPens& c, int plot, float x, float y)
{
    const int k = plot - 1;
    if (plot == 1) e.SetLeftPlotArea(dc);
    else e.SetRightPlotArea(dc);
    e.m_graph.m_bPenUp = c.penUp[k];
    if (dc && !c.penUp[k]) dc->MoveTo(c.lastX[k], c.lastY[k]);
    if (plot == 1) e.CheckYRange(dc, y);
    else e.CheckY2Range(dc, y);
    e.PlotLivePoint(dc, x, y);
    c.penUp[k] = e.m_graph.m_bPenUp;
    if (dc) {
        const vnk::POINT p = dc->GetCurrentPosition();
        c.lastX[k] = p.x;
        c.lastY[k] = p.y;
    }
}

void ArrangeChannels(CRunEngine& e)
{
    const int n = e.m_nPoints, half = e.m_nDataLength / 2;
    for (int k = 0; k < n; ++k) {
        e.m_pfX[n + k] = e.m_pfX[k];
        e.m_pfY[n + k] = e.m_pfY[half + k];
    }
}

void LayOutHalves(CRunEngine& e, CRunEngine::DC* dc, float xMin, float xMax)
{
    CGraph& g = e.m_graph;
    e.m_fYRange = e.m_fPlotYRange;
    e.m_fYRange2 = e.m_fPlotYRange2;
    e.m_fPlot1XMin = e.m_fPlot2XMin = xMin;
    e.m_fPlot1XMax = e.m_fPlot2XMax = xMax;
    e.m_fPlot1YMin = -e.m_fPlotYRange, e.m_fPlot1YMax = e.m_fPlotYRange;
    e.m_fPlot2YMin = -e.m_fPlotYRange2, e.m_fPlot2YMax = e.m_fPlotYRange2;
    const int aux = e.m_bAuxRecording;
    for (int plot = 1; plot <= 2; ++plot) {
        if (plot == 1) e.SetLeftPlotArea(dc);
        else e.SetRightPlotArea(dc);
        g.m_bAuxVoltage = plot == 2 ? aux : 0;
        g.SetAxisTitles();
        g.m_bPenUp = 1;
        if (dc) {
            g.DrawXAxis(*dc);
            g.DrawYAxis(*dc);
        }
    }
    g.m_bAuxVoltage = 0;
    e.SetFullView(dc);
}

} // namespace engine
