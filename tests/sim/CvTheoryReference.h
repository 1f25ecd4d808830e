#pragma once
// Cyclic voltammetry of a couple O + e = R at a planar electrode, worked independently of
// the simulator: the integral equation of semi-infinite diffusion (equal diffusion
// coefficients, R absent at the start) solved on a fine time grid by product integration.
#include <vector>

namespace vnk::test {

struct TheoryCv {
    std::vector<double> e;   // potential against Eo', volts
    std::vector<double> chi; // dimensionless current i / (F A C sqrt(D f v)), reduction positive
    int turn = 0;            // first point after the switching potential
};

// A sweep from initial (V against Eo', going negative) to switching and back to initial.
// lambda = ko / sqrt(D f v); a huge value gives the reversible couple. step: volts per point.
TheoryCv SolveTheoryCv(double initial, double switching, double lambda, double alpha = 0.5,
                       double step = 0.0001);

// Peak potentials (parabola through the extreme point and its neighbours) of the forward
// (largest chi) and the reverse branch (smallest chi).
struct TheoryPeaks {
    double forward = 0, reverse = 0, forwardChi = 0;
};
TheoryPeaks PeaksOf(const TheoryCv& cv);

} // namespace vnk::test
