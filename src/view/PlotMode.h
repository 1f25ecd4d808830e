#pragma once
// Plot modes as data: for each technique the entries of the Graph Options "D&ata:" list and
// what each entry makes of the present data. One row per (technique, list, mode); the rows are
// read by one interpreter (PlotModeEval.cpp) and, for the few irregular modes, by the named
// routines of the plot preparation (PlotData*.cpp).
#include <array>
#include <cstdint>
#include <vector>

// Per-point quantity of a curve column. Ya, Yb are the point's values in source blocks a and b,
// Xj the abscissa in block xa; for the impedance forms Zr = Ya and Zi = Yb, f the frequency in
// block 0 of X, omega 2*pi*f (or the fixed measuring frequency).
// clang-format off
enum class PlotQty : uint8_t {
    Keep,          // leave the value already in the present-data array
    X, XRev,       // Xj; X of point n-1-j (curve drawn from its last point)
    Y, YRev,       // Ya; Ya of point n-1-j
    Sum, Diff,     // Ya + Yb, Ya - Yb
    Mass,          // crystal mass: k * Ya
    Y2,            // third array, point a*n + j
    LogAbs,        // log10 |Ya|, a zero magnitude taken as the row's floor
    // impedance forms (Zr = Ya, Zi = Yb)
    LogF, NegZi, ModZ, LogModZ, PhaseDeg,
    AdmRe, AdmIm, ModY, LogModY, LogAbsAdmRe, LogAbsAdmIm, AdmReW, AdmImW,
    InvSqrtW, SqrtW, WZi, ZiOverW, CotPhase, InvWZr, InvWZi,
    Cs, Rp, Cp, InvCs2, InvCp2,
    // AC voltammetry (a, b the two phase components)
    AcPhaseSel, AcNegPhase, AcCapacitance, AcResistance,
};

// Irregular modes: named routines of the plot preparation.
enum class PlotSpecial : uint8_t {
    None,
    Cottrell, Anson,             // chronoamperometry / chronocoulometry second abscissa
    Charge,                      // running charge of block 0 (rectangle rule)
    DerivDEdt, DerivDtdE,        // potentiometric derivative modes
    CpCapacity,                  // arg 0 signed, 1 restarting in every phase
    CpCurrentBlock, CpMassBlock, CpAuxBlock, CpAuxPair,
    RampCurrent, RampPower,      // chronopotentiometry with current ramp
    GcdCapacity,                 // arg 0 signed, 1 restarting in every phase
    MeasuredCurrent,             // points n..n+m of the measured current
    SecondRun,                   // surface interrogation second run
    SsfSegment,                  // sweep-step segment arg
    SsfSweeps, SsfSteps, SsfAll, // sweep-step packed forms
    SstepCurrent,                // special step function current arg (3 = all)
    NoiseSpectrum,               // spectrum of block arg
    NoiseImpedance,
    FtacvAcv, FtacvDcv, FtacvHarmonic, FtacvHarmonicAcv, FtacvSpectrum,
};
// clang-format on

// Which list of a technique a row belongs to (Graph Options offers one list per data kind).
enum PlotList : uint8_t {
    kListMain = 0,       // the plain list
    kListAux,            // auxiliary voltage recorded
    kListQcm,            // crystal microbalance recorded
    kListOneSignal,      // noise: one signal
    kListBothSignals,    // noise: current and potential
    kListProbeImpedance, // probe scan curve in impedance mode
    kListProbeConstCurrent,
};

// A condition a row needs in the setup set before its curves apply.
enum class PlotNeed : uint8_t { None, Qcm };

struct PlotCurve {
    int8_t dest = -1; // present-data block written; -1 unused column
    PlotQty x = PlotQty::Keep;
    PlotQty y = PlotQty::Keep;
    int8_t a = 0, b = 1, xa = 0; // source blocks
    bool fromOutput = false;     // read the present-data arrays instead of the working ones
    bool fitOnly = false;        // only with a fitted curve appended
};

