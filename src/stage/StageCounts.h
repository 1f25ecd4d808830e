#pragma once
// The numbers the stage commands carry: micrometres and micrometres per second become
// nanometre counts split into 16-bit halves, and the motor controller's two position words
// become micrometres again. Pure functions, shared by the run engine, the driver and the
// instrument's tests.
#include <cstdint>

namespace vnk::stage {

// 0.001 rounded to single precision, the divisor of every count.
constexpr float kMicro = 0.001f;

struct SplitCount {
    int32_t low = 0, high = 0;
};
inline SplitCount Split(int64_t count) { return {int32_t(count % 65536), int32_t(count / 65536)}; }

// truncate(|speed| / c + c) in single precision, doubled first for motor type 2.
int64_t SpeedCount(float speed, int motorType);
// truncate(|distance| / c + c) in double precision, doubled first for motor type 2.
int64_t DistanceCount(double distance, int motorType);
// truncate(value / c) in single precision (home and boundary approaches), doubled first for
// motor type 2.
int64_t PlainCount(float value, int motorType);
// A move the controller cannot resolve: with k the smallest power of two that brings the
// speed count to at most 32767, a distance count not above k + 0.001.
bool BelowResolution(double speedCount, double distanceCount);

// ((A - 32768) / 2 + B' x scale) / 1000 um, B' the signed high word, halved for type 2.
double DecodePosition(int wordA, int wordB, double countScale, int motorType);

// The nanometre scale of the position's high word and the top speed of a motor type; false
// for a type outside 0..2.
bool MotorTypeScale(int motorType, double& countScale, float& maxSpeed);

} // namespace vnk::stage
