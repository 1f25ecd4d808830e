#pragma once
// Approach-curve theory of a disk tip over an insulating or a conducting substrate, and the
// fit of that theory to a measured approach by shifting its distance axis. Distances are L,
// the tip-substrate distance over the tip radius; currents are the tip current over the
// current at infinite distance. All in single precision.
#include <cstdint>
#include <vector>

namespace vnk::sim {

enum ApproachSubstrate { kInsulator = 0, kConductor = 1 };

// The values of dialog 827 "Probe Approach Curve Simulation and Fitting".
struct ApproachParams {
    int32_t bDimensionless = 1;
    float fTipRadius = 5; // um
    float fRG = 5;
    float fI0 = 1e-9f; // A, tip current at infinite distance
    int32_t nSubstrate = 0;
};

struct ConductorCoefficients {
    float k1 = 0, k2 = 0, k3 = 0, k4 = 0;
};

float ApproachAlpha(float rg);
float InsulatorApproachCurrent(float L, float rg, float alpha);
ConductorCoefficients ConductorCoefficientsFor(float rg);
float ConductorApproachCurrent(float L, const ConductorCoefficients& k);
// The conductor past the table's last band (RG above 10).
float WideConductorApproachCurrent(float L, float rg);
// The theory for the substrate (a substrate other than 0 or 1 gives 0).
float ApproachCurrent(int substrate, float L, float rg);

// The theoretical curve of 1000 points: insulator L = 0 to 9.99, conductor 0.01 to 10.
void SimulateApproachCurve(int substrate, float rg, std::vector<float>& L, std::vector<float>& I);

struct ApproachFit {
    float yref = 1, iref = 1; // reference current of the data and of the theory, last pass
    int passes = 0;
    bool refused = false; // a reference current of 0: the curve cannot be scaled
    bool found = true;    // the error has its least value at a distance inside the theory's
                          // range (false: the curve was left where the search began)
};

// Shifts L (measured data) until the scaled reference currents follow the theory; L holds
// the shifted distances afterwards, theory the theoretical current at each of them (the
// insulator at L itself, the conductor at L but at least 0.001).
ApproachFit FitApproachCurve(int substrate, float rg, bool measured, std::vector<float>& L,
                             const std::vector<float>& reference, std::vector<float>& theory);

} // namespace vnk::sim
