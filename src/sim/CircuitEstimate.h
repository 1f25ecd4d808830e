#pragma once
// Values for some elements taken straight from the measured spectrum before a fit: a series
// capacitor or inductor from a flat real part at one end, a series resistance from the
// smallest real part, Warburg and constant-phase admittances from the lowest frequency, and
// the resistor and capacitor (or inductor) of a parallel pair from a semicircle.
#include "sim/CircuitRecords.h"

namespace circuit {

struct EstimateInput {
    int n = 0;
    const float* w = nullptr;         // angular frequencies
    const float* sqrtW = nullptr;     // their roots
    const float* zre = nullptr;       // measured Z'
    const float* zim = nullptr;       // measured Z''
    const int32_t* shorted = nullptr; // by node
};

// Sets values and bounds of the elements it can estimate and marks them in estimated[node].
// Only finite positive estimates are applied.
void EstimateFromData(CircuitElementRecord* nodes, int nNodes, const EstimateInput& in,
                      bool estimated[kMaxNodes]);

double Circumradius(double x1, double y1, double x2, double y2, double x3, double y3);

// A resistor and a capacitor or inductor in parallel with it (both unmarked); false if none.
bool FindParallelPair(const CircuitElementRecord* nodes, int nNodes, const bool* marks,
                      int& resistor, int& other);

} // namespace circuit
