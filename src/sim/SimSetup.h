#pragma once
// The simulation set-up: a reaction mechanism as text and as parsed tables, the constants of
// each mechanism line, the values of each species, the scan and the simulation variables.
// Species and lines are numbered from 1; cell 0 of every per-species and per-line array is
// never used. The same values live in the document, the set-up dialog, the simulator and the
// fitter, always copied value by value.
#include <cstdint>
#include <string>

namespace vnk::sim {

constexpr int kMaxSpecies = 9;
constexpr int kMaxLines = 13;
constexpr int kSpeciesCells = 10; // cell 0 unused
constexpr int kLineCells = 14;    // cell 0 unused
constexpr int kLineBytes = 8;     // compact text of one line, NUL-padded

constexpr int kElectronIn = 99;   // cell 2: an electron taken up (A + e = B)
constexpr int kElectronOut = -99; // cell 2: an electron given up (A - e = B)

constexpr double kFaraday = 96485.3;
constexpr double kGasConstant = 8.31451;
constexpr double kKelvinOffset = 273.15;

// Parsed form of one mechanism line. Cell 0 is 0; cells 1 and 2 are the left side, 3 and 4
// the right; each holds a species number, 0 for nothing, or in cell 2 the electron code.
struct ReactionRow {
    int32_t c[5] = {0, 0, 0, 0, 0};
    bool IsElectronTransfer() const { return c[2] == kElectronIn || c[2] == kElectronOut; }
};

inline bool IsSpeciesCell(int v) { return v > 0 && v <= kMaxSpecies; }

// The values that describe one CV simulation.
struct SimSetup {
    // Mechanism
    std::string strMechanism;
    int32_t nSpecies = 2;
    int32_t nReactions = 1;
    char szSpecies[kSpeciesCells + 1] = {};
    char acReactions[kLineCells][kLineBytes] = {};
    // Per line: ko or kf, Eo or kb, alpha
    float afKoKf[kLineCells] = {};
    float afEoKb[kLineCells] = {};
    float afAlpha[kLineCells] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    // Per species
    float afConc[kSpeciesCells] = {};
    float afDiffusion[kSpeciesCells] = {1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f,
                                        1e-5f, 1e-5f, 1e-5f, 1e-5f, 1e-5f};
    float afEquilibriumConc[kSpeciesCells] = {};
    // Scan
    float fInitE = 0.1f;
    float fFinalE = 0.1f;
    float fHighE = 0.1f;
    float fLowE = -0.1f;
    float fInitPolarity = 0.0f;
    float fScanRate = 0.1f;
    float fSegments = 2.0f;
    float fSampleInterval = 0.001f;
    float fQuietTime = 2.0f;
    float fSensitivity = 1e-6f;
    int32_t nSensIndex = 10;
    // Simulation variables
    float fTemperature = 25.0f;
    float fArea = 1.0f;
    float fResistance = 0.0f;
    float fCapacitance = 1.0f; // microfarad
    // Options
    int32_t nPreset = 0;
    int32_t nSystem = 0; // 0 diffusive, 1 surface
    int32_t bDimensionless = 0;
    int32_t bStartAtEquilibrium = 0;
    int32_t bShowProfile = 1;
    float fConcRange = 1.0f;
    float fDistRange = 1.0f;
    int32_t nDelayLoop = 0;
};

} // namespace vnk::sim
