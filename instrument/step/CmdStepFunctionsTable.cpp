/*
 * Turns the command's flat word list into seconds and volts, and drives the cell for streams that
 * set their own potentials: Start once, Jump at a potential step, then Advance for each reading.
 */
#include "CmdStepFunctionsTable.h"

#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>

using namespace vnk::protocol;

SegmentTable ReadSegmentTable(const InstrumentState& st, const CommandFrame& f)
{
    SegmentTable t;
    for (int k = 0; k < 12; ++k) {
        SegmentRow& r = t.rows[k];
        r.interval = TimerInterval(f.Word(size_t(4 * k)), f.Word(size_t(4 * k + 1)),
                                   f.Long(size_t(4 * k + 2)));
        r.mode = f.Word(size_t(48 + k));
        r.average = f.Word(size_t(60 + k));
        r.points = f.Word(size_t(72 + k));
        r.dacWord = f.Word(size_t(84 + k));
        r.enabled = f.Word(size_t(96 + k)) != 0;
    }
    for (int i = 0; i < 6; ++i) t.sweepUp[i] = f.Word(size_t(108 + i)) != 0;
    // Skips word 114; a frame too short for the block leaves it empty, and Block then returns 0.
    if (f.words.size() >= 152) t.block.assign(f.words.begin() + 115, f.words.begin() + 152);
    t.eStep = ScanStepVolts(st);
    // Word 3 is the fraction of word 2: 32768 and 0 give 0 V.
    t.bias = (t.Block(2) + t.Block(3) / 65536.0 - 32768.0) * kDacFullScaleVolts * kDacOutputGain /
             32767.0;
    return t;
}

HeldCell::HeldCell(const InstrumentState& st) : m_st(st), m_redox(CoupleOf(st)) {}

void HeldCell::Start(double e) { StartCellAt(m_st, e); }

double HeldCell::Advance(double e, double dt) { return CellCurrent(m_st, e, std::max(dt, 1e-9)); }

void HeldCell::Jump(double e)
{
    // A zero duration applies e without letting time pass, so the next Advance covers the whole
    // interval.
    if (m_redox && m_st.cellOn) m_redox->Advance(e, 0);
}
