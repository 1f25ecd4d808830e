#pragma once
// The arithmetic of the Fourier-transform impedance mode: its twelve components per decade
// (harmonic, starting phase, step ratio), the multi-sine and sine tables it stores in the
// instrument, the current-range stages of its sensitivity index, its run-time estimate, the
// constants of its three transform decades and of the seven single-frequency bands below
// 100 Hz, and the galvanostatic mode's phase and magnitude corrections. Pure functions.
#include "run/AcMath.h"

#include <cstdint>
#include <vector>

namespace impft {

constexpr int kComponents = 12;
extern const int kHarmonic[kComponents]; // 99 .. 12, highest first
extern const int kPhaseDeg[kComponents]; // starting phases of the components
extern const float kRatio[kComponents];  // 10^(i/12) to two decimals

// The four tables: the multi-sine (words j = 1 .. 5121) at address 0, the sine (j = 1 .. 5220)
// at 23232, the mid-scale pair at 65534 and the mid-scale quad at 32766.
struct TablePart {
    int32_t address = 0;
    std::vector<int32_t> words;
};
std::vector<TablePart> FTTables(float peak, float eStep);
// The galvanostatic mode's four tables: a 4000-point sine period with 100 more words at 0, its
// rest level at 4000, a 400-point period with 100 more at 32768, its rest level at 33168.
std::vector<TablePart> GalvanostaticTables(float eStep);

// Range code, stage flags and scale of sensitivity index `index` at f for the transform mode.
acmath::SensitivityStages StagesFT(int index, float f, int accessory);

// The three transform decades (d = 0: 10K - 100K Hz, 1: 1K - 10K Hz, 2: 100 - 1K Hz).
struct Decade {
    int band;
    float pointInterval; // s per table point
    int step;            // table points per sample
    int spp, sppExp;     // conversions per sample
    int filter;          // potential and signal filter
    int clampFirst;      // first argument of the gain-shift clamp
    float fs;            // frequency of the sensitivity stages
    int quickPeriods;
    float overload, enough; // T0, E0 (V)
    int kMax;
    int periods;          // J
    int potentialRepeats; // X
    float factor;         // stored frequency = harmonic x factor / 1.024
    const char* name;     // "10-100K Hz" ...
};
extern const Decade kDecades[3];
bool DecadeEntered(int d, float high, float low);

// The single-frequency bands 4 to 10 below 100 Hz.
struct LowBand {
    float high, low; // entry test: High Frequency > high and Low Frequency < low
    float base;      // played frequency = base / ratio
    float interval;  // table-point interval base (s), times the ratio
    int step;        // q: table points per sample
    int biasFrom;    // "Bias DC Current" index from which the offset is nulled
    float fs;
    int clampFirst;
    float k1Divisor;
    int raiseWhile; // the index is raised while it is not above this
    int decimals;   // of the status line's frequency
};
const LowBand& LowBandOf(int b); // b = 4 .. 10
// Component step for a band's points per decade (bands 6 to 10; 1 for the others).
int ComponentStep(int b, int pointsPerDecade);
// Filters (potential, signal) and conversions per sample (count, exponent) of component i.
void LowBandFilters(int b, int i, int& potential, int& signal);
void LowBandAverage(int b, int i, int& count, int& exponent);

// Run-time estimate (s) of a transform-mode run.
float RunEstimate(float high, float low, const int points[11], const float cycles[11],
                  bool fastBaud);

// Galvanostatic mode, bands 2 and 3: the phase (degrees) added and the divisor of |Z| at the
// measured frequency f for range code `code`.
void GalvanostaticCorrection(int band, float f, int code, float& phaseAdded, float& magDivisor);

} // namespace impft
