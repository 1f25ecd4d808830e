#pragma once
// Shared set-ups of the simulator tests: a mechanism prepared by the parser and a simulator
// loaded from it, and the peak measures of a simulated sweep.
#include "sim/CCvSimulator.h"
#include "sim/CSimMechanism.h"

#include <string>
#include <vector>

namespace vnk::test {

// A prepared set-up of one mechanism text with the given scan (1 mM of species 1, D 1e-5).
CSimMechanism PreparedSetup(const std::string& mechanism, float initE, float highE, float lowE,
                            float scanRate = 0.1f);

struct Peak {
    double e = 0, i = 0; // potential and current at the peak (parabola through three points)
    double eHalf = 0;    // potential where the current is half the peak, before the peak
    int index = 0;
};

// The largest |i| of points first..last (signed current in the peak), with its half-peak
// potential searched backwards from the peak.
Peak FindPeak(const std::vector<float>& e, const std::vector<float>& i, int first, int last,
              double sign);

// Runs a simulation of the set-up; the points in e and i.
struct SimResult {
    std::vector<float> e, i;
    int points = 0;
    int turn = 0; // index of the first point of the second segment
};
SimResult Simulate(const CSimMechanism& m, int nSystem = 0, int dataLength = 65536);

constexpr double kF = 96485.3, kR = 8.31451, kT = 298.15;
constexpr double kFRT = kF / (kR * kT);

} // namespace vnk::test
