// The iR compensation test's commands: 44 captures the current transient of a small
// potential step (a baseline, then the decay), 45 probes the compensated response with
// three readings. The cell's uncompensated resistance and double layer set the transient;
// the compensation set by commands 57 (level) and 46 (x10 scale) decides whether the
// compensated response overshoots, and command 38 (the test stage) damps it a little more.
//
// The step words of the host carry no amplitude, so the instrument steps by its own 50 mV.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "cells/CellImpedance.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStepVolts = 0.05;
constexpr double kAdcFullScale = 10.0;
// The potentiostat's own response: even a cell without capacitance sees the step rise and
// its current settle with this time constant, and a cell without a set uncompensated
// resistance still has its leads and solution in series.
constexpr double kResponseS = 5e-6;
constexpr double kLeadOhms = 10.0;

struct StepCell {
    double ru = 0;  // ohm; 0: nothing connected
    double cdl = 0; // F; 0: no decay (a resistor)
};

StepCell CellOfStep(const InstrumentState& s)
{
    if (!s.cellOn) return {kDummyCellOhms, 0};
    if (!s.cell) return {};
    const StepLoad load = s.cell->Load();
    return {std::max(load.ohms, kLeadOhms), load.farads};
}

uint16_t Word(const InstrumentState& s, uint16_t code, size_t i)
{
    const auto it = s.lastWords.find(code);
    return it != s.lastWords.end() && i < it->second.size() ? it->second[i] : 0;
}

// Sensitivity (A/V) of the range the host set: the range word plus the third gain stage.
double Sensitivity(const InstrumentState& s)
{
    const int range = Word(s, 0, 0) + (Word(s, 8, 2) ? 1 : 0);
    return std::pow(10.0, -std::min(range, 12));
}

// The converter code of a current on the inverting i/E converter (not rounded).
double CodeOfCurrent(const InstrumentState& s, double amps)
{
    const double code = 32768.0 - amps / Sensitivity(s) / kAdcFullScale * 32768.0;
    return std::clamp(code, 0.0, 65535.0);
}

double StepCurrent(const StepCell& c) { return c.ru > 0 ? kStepVolts / c.ru : 0; }

double TransientAt(const StepCell& c, double t)
{
    const double tau = std::max(c.ru * c.cdl, kResponseS);
    return StepCurrent(c) * std::exp(-t / tau);
}

void PutSum(std::vector<uint8_t>& out, double code, int samples)
{
    const auto sum = uint32_t(std::min(std::lround(code * samples), 0xFFFFFFL));
    for (int b = 0; b < 3; ++b) out.push_back(uint8_t(sum >> (8 * b)));
}

// clang-format off
const CommandRegistrar kStepCapture(kCmdIrStepCapture, 7, "ir step capture",
    [](InstrumentSession& s, const CommandFrame& f) {
        const InstrumentState& st = s.State();
        const double d = (65536.0 - f.Word(2)) * 1e-8; // s per point
        const int samples = std::max<int>(1, f.Word(4));
        const StepCell cell = CellOfStep(st);
        std::vector<uint8_t> out;
        for (int i = 0; i < f.Word(5); ++i) PutSum(out, CodeOfCurrent(st, 0), samples);
        for (int i = 0; i < f.Word(6); ++i) PutSum(out, CodeOfCurrent(st, TransientAt(cell, (i + 1) * d)), samples);
        s.Reply(out);
    });

const CommandRegistrar kStepProbe(kCmdIrStepProbe, 7, "ir step probe",
    [](InstrumentSession& s, const CommandFrame& f) {
        const InstrumentState& st = s.State();
        const StepCell cell = CellOfStep(st);
        // The compensated resistance: the level's volts over 10 of the range's feedback
        // resistance, a tenth of that without the x10 scale.
        const double m = Word(st, 57, 0) * 10.0 / 65535.0;
        const double compR = m / 10.0 / Sensitivity(st) * (Word(st, 46, 0) ? 1.0 : 0.1);
        const double fraction = cell.ru > 0 ? compR / cell.ru : 0;
        const bool testStage = st.frameOrder.count(38) && st.Later(38, 39);
        const double limit = testStage ? 0.95 : 0.9;
        const double i0 = StepCurrent(cell);
        double i[3] = {i0, i0 * std::exp(-1.0), i0 * std::exp(-3.0)};
        if (cell.cdl > 0 && fraction > limit) {
            // Overcompensated: the current rises again after the step before it decays.
            const double o = std::min(1.0, (fraction - limit) / 0.05);
            i[1] = i0 * (1 + o);
        }
        std::vector<uint8_t> out;
        for (double amps : i) {
            const auto code = uint16_t(std::lround(CodeOfCurrent(st, amps)));
            out.push_back(uint8_t(code & 0xFF));
            out.push_back(uint8_t(code >> 8));
        }
        s.Reply(out);
    });
// clang-format on

} // namespace
