#pragma once
// What the user asks of whatever is running, a run on the instrument or a CV simulation, and
// the size the live plot is drawn at. Menu commands and the view set these; the run's polling
// loops, the link's blocking reads and the simulator's display act on them.
//   g_bStopRequest: stop; every blocking read and timed wait gives up at its next poll. Set by
//     the Stop command, cleared when a run starts.
//   g_bPauseRequest, g_bReverseRequest: hold the sweep where it is; turn it at once.
//   g_bReverseAllowed: the running technique can turn its sweep (the Reverse command's state).
//   g_bZeroCurrentRequest, g_bZeroTimeRequest, g_bSkipWaitRequest: the run-time commands of
//     the current and time techniques and of a quiet time.
//   g_bRepaintWanted: the view asks for a full repaint of the live plot.
//   g_nPlotWidth, g_nPlotHeight: the live plot's drawing size in pixels.
#include <cstdint>

extern int32_t g_bStopRequest;
extern int32_t g_bPauseRequest;
extern int32_t g_bReverseRequest;
extern int32_t g_bZeroCurrentRequest;
extern int32_t g_bZeroTimeRequest;
extern int32_t g_bSkipWaitRequest;
extern int32_t g_bReverseAllowed;
extern int32_t g_bRepaintWanted;
extern int32_t g_nPlotWidth;
extern int32_t g_nPlotHeight;

// The waits Run Experiment ends (the pre-run phases, a quiet time, a hold, a start awaited)
// each hold a SkippableWait while they last. Outside them Run Experiment has nothing to do
// during a run, and is greyed.
extern int32_t g_nSkippableWaits;
class SkippableWait {
public:
    SkippableWait() { ++g_nSkippableWaits; }
    ~SkippableWait() { --g_nSkippableWaits; }
    SkippableWait(const SkippableWait&) = delete;
    SkippableWait& operator=(const SkippableWait&) = delete;
};