struct PlotModeRow {
    int16_t technique = 0;
    uint8_t list = kListMain;
    int16_t mode = 0;
    const char* text = "";
    // The entry's other wordings where the list text follows what was recorded (see Alt).
    const char* altText[2] = {nullptr, nullptr};
    int8_t rangeFrom = -1, rangeTo = -1;       // plot range in blocks of n; -1 leaves it
    int8_t fitRangeFrom = -1, fitRangeTo = -1; // range with a fitted curve appended
    bool plotType3 = false;                    // two curves on two Y axes
    bool swapXY = false;                       // X and Y of block 0 exchanged afterwards
    PlotNeed need = PlotNeed::None;
    PlotSpecial special = PlotSpecial::None;
    int8_t arg = 0;
    double floor = 0.0;      // floor under logarithms / zero substitute
    double fileFloor = -1.0; // the floor for the data of a data file; -1: floor
    bool fromOutput = false; // default source of the row's curves
    std::array<PlotCurve, 4> curves{};

    // Builders, so the table reads as one line per mode.
    PlotModeRow& C(int dest, PlotQty qx, PlotQty qy, int a = 0, int b = 1, int xa = 0);
    PlotModeRow& Fit(int dest, PlotQty qx, PlotQty qy, int a = 2, int b = 3);
    PlotModeRow& Range(int from, int to)
    {
        rangeFrom = int8_t(from);
        rangeTo = int8_t(to);
        return *this;
    }
    PlotModeRow& FitRange(int from, int to)
    {
        fitRangeFrom = int8_t(from);
        fitRangeTo = int8_t(to);
        return *this;
    }
    PlotModeRow& Type3()
    {
        plotType3 = true;
        rangeFrom = 0;
        rangeTo = 1;
        return *this;
    }
    PlotModeRow& Swap()
    {
        swapXY = true;
        return *this;
    }
    PlotModeRow& Floor(double f)
    {
        floor = f;
        return *this;
    }
    PlotModeRow& FileFloor(double f)
    {
        fileFloor = f;
        return *this;
    }
    PlotModeRow& Out()
    {
        fromOutput = true;
        return *this;
    }
    PlotModeRow& Needs(PlotNeed n)
    {
        need = n;
        return *this;
    }
    PlotModeRow& Do(PlotSpecial s, int a = 0)
    {
        special = s;
        arg = int8_t(a);
        return *this;
    }
    PlotModeRow& Alt(const char* first, const char* second = nullptr)
    {
        altText[0] = first;
        altText[1] = second;
        return *this;
    }
};

// The whole table (built once).
const std::vector<PlotModeRow>& PlotModeRows();
// The row of (technique, list, mode), or null when the list has no such entry.
const PlotModeRow* FindPlotMode(int technique, int list, int mode);
// The list texts of a technique's list, in mode order (Graph Options fills "D&ata:" from them).
// wording 0 is the plain text; 1 and 2 the entries' other wordings where they have them:
// noise with the potential only (1); chronopotentiometry with crystal data (1, mode 5),
// with a second current channel (1, modes 9, 10) or with the resistance recorded (2).
std::vector<const char*> PlotModeTexts(int technique, int list, int wording = 0);

// What the interpreter needs of the document for one row.
struct PlotModeContext {
    const float* wx = nullptr; // working arrays
    const float* wy = nullptr;
    const float* wy2 = nullptr;
    float* ox = nullptr; // present-data arrays (written)
    float* oy = nullptr;
    long long dataLength = 0; // length of every array
    int n = 0;                // points per block
    double massK = 0.0;       // crystal mass factor
    double area = 1.0;        // divisor of the capacitance forms when density is on
    bool density = false;
    bool fitAppended = false;
    bool qcm = false;         // setup crystal recording (PlotNeed::Qcm)
    bool fileData = false;    // the data set of a data file (PlotModeRow::fileFloor)
    double fixedOmega = -1.0; // >= 0: angular measuring frequency for every point
    double phaseDeg = 0.0;    // AC voltammetry phase setting
    double amplitude = 0.0;   // AC amplitude (V)
    double frequency = 0.0;   // AC frequency (Hz)
};

// Value of one quantity at point j (double; stored as float by the caller).
double PlotQtyValue(PlotQty q, const PlotModeContext& c, const PlotCurve& col, double floor, int j);

// Applies the row's curves, swap, range and plot type. first/last/plotType are updated only
// where the row says so. Returns false when the row's condition is not met (nothing changed).
bool ApplyPlotModeRow(const PlotModeRow& row, const PlotModeContext& c, int& first, int& last,
                      int& plotType);
