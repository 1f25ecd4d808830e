#pragma once
// The calibration of the three closed-loop piezo axes: the 8-byte block the controller keeps
// for each axis (sensor readings at both ends and the full range), the loop-gain word and
// the mapping between micrometres and sensor readings, and the stage frames that read a
// stored block, read a sensor and move or drive an axis. The run engine and the probe
// control panel both calibrate and move through these, so the block, the guards against a
// damaged block and the move frame exist once.
#include "stage/CStageSender.h"

#include <cstdint>

namespace vnk::stage {

// 0.9 x 65536 as the single-precision constant of the loop-gain word.
constexpr float kLoopGainNumerator = 58982.4f;
// A sensor span under this is stored but said to come from a faulty converter.
constexpr double kMinSensorSpan = 10000;
// Full ranges a calibration may measure, and those a calibration file may carry.
constexpr double kMinMeasuredRangeUm = 50, kMaxMeasuredRangeUm = 200;
constexpr int kMinFileRange = 5000, kMaxFileRange = 15000; // hundredths of a micrometre
constexpr float kFallbackRangeUm = 85;

// What is known of one axis.
struct PiezoAxisCal {
    float lo = 0, hi = 0;  // sensor readings at position 0 and at the full range
    uint32_t loopGain = 0; // the controller's loop-gain word
    int32_t calibrated = 0;
    uint8_t bytes[8] = {255, 255, 255, 255, 255, 255, 255, 255}; // the block as last read
};

// Fields of a block: Lo bytes 0-2, Hi bytes 3-5, the range in 0.01 um bytes 6-7.
uint32_t BlockLo(const uint8_t* block);
uint32_t BlockHi(const uint8_t* block);
uint32_t BlockRange(const uint8_t* block);
bool BlockEmpty(const uint8_t* block); // first three bytes 255: nothing stored
void EncodeBlock(uint32_t lo, uint32_t hi, float rangeUm, uint8_t* block);
// The range in hundredths of a micrometre, truncated.
uint32_t RangeHundredths(float rangeUm);
// A block a calibration file may carry into the instrument: Hi above Lo by at least the
// minimum span and a range of 50.00 .. 150.00 um.
bool PlausibleFileBlock(const uint8_t* block);

// A full range a calibration measured on axis 0..2; outside 50 .. 200 um the box that says
// the calibration failed and false.
bool MeasuredRangeAccepted(int axis, float rangeUm);

// truncate(0.9 x 65536 / (Hi - Lo) x 65536), at most 65535; false when Hi is not above Lo
// (such a block maps nothing: the axis is not calibrated).
bool LoopGainWord(double lo, double hi, uint32_t& word);
// Takes Lo and Hi from the block into cal with its loop gain and marks it calibrated; false
// (cal unchanged) when the block maps nothing.
bool ApplyBlock(PiezoAxisCal& cal, const uint8_t* block);

// The sensor reading of a position, truncated; the position of a reading, 0 outside Lo..Hi.
uint32_t SensorTarget(const PiezoAxisCal& cal, double rangeUm, double um);
float SensorPosition(const PiezoAxisCal& cal, double rangeUm, double reading);
// How far a reading lies from where position um should read, as a part of the span.
double SensorDeviation(const PiezoAxisCal& cal, double rangeUm, double um, double reading);

// Outcome of a read over the stage link.
enum class StageRead : int { Ok, NoLink, Silent };

// Command 112 for the block of axis 0..2: three bytes first, then all eight. A block with
// nothing stored, or one that maps nothing, shows "No X piezo calibration data is stored."
// and gives Ok with empty = true.
StageRead ReadStoredBlock(CStageSender& s, int32_t model, int axis, uint8_t* block, bool& empty);
// Command 90 read sub-command sub with its reply of n bytes (3 for the sensors 7..9, 4 for
// the positions 15..17).
StageRead ReadClosedLoop(CStageSender& s, int32_t model, int sub, int n, double& value);
// Command 90 move of axis 0..2 to a sensor reading with its two gains; false when the
// handshake failed (nothing sent).
bool SendPiezoTarget(CStageSender& s, int32_t model, int axis, uint32_t target, int gainA,
                     int gainB);
// Command 90 drive of axis 0..2 at volts (0..10 V); false when the handshake failed.
bool SendPiezoDrive(CStageSender& s, int32_t model, int axis, float volts);
// Command 90 sub-command 11 with 0.99 x each axis's loop-gain word.
bool SendLoopGains(CStageSender& s, int32_t model, const PiezoAxisCal* cal);

} // namespace vnk::stage
