/*
 * Converts speeds and distances to the integer counts of the stage commands and position words
 * back to micrometres, with motor type 2 counting double in both directions.
 */
#include "stage/StageCounts.h"

#include <cmath>

namespace vnk::stage {

int64_t SpeedCount(float speed, int motorType)
{
    float v = std::fabs(speed) / kMicro + kMicro;
    if (motorType == 2) v *= 2.0f;
    return int64_t(v);
}

int64_t DistanceCount(double distance, int motorType)
{
    // The added 0.001 keeps a quotient that lands just under a whole number from losing a count
    // when truncated.
    double n = std::fabs(distance) / double(kMicro) + double(kMicro);
    if (motorType == 2) n *= 2.0;
    return int64_t(n);
}

int64_t PlainCount(float value, int motorType)
{
    float v = value / kMicro;
    if (motorType == 2) v *= 2.0f;
    return int64_t(v);
}

bool BelowResolution(double speedCount, double distanceCount)
{
    // A speed count of 200000 is halved three times to 25000, so f is 8: a distance count of 8 is
    // below resolution, 9 is not.
    double f = 1, t = speedCount;
    while (t > 32767) {
        t /= 2;
        f *= 2;
    }
    return f + 0.001 > distanceCount;
}

double DecodePosition(int wordA, int wordB, double countScale, int motorType)
{
    // Word B is two's complement: 65535 means -1, so with A = 32768 and a scale of 16000 the
    // position is -16 um.
    const int b = wordB > 32767 ? wordB - 65536 : wordB;
    double um = ((wordA - 32768) / 2.0 + b * countScale) / 1000.0;
    if (motorType == 2) um /= 2.0;
    return um;
}

bool MotorTypeScale(int motorType, double& countScale, float& maxSpeed)
{
    // clang-format off
    switch (motorType) {
    case 0: countScale = 16000; maxSpeed = 3000; return true;
    case 1: countScale = 10000; maxSpeed = 1500; return true;
    case 2: countScale = 10000; maxSpeed = 650; return true;
    default: return false;
    }
    // clang-format on
}

} // namespace vnk::stage
