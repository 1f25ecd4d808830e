#pragma once
// Steps the probe procedures share outside the engine's own interface.
#include "run/CRunEngine.h"

namespace probe {

// One command 7 reading with the channel word in force: one 32-bit sum, or two (probe, then
// substrate); false (run error 1 shown, the link taken as lost) when they do not come.
bool ReadQuietSums(CRunEngine& e, bool two, double& s1, double& s2);
// The probe (and substrate) current of such sums of n conversions into g_fProbeCurrent
// (g_fProbeCurrent2), with their signs and negative-current flags.
void TakeQuietCurrents(CRunEngine& e, bool two, double s1, double s2, double n);
// The colour-scale boxes of a two-channel image: left with the image-1 range, right with the
// image-2 range, each labelled negated when its current is negative; whole-client viewport after.
void DrawImageAxesPair(CRunEngine& e, CRunEngine::DC* dc);

} // namespace probe
