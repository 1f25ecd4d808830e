#pragma once
// One phase of a surface-interrogation run: the substrate electrode or the probe electrode,
// acquired as a cyclic sweep (start command 13) or a potential step sequence (start
// command 16). Each phase loads its own parameters into the engine's working members,
// selects its input and electrode switches, sets its potential range and start potential,
// lays out its own live plot and reads its own stream; only the probe phase writes the
// retrieve file.
#include "run/CRunEngine.h"

namespace sisecm {

// The action between the two phases.
enum Action { kDelay = 0, kManual = 1, kOcp = 2 };

struct Phase {
    bool substrate = true;
    bool step = false; // a step sequence; else a sweep
    float initE = 0, finalE = 0, rate = 0, segments = 1, quiet = 0, sens = 1e-6f;
    float sweepInterval = 0.001f;                    // V
    float pulseWidth = 0.25f, stepInterval = 0.001f; // s
};

// The phases' parameters from the engine's copies of the technique parameters;
// substrateStep is the substrate's sweep (0) or step (1) choice.
Phase SubstratePhase(const CRunEngine& e, int substrateStep);
Phase ProbePhase(const CRunEngine& e);

enum class End {
    Done,     // the phase's points are complete
    Stopped,  // a stop or an abort level ended the run
    Refused,  // the window was too wide (run error 3); nothing acquired
    LinkLost, // the link failed before the start command
};

// Set-up, start and acquisition of one phase, ending with the abort bytes of its stream.
// cycles is the engine's m_fCycles, put back after the start command and on every return.
End RunPhase(CRunEngine& e, CRunEngine::DC* dc, const Phase& p, int action, float cycles);

// The interval rounding of the timed phases: whole microseconds up to 0.1 ms, multiples
// of 10 us up to 1 ms, of 0.1 ms up to 10 ms; above that unchanged.
float RoundToTimerGrid(float interval, bool microseconds);

} // namespace sisecm
