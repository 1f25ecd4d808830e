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
// The electrodes for a probe run: amperometry on the run's current range with the probe at
// Probe E and the substrate at Substrate E; potentiometry with no current range and both at
// 0 V.
void SetElectrodes(CRunEngine& e, bool potentiometry = false);
// The probe and the substrate held at Probe E and Substrate E.
void HoldElectrodes(CRunEngine& e);
// The most points a line scan takes.
constexpr int kMaxScanPoints = 64000;
// The increment of a line of absD um: the one entered, doubled until the line has fewer than
// kMaxScanPoints points, and kept in m_fIncrDist; 0 after the run error when none was entered.
float LineIncrement(CRunEngine& e, double absD);
// The points of such a line at the entered increment incr (doubled as above); 0 without one.
int LinePoints(double absD, float incr);
// The pixels of an image side of `distance` um at the increment incr, at most the image's
// side; 0 without an increment.
int32_t PixelCount(float distance, float incr);
// The conversions summed for each reading of the probe approach: whole mains periods of its
// Incr Time.
int32_t ApproachSamplesPerPoint(const CRunEngine& e);
// A stepper that travels the line while the readings are taken goes `distance` um a point
// at Incr. Time each; true when the motor's top speed allows it. Otherwise the run is refused
// before anything moves, naming the shortest Incr. Time the motor allows: a slower stepper
// would store the points Incr. Dist apart while they lie closer.
bool StepperFollowsPointRate(CRunEngine& e, float distance);
// The live plot's background painted and its axes drawn with their titles.
void PaintAxes(CRunEngine& e, CRunEngine::DC* dc);
// A point at x of both channels: y1 on the left plot and y2 on the right, each range grown to
// hold it and the value folded into the range.
void PlotTwoChannels(CRunEngine& e, CRunEngine::DC* dc, float x, float y1, float y2);
// The impedance runs' frequency nudged just below the one typed, so that one typed on a band
// limit falls into the band below (the caller gives the typed one back when it returns); false
// after the warning where the run cannot measure: at 900 Hz and below for the constant-impedance
// modes, whose set point records only above it, and outside the bands otherwise.
bool NudgeFrequency(CRunEngine& e, bool constantImpedance);
// A quiet time's wait after a reading: the window's messages handled; false when the wait
// ends, on Stop (`stopped` set) or on Skip (the request taken).
bool QuietTimeGoesOn(CRunEngine& e, bool& stopped);
// The live curve shows currents times the sign of i0 (i02): the redraws and axis growth take
// the same factors, and the titles say "-Current" for a negative reference.
void TakeCurveSigns(CRunEngine& e);
// The colour-scale boxes of a two-channel image: left with the image-1 range, right with the
// image-2 range, each labelled negated when its current is negative; whole-client viewport after.
void DrawImageAxesPair(CRunEngine& e, CRunEngine::DC* dc);

} // namespace probe
