/*
 * Runs a CRunEngine as the view would and turns its final state into a RunResult that outlives it.
 * Run publishes the plot size, lets the test configure the engine, installs a message pump that
 * forwards to onPump, and copies buffers and flags once the engine returns. The free functions
 * below prepare such a run: they reset the process-wide state, start the emulated instrument and
 * fill in standard parameters.
 */
#include "support/RunHost.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/InstrumentProcess.h"

#include "control/RunRequests.h"
#include "link/RdeCal.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"

#include <algorithm>

extern int32_t g_bInstrumentInfoRead;

// Constant initialization comes before any dynamic one, so a maker registered by another file's
// initializer is not overwritten here.
ImageRunSurfaceMaker g_makeImageRunSurface = nullptr;

RunHost::RunHost(Surface kind, int width, int height)
    : m_kind(kind), m_width(width), m_height(height)
{
    // Without a registered maker an Image host quietly gets a recording surface, and Image() stays
    // null.
    if (kind == Surface::Image && g_makeImageRunSurface) {
        m_surface = g_makeImageRunSurface(width, height, m_image);
    } else {
        m_surface = std::make_unique<vnk::RecordingSurface>(width, height);
    }
}

// Defined here because the header only forward-declares DrawSurface, and unique_ptr needs the
// complete type to delete it.
RunHost::~RunHost() = default;

vnk::DrawSurface& RunHost::SurfaceInUse() { return *m_surface; }

RunResult RunHost::Run(const std::function<void(CRunEngine&)>& configure)
{
    RunResult r;
    g_nPlotWidth = m_width;
    g_nPlotHeight = m_height;
    CRunEngine engine;
    if (configure) configure(engine);
    m_running = &engine;
    // The pump captures the local result, so the old one must be back in place before this
    // function returns.
    auto old = vnk::SetMessagePump([this, &r] {
        ++r.pumps;
        if (onPump && m_running) onPump(*m_running);
    });
    r.returned = engine.Run(m_surface.get());
    vnk::SetMessagePump(old);
    m_running = nullptr;
    // The engine lives on this stack frame, so this is the last chance to look at buffers that are
    // not copied below.
    if (onFinished) onFinished(engine);
    r.points = engine.m_nPoints;
    r.x.assign(engine.m_pfX, engine.m_pfX + engine.m_nPoints);
    r.y.assign(engine.m_pfY, engine.m_pfY + engine.m_nPoints);
    // Two-channel sweeps, and the sweep-step functions with the auxiliary voltage.
    const bool behind =
        engine.m_nRecordFloats == 3 || (engine.m_nTechnique == 27 && engine.m_bAuxRecording);
    // The second series starts right after the first: with 100 points it is entries 100 to 199. If
    // the buffer is too short for both, x2 and y2 stay empty.
    if (behind && 2 * engine.m_nPoints <= engine.m_nDataLength) {
        r.x2.assign(engine.m_pfX + engine.m_nPoints, engine.m_pfX + 2 * engine.m_nPoints);
        r.y2.assign(engine.m_pfY + engine.m_nPoints, engine.m_pfY + 2 * engine.m_nPoints);
    }
    if ((engine.m_nTechnique == 9 || engine.m_nTechnique == 10) &&
        3 * engine.m_nPoints <= engine.m_nDataLength)
        r.yBlocks.assign(engine.m_pfY, engine.m_pfY + 3 * engine.m_nPoints);
    // One value of each record is not stored as a series, and at least one series is assumed: 3
    // values and 100 points give 200 entries. The product is 64 bits wide so that it cannot
    // overflow before the length check.
    const int64_t stored = int64_t(std::max(1, engine.m_nRecordFloats - 1)) * engine.m_nPoints;
    if (stored <= engine.m_nDataLength) {
        r.xAll.assign(engine.m_pfX, engine.m_pfX + stored);
        r.yAll.assign(engine.m_pfY, engine.m_pfY + stored);
    }
    r.initPN = engine.m_fInitPN;
    r.overflow = engine.m_bOverflow;
    r.stopped = engine.m_bStopped;
    r.reversed = engine.m_bReversed;
    r.linkOk = engine.m_bLinkOk;
    r.readTimedOut = engine.m_bReadTimedOut;
    r.runError = engine.m_nRunError;
    r.cycles = engine.m_fCycles;
    r.scanRate = engine.m_fScanRate;
    r.sampleInterval = engine.m_fSampleInterval;
    r.highE = engine.m_fHighE;
    r.lowE = engine.m_fLowE;
    r.acqMode = engine.m_wAcqMode;
    for (int k = 0; k < 12; ++k) r.segmentPoints[k] = engine.m_awStepTable6[k]; // step functions
    return r;
}

void ResetRunGlobals()
{
    // Offset 0 and factor 1 make the calibration neutral, so one test's values cannot leak into
    // the next.
    for (int i = 0; i < 4; ++i) {
        g_fAdcOffset[i] = 0;
        g_fAdcGain[i] = 1;
        g_afRangeCal[i] = 1;
    }
    g_fRdeCal = 1;
    g_bStopRequest = g_bPauseRequest = g_bReverseRequest = g_bSkipWaitRequest = 0;
    g_bReverseAllowed = 0;
    g_bRepaintWanted = 0;
    g_bInstrumentInfoRead = 0;
}

std::unique_ptr<vnk::test::InstrumentProcess>
vnk::test::StartCellInstrument(std::vector<std::string> extra, bool fastBaud)
{
    // CellOptions supplies the common options and takes over the caller's extras.
    auto instrument = std::make_unique<InstrumentProcess>(CellOptions(std::move(extra)));
    PointRunAt(fastBaud);
    return instrument;
}

void vnk::test::RedoxCvParameters(CRunEngine& e)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 0;
    e.m_fInitE = 0;
    e.m_fHighE = 0.5f;
    e.m_fLowE = -0.5f;
    // The sweep covers 0.5 V up and 1 V down, so at 0.1 V/s it takes 15 s, or about 1500 points at
    // 1 mV.
    e.m_fScanRate = 0.1f;
    e.m_fSampleInterval2 = 0.001f;
    e.m_fSegments = e.m_fCycles = 2;
    e.m_fInitPN = 1;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
    e.m_fQuietTime = 0;
}

void vnk::test::RedoxCpParameters(CRunEngine& e)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 15;
    e.m_fCathodicCurrent = 2e-5f;
    e.m_fAnodicCurrent = 2e-5f;
    e.m_fHighE = 0.8f;
    e.m_fLowE = -0.4f;
    // Entries 0 and 1 are the segment times, 2 and 3 the holds at High E and Low E, as
    // HoldingCpSegments uses them.
    e.m_fStepTime[0] = e.m_fStepTime[1] = 10;
    e.m_fStepTime[2] = e.m_fStepTime[3] = 0;
    e.m_fInitPN = 1; // anodic first
    e.m_fSampleInterval = 0.01f;
    e.m_fCycles = 1;
    e.m_nSwitchPolarity = 0;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
    e.m_fQuietTime = 0;
}

void vnk::test::HoldingCpSegments(CRunEngine& e, int segments, float highHold, float lowHold)
{
    // Changes only the switching, times and count, so call it after RedoxCpParameters, which would
    // otherwise overwrite them. Four segments without holds last 4 * 0.5 = 2 s.
    e.m_nSwitchPolarity = 1;
    e.m_fStepTime[0] = e.m_fStepTime[1] = 0.5f;
    e.m_fStepTime[2] = highHold;
    e.m_fStepTime[3] = lowHold;
    e.m_fCycles = float(segments);
}
