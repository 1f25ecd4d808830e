#pragma once
// The words of the stepper motor controller's service commands: DAC output words (140), the
// gain and offset coefficients it keeps (135, 136), the waveform table (130) and the step
// timer of an increment move (132). Pure functions shared by the motor panels and the tests.
#include <cstdint>
#include <vector>

namespace vnk::stage {

constexpr unsigned kCmdMotorWaveform = 130;
constexpr unsigned kCmdMotorIncrement = 132;
constexpr unsigned kCmdMotorReadCoefficients = 135;
constexpr unsigned kCmdMotorWriteCoefficients = 136;
constexpr unsigned kCmdMotorSetDacs = 140;
constexpr int kCoefficientBytes = 48; // 24 words: gain, offset, second gain of DAC 1..8

// truncate(volts / 5 x 65535 + 0.1).
int32_t DacWord(float volts);
// truncate(gain x 32768), and back.
int32_t GainWord(float gain);
float GainOfWord(double word);
// Offsets in volts as the controller's 16-bit word (negative ones wrap), and back.
int32_t OffsetWord(float volts);
float OffsetOfWord(double word);
// truncate(volts x 65536 / 5 + 0.001).
int32_t WaveformWord(double volts);

// The step timer of an increment move for a step period in seconds.
struct StepTimer {
    int32_t mode = 0, reload = 0;
    uint32_t divider = 0; // kept from before in modes 0 and 1
};
void SetStepTimer(StepTimer& t, float period);

// The N values of waveform shape 0 (sine), 1 (phase-modulated sine, factor k), 2 (triangle
// from the centre) or 3 (triangle from the bottom) about centre v0 with peak-to-peak amp.
std::vector<double> WaveformTable(int shape, int n, double v0, double amp, double k);

} // namespace vnk::stage
