#pragma once
// The timed wait of the pre-run phases and of the waits inside a procedure: tick runs
// whenever the tick counter has moved (with the seconds elapsed; returning true ends the
// wait), then messages are pumped; Run (skip wait) ends the wait early, Stop ends the run.
// Every half second a bare handshake asks the idle instrument whether it is there. 1 when a
// stop ended it (m_bStopped set) or the instrument answered none (the link lost,
// m_bReadTimedOut set), else 0.
#include "run/CRunEngine.h"

#include <functional>

int TimedPhase(CRunEngine& e, float seconds, const std::function<bool(float elapsed)>& tick);
