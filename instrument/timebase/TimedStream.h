#pragma once
// A clock-paced reading stream: one reading every interval of the instrument clock, of the
// cell at the potential the technique's waveform gives for that time. The base keeps the
// clock (held while paused: 19 pauses, 17 resumes), ends on the abort byte 27 or, in a fast
// run, by itself after its reading count, puts each reading on the wire in the start block's
// encoding (a 16-bit code, or a 24/32/40-bit sum through SendSum), and produces readings only
// a little ahead of the line, so an abort is obeyed at once and no stale readings follow it.
//
// A technique's stream derives from it and says what one reading is:
//
//   class StepStream : public TimedStream {
//   public:
//       StepStream(InstrumentState& st, const TimedPlan& plan) : TimedStream(st, plan) {}
//       const char* Name() const override { return "step"; }
//   private:
//       void Reading(InstrumentSession& s, uint64_t k, double t) override
//       {
//           const double amps = CellCurrent(s.State(), t < 1 ? 0.0 : 0.3, t); // its waveform
//           SendReading(s, CurrentCode(s.State(), amps));
//       }
//   };
//   const CommandRegistrar kStart(NN, 37, "start step", [](InstrumentSession& s, const
//   CommandFrame& f) {
//       s.StartStream(std::make_unique<StepStream>(s.State(), PlanTimeBase(f)));
//   });
//
// Readings with several values (two channels, a code byte before the value) send each part in
// Reading; OnControl serves bytes of its own (e.g. Zero Current), TakeHostWord a raw word that
// follows one.
#include "CellModel.h"
#include "InstrumentStream.h"
#include "PauseClock.h"

#include <cstdint>
#include <functional>
#include <memory>

class CellRedox;
struct CommandFrame;
struct InstrumentState;

// How one value goes on the wire.
struct ReadingEncoding {
    int bytes = 2;      // 2: a 16-bit code (one conversion or an averaged word); 3, 4, 5: a sum
    uint64_t count = 1; // conversions in a sum
};

struct TimedPlan {
    double interval = 0.01; // instrument-clock seconds per reading
    uint64_t readings = 0;  // above 0: a fast run that ends by itself after this many; 0: until 27
    ReadingEncoding encoding;
    // The span (s) of the conversions a reading stands for, at the end of its interval: a
    // sum's conversions fill the interval (its mean, with the charge of a step's double
    // layer in it), an averaged word's are its 2^k conversions, a single conversion reads
    // the current at the interval's end (0). Below 0: the whole interval.
    double window = -1;
};

// Seconds per reading of the timer words (reload, mode, 32-bit divider) of a start block.
double TimerSeconds(uint16_t reload, uint16_t mode, uint32_t divider);
// The time base of a 37-word start block: the timer at words 10 to 13; the sample mode
// (word 20) gives each value's form: one channel 0, 1, 2 a 16-bit code, 4 a 32-bit and 5 a
// 40-bit sum of word23 x 65536 + word22 conversions; two channels 20, 21, 22 16-bit codes,
// 23 a 24-bit, 24 a 32-bit and 25 a 40-bit sum. Modes 0, 1, 20 and 21 are fast runs of
// words 16/17 readings, the others run until 27.
TimedPlan PlanTimeBase(const CommandFrame& f);

class TimedStream : public InstrumentStream {
public:
    TimedStream(InstrumentState& st, const TimedPlan& plan);
    bool Step(InstrumentSession& s, double clockS) override;
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override;
    double StoodS(double clockS) const override { return m_clock.HeldS(clockS); }

protected:
    // Reading k (from 1) at instrument time t = k x interval: sends its bytes.
    virtual void Reading(InstrumentSession& s, uint64_t k, double t) = 0;
    // A host byte other than 27, 19 and 17; false ends the stream. By default ignored.
    virtual bool OnControl(InstrumentSession& s, uint8_t byte);

    // The next two host bytes (low first) go to done; no readings are produced meanwhile.
    void TakeHostWord(std::function<void(InstrumentSession&, uint16_t)> done);
    void SendReading(InstrumentSession& s, uint16_t code) const
    {
        SendReading(s, code, m_plan.encoding);
    }
    static void SendReading(InstrumentSession& s, uint16_t code, const ReadingEncoding& e);
    const TimedPlan& Plan() const { return m_plan; }

    // The cell: back at rest with the electrode at e (the time from 0 again); the anodic
    // current (A) at time t with the working electrode at e since the last call (the cell
    // model's with the cell on, the internal dummy's with it off, see CellModel.h; a new e
    // is a step at the start of the interval); channel 1's code for a current.
    void StartCell(const InstrumentState& st, double e);
    double CellCurrent(const InstrumentState& st, double e, double t);
    // The same move, with the current's mean over it.
    LeadCurrent CellMove(const InstrumentState& st, double e, double t);
    // The cell left at open circuit (switched off) from the last move to t: its potential
    // there (CellModel::OpenCircuitPotential), the layer a run left relaxing as it goes.
    double OpenCircuitAt(const InstrumentState& st, double t);
    // The stream time the cell was last moved to.
    double CellTime() const { return m_cellT; }
    static uint16_t CurrentCode(const InstrumentState& st, double anodicAmps);
    // The redox couple behind the converter, or null.
    CellRedox* Redox() const { return m_redox.get(); }

private:
    TimedPlan m_plan;
    std::shared_ptr<CellRedox> m_redox;
    double m_cellT = 0, m_cellE = 0;
    uint64_t m_sent = 0;
    PauseClock m_clock;
    std::function<void(InstrumentSession&, uint16_t)> m_wordDone;
    int m_wordBytes = 0;
    uint16_t m_word = 0;
};
