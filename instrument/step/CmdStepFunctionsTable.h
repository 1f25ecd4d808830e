#pragma once
// The segment table of the step-function start commands (81 sweep-step functions, 82
// multi-potential steps), as the 152 words carry it: twelve timer rows (reload, mode,
// divider low, high), then twelve words each of sample mode, averaging, points, first DAC
// word and enabled flag, six sweep directions, the word 37 and the 37-word start block.
// Also the cell current of a potential for the streams that hold or sweep it themselves.
#include "CommandRegistry.h"
#include "InstrumentState.h"
#include "PauseClock.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"

#include <cstdint>
#include <memory>

struct SegmentRow {
    double interval = 0; // s per timer period
    int mode = 0, average = 0, points = 0, dacWord = 32768;
    bool enabled = false;
};

struct SegmentTable {
    SegmentRow rows[12];
    bool sweepUp[6] = {};
    std::vector<uint16_t> block; // the start block, words 1..37 at [0..36]
    double eStep = 0.0001;       // V per scan-converter step (command 74)
    double bias = 0;             // V on the bias converter (start-block words 2 and 3)
    uint16_t Block(int word) const
    {
        return word >= 1 && size_t(word) <= block.size() ? block[size_t(word - 1)] : 0;
    }
    double Potential(int dacWord) const { return (dacWord - 32768.0) * eStep + bias; }
};

SegmentTable ReadSegmentTable(const InstrumentState& st, const CommandFrame& f);

// The cell between the streams' own potentials (driven point by point; the internal dummy
// with the cell off, see CellModel.h); no cell model reads 0 A.
class HeldCell {
public:
    explicit HeldCell(const InstrumentState& st);
    void Start(double e);
    // The anodic current after moving to e over dt seconds.
    double Advance(double e, double dt);
    // A potential step: the surface jumps to e before the next Advance.
    void Jump(double e);

private:
    const InstrumentState& m_st;
    std::shared_ptr<CellRedox> m_redox;
};
