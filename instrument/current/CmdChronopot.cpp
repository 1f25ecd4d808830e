// Chronopotentiometry and potentiometric stripping: start command 28 with its 37-word
// block. Which of the two runs is told by the cell switches: the stripping run sets switch
// 93 after command 48, chronopotentiometry never does (see CmdChronopotStrip.cpp).
//
// Chronopotentiometry: word 25 segments alternate the cathodic current (level word 6, range
// code word 30) and the anodic one (word 7, code word 31), the first cathodic when word 26 is
// 0. With word 21 = 0 (potential priority) a segment ends when the potential reaches its
// limit (cathodic: Low E, words 33/34; anodic: High E, words 35/36, as raw readings) or after
// its readings (words 18/19), whichever comes first; with word 21 = 1 after its readings only.
// A hold before a segment keeps the electrode at the limit the segment starts from, for word
// 14 readings at High E before a cathodic segment (code 2, the current on the anodic range)
// and word 15 at Low E before an anodic one (code 3, on the cathodic range); the hold
// potentials come in words 1 and 2 as DAC words. Every reading is preceded by its code byte
// (0/1 the switching segments, 2/3 the holds; in mode 1 a filler byte follows), the end by
// code 99. Sample modes: 1 an averaged word, 3 a 24-bit and 4 a 32-bit sum of word 22
// conversions; the two-input forms 11/13/14 (16/18/19 with the current of the second input)
// send the potential and the second input per record and have no holds.
#include "CmdChronopotCell.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "link/InstrumentProtocol.h"
#include "timebase/TimedStream.h"

#include <algorithm>
#include <cmath>
#include <memory>

std::unique_ptr<InstrumentStream> MakeStrippingStream(InstrumentState& st, const CommandFrame& f);

namespace {

// Volts of a bipolar DAC word (the hold potentials).
double DacVolts(uint16_t word) { return (word - 32768.0) * 10.0 * 1.02564 / 32767.0; }

class ChronopotStream : public TimedStream {
public:
    ChronopotStream(InstrumentState& st, const CommandFrame& f, const TimedPlan& plan)
        : TimedStream(st, plan), m_cell(st)
    {
        m_mode = f.Word(19);
        m_dual = m_mode >= 11;
        m_filler = m_mode == 1 || m_mode == 11 || m_mode == 16;
        m_segments = f.Word(24);
        m_cathodic = f.Word(25) == 0;
        m_byTime = f.Word(20) == 1;
        m_readings[0] = f.Word(17), m_readings[1] = f.Word(18);
        m_holdReadings[0] = m_dual ? 0 : f.Word(13), m_holdReadings[1] = m_dual ? 0 : f.Word(14);
        m_holdE[0] = DacVolts(f.Word(0)), m_holdE[1] = DacVolts(f.Word(1));
        m_level[0] = f.Word(5), m_level[1] = f.Word(6);
        m_code[0] = f.Word(29), m_code[1] = f.Word(30);
        m_lowLimit = f.Long(32);
        m_highLimit = f.Long(34);
        BeginSegment();
    }
    const char* Name() const override { return "chronopotentiometry"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        return TimedStream::Step(s, clockS) && !m_ended;
    }

private:
    // Index 0 cathodic, 1 anodic.
    int Side() const { return m_cathodic ? 0 : 1; }

    void BeginSegment()
    {
        m_inHold = m_holdReadings[Side()] > 0;
        m_left = m_inHold ? m_holdReadings[Side()] : std::max<uint32_t>(m_readings[Side()], 1);
    }

    uint64_t Value(uint16_t code) const
    {
        const ReadingEncoding& e = Plan().encoding;
        if (e.bytes <= 2) return code;
        return std::min<uint64_t>(uint64_t(code) * e.count, (uint64_t(1) << (8 * e.bytes)) - 1);
    }

    void Reading(InstrumentSession& s, uint64_t, double) override
    {
        if (m_ended) return;
        if (m_done >= m_segments) {
            s.Send(kCurrentRunEndCode);
            m_ended = true;
            return;
        }
        const InstrumentState& st = s.State();
        const double dt = Plan().interval;
        const int side = Side();
        uint16_t code;
        if (m_inHold) {
            // Hold at High E before a cathodic segment, at Low E before an anodic one.
            const double amps = m_cell.HoldPotential(side == 0 ? m_holdE[0] : m_holdE[1], dt);
            s.Send(uint8_t(side == 0 ? 2 : 3));
            if (m_filler) s.Send(0);
            code = st.CodeOfVolts(0, amps * std::pow(10.0, side == 0 ? m_code[1] : m_code[0]));
            SendReading(s, code);
            if (--m_left == 0) {
                m_inHold = false;
                m_left = std::max<uint32_t>(m_readings[side], 1);
            }
            return;
        }
        const double e =
            m_cell.DriveCurrent(ControlAnodicAmps(st, m_level[side], m_code[side]), dt);
        s.Send(uint8_t(side));
        if (m_filler) s.Send(0);
        code = PotentialCode(st, e);
        SendReading(s, code);
        if (m_dual) SendReading(s, SecondCode(st, side));
        // The input reads -E: below Low E the reading is above Low E's word.
        const uint64_t v = Value(code);
        const bool atLimit = side == 0 ? v >= m_lowLimit : v <= m_highLimit;
        if (--m_left == 0 || (!m_byTime && atLimit)) {
            ++m_done;
            m_cathodic = !m_cathodic;
            BeginSegment();
        }
    }

    // The second input: with current control (modes 16 to 19) the cell current, one volt
    // per ampere, read as -V like the external input; else an idle external input at 0 V.
    uint16_t SecondCode(const InstrumentState& st, int side) const
    {
        if (m_mode < 16) return st.CodeOfVolts(4, 0.0);
        return st.CodeOfVolts(4, ControlAnodicAmps(st, m_level[side], m_code[side]));
    }

    GalvanostatCell m_cell;
    int m_mode = 1;
    bool m_dual = false, m_filler = false, m_byTime = false, m_cathodic = true;
    bool m_inHold = false, m_ended = false;
    uint32_t m_segments = 1, m_done = 0, m_left = 1;
    uint32_t m_readings[2] = {1, 1}, m_holdReadings[2] = {};
    double m_holdE[2] = {};
    uint16_t m_level[2] = {32768, 32768};
    int m_code[2] = {};
    uint64_t m_lowLimit = 0, m_highLimit = 0;
};

// clang-format off
const CommandRegistrar kStartChronopot(kCmdStartChronopot, 37, "start chronopotentiometry",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        const auto sw = st.lastWords.find(93);
        if (sw != st.lastWords.end() && !sw->second.empty() && sw->second[0] == 1 && st.Later(93, 48))
            s.StartStream(MakeStrippingStream(st, f));
        else
            s.StartStream(std::make_unique<ChronopotStream>(st, f, PlanCurrentControlled(f)));
    });
// clang-format on

} // namespace
