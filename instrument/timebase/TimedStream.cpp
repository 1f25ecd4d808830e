/*
 * Paces a stream's readings by the instrument clock and sorts host bytes into abort, pause,
 * resume, control bytes and parts of a raw word. Step takes the stream time from the clock and
 * calls Reading for the intervals that have ended, while OnHostByte changes the state that Step
 * looks at next. The cell helpers share m_cellT and m_cellE, so a derived stream has to call them
 * with stream times that do not go back.
 */
#include "TimedStream.h"

#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>

using namespace vnk::protocol;

namespace {

// How far ahead of the line readings are produced: about 5 ms of the line, so the output
// never holds more than a few readings when the host aborts.
size_t AheadBytes(const InstrumentState& st)
{
    const double bytesPerMs = st.baud / 10.0 / 1000.0 * st.speed;
    if (!(bytesPerMs > 0)) return 4096; // no pacing: the transport takes all at once
    // At 38400 baud and speed 1 the line takes 3.84 bytes per ms, so the limit is 19 bytes; at
    // 9600 baud the 4.8 bytes are raised to 16.
    return size_t(std::clamp(5 * bytesPerMs, 16.0, 4096.0));
}

} // namespace

double TimerSeconds(uint16_t reload, uint16_t mode, uint32_t divider)
{
    // Reload 65436 leaves 100 counts of 10 ns: 1 us in the default mode, 12 us in mode 1.
    const double counts = 65536.0 - reload;
    // A divider of 0 counts as 1, so the interval cannot become zero.
    const double d = divider > 0 ? divider : 1;
    switch (mode) {
    case 1: return counts * 12 * 1e-8;
    case 2: return counts * d * 1e-8;
    case 3: return counts * 12 * d * 1e-8;
    default: return counts * 1e-8;
    }
}

TimedPlan PlanTimeBase(const CommandFrame& f)
{
    // Word n of the block is f.Word(n - 1).
    TimedPlan p;
    p.interval = TimerSeconds(f.Word(9), f.Word(10), f.Long(11));
    const int mode = f.Word(19);
    const uint64_t summed = uint64_t(f.Word(22)) * 65536 + f.Word(21);
    // clang-format off
    switch (mode) {
    case 23: p.encoding = {3, summed}; break;
    case 4: case 24: p.encoding = {4, summed}; break;
    case 5: case 25: p.encoding = {5, summed}; break;
    default: p.encoding = {2, 1}; break;
    }
    // clang-format on
    if (mode == 0 || mode == 1 || mode == 20 || mode == 21) p.readings = f.Long(15);
    return p;
}

TimedStream::TimedStream(InstrumentState& st, const TimedPlan& plan) : m_plan(plan)
{
    // With an interval of 0 the due-time test in Step would hold back no reading; the negated test
    // catches NaN too.
    if (!(m_plan.interval > 0)) m_plan.interval = 1e-6;
    m_redox = CoupleOf(st);
}

bool TimedStream::Step(InstrumentSession& s, double clockS)
{
    double t = 0;
    if (!m_clock.Running(clockS, t, bool(m_wordDone))) return true;
    const size_t ahead = AheadBytes(s.State());
    while (!m_clock.Paused() && !m_wordDone && s.PendingOutput() < ahead && !s.SliceSpent()) {
        if (m_plan.readings > 0 && m_sent >= m_plan.readings) return false;
        // A reading is due at the end of its interval: with 0.01 s and t = 0.035 three have gone
        // out and the fourth waits. Multiplying by the count keeps rounding errors from adding up.
        if (double(m_sent + 1) * m_plan.interval > t) break;
        ++m_sent;
        Reading(s, m_sent, double(m_sent) * m_plan.interval);
    }
    return !(m_plan.readings > 0 && m_sent >= m_plan.readings);
}

bool TimedStream::OnHostByte(InstrumentSession& s, uint8_t byte)
{
    // While a word is awaited, the abort, pause and resume codes are plain data.
    if (m_wordDone) {
        m_word = uint16_t(m_word | (uint16_t(byte) << (8 * m_wordBytes)));
        if (++m_wordBytes == 2) {
            // Moved out and cleared before the call, so done may itself call TakeHostWord.
            auto done = std::move(m_wordDone);
            m_wordDone = nullptr;
            done(s, m_word);
        }
        return true;
    }
    switch (byte) {
    case kAbort: return false;
    case kPause:
    case kResume: m_clock.OnHostByte(byte); return true;
    default: return OnControl(s, byte);
    }
}

bool TimedStream::OnControl(InstrumentSession&, uint8_t) { return true; }

void TimedStream::TakeHostWord(std::function<void(InstrumentSession&, uint16_t)> done)
{
    m_wordDone = std::move(done);
    m_wordBytes = 0;
    m_word = 0;
}

void TimedStream::SendReading(InstrumentSession& s, uint16_t code, const ReadingEncoding& e)
{
    if (e.bytes <= 2) s.SendWord(code);
    else SendSum(s, code, e.count, e.bytes);
}

void TimedStream::StartCell(const InstrumentState& st, double e)
{
    StartCellAt(st, e);
    m_cellT = 0;
    m_cellE = e;
}

LeadCurrent TimedStream::CellMove(const InstrumentState& st, double e, double t)
{
    const double dt = t - m_cellT;
    m_cellT = t;
    if (e != m_cellE) DriveCell(st, m_cellE, e, 0); // a step at the start of the interval
    m_cellE = e;
    return DriveCell(st, e, e, dt);
}

double TimedStream::OpenCircuitAt(const InstrumentState& st, double t)
{
    // With the cell on, nothing relaxes here, but the cell time below still advances.
    if (st.cell && !st.cellOn && t > m_cellT) st.cell->LeaveOpen(t - m_cellT);
    m_cellT = std::max(m_cellT, t);
    return OpenCircuitOf(st);
}

double TimedStream::CellCurrent(const InstrumentState& st, double e, double t)
{
    return CellMove(st, e, t).end;
}

uint16_t TimedStream::CurrentCode(const InstrumentState& st, double anodicAmps)
{
    return st.CodeOfVolts(0, CurrentOutputVolts(st, anodicAmps));
}
