// AC and second-harmonic AC voltammetry: the start command 24 steps a staircase on the bias
// converter (words 4/5 on its scale) while the stored sine table (waveform memory from
// address 0, C = word 18 points per period) plays on the scan converter. Per point it drives
// the cell through G = word 25 cycles, reads the converter every d-th table point (d = low
// byte of word 34, S = word 36 readings per period) and sums the readings of the last
// G - skip cycles (skip = word 21) into four bins of the table index (boundaries words
// 30..33: quarters of the period, or of half the period for the second harmonic), then sends
// the four 40-bit sums and the point's highest and lowest code. The host then answers:
//   with word 20 = 1 (automatic sensitivity): 0 accepts, 1 + gain byte re-ranges (the low
//     byte of 64 C + 32 B + 16 A + code) and the point is measured again;
//   with word 14 = 1 (DC compensation): the instrument sends one conversion of the DC level
//     as a 32-bit sum; 1 + byte (16 A + code) lowers the range and adds a x10 stage (C, else
//     B) and the DC is read again; 0 + word + gain byte settles: the word's potential is
//     subtracted after stage A from then on;
//   finally 0: the next step.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "ReadingFormat.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vnk::protocol;

namespace {

double BiasVolts(uint16_t word) { return (word - 32768.0) * 10.0 * kDacOutputGain / 32767.0; }

class AcvStream : public InstrumentStream {
public:
    AcvStream(InstrumentState& st, const CommandFrame& f)
    {
        m_points = f.Long(15);
        m_table = std::max<int>(f.Word(17), 1);
        m_samples = std::max<int>(f.Word(35), 1);
        m_divisor = std::max<int>(f.Word(33) & 0xFF, 1);
        m_cycles = std::max<int>(f.Word(24), 1);
        m_skip = std::min<int>(f.Word(20), m_cycles - 1);
        m_autoSens = f.Word(19) == 1;
        m_biasDC = f.Word(13) == 1;
        m_binPeriod = std::max<int>(f.Word(32), 4); // word 33: the end of the fourth bin
        m_tick = TimerInterval(f.Word(9), f.Word(10), f.Long(11));
        m_step = int32_t(f.Long(3)) / 65536.0 * (10.0 / 32768) * kDacOutputGain;
        m_e = m_cellDc = m_cellE = AppliedPotential(st);
        m_eStep = ScanStepVolts(st);
        if (st.waveform.size() != 65536) st.waveform.assign(65536, 32768);
        StartCellAt(st, m_e);
    }
    const char* Name() const override { return "acv"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        if (m_phase == Phase::Measure) {
            if (m_due < 0) m_due = clockS + m_cycles * m_table * m_tick;
            if (clockS < m_due) return true;
            m_due = -1;
            Measure(s);
        }
        return m_done < m_points;
    }

    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        if (m_want > 0) { // the payload of a 1 or a 0 of the DC exchange
            m_payload[m_got++] = byte;
            if (m_got < m_want) return true;
            m_want = 0;
            return Payload(s);
        }
        switch (m_phase) {
        case Phase::Gain:
            if (byte == kAbort) return false;
            if (byte == 1) return Expect(1, Pending::Gain);
            Next(s, Phase::Gain);
            return true;
        case Phase::Dc:
            if (byte == kAbort) return false;
            return Expect(byte == 1 ? 1 : 3, byte == 1 ? Pending::DcRange : Pending::DcSettle);
        case Phase::Step:
            if (byte == kAbort) return false;
            if (byte == 0) {
                ++m_done;
                m_e += m_step;
                m_phase = Phase::Measure;
            }
            return true;
        case Phase::Measure:
        default: return byte != kAbort; // pause and resume between points change nothing here
        }
    }

private:
    enum class Phase { Measure, Gain, Dc, Step };
    enum class Pending { Gain, DcRange, DcSettle };

    bool Expect(int bytes, Pending what)
    {
        m_want = bytes;
        m_got = 0;
        m_pending = what;
        return true;
    }

    bool Payload(InstrumentSession& s)
    {
        InstrumentState& st = s.State();
        switch (m_pending) {
        case Pending::Gain:
            SetGain(st, m_payload[0]);
            m_phase = Phase::Measure; // measured again at the new gain
            break;
        case Pending::DcRange: {
            // The range code of the byte with one more x10 stage: C, or B once C is in.
            const Channel1Gain g = CurrentChannelGain(st);
            const int b = g.c ? 1 : g.b;
            SetGain(st, uint8_t((m_payload[0] & 0x1F) | (b << 5) | (1 << 6)));
            SendDc(s);
            break;
        }
        case Pending::DcSettle:
            m_dcWord = uint16_t(m_payload[0] | (m_payload[1] << 8));
            m_compensated = true;
            SetGain(st, m_payload[2]);
            m_phase = Phase::Step;
            break;
        }
        return true;
    }

    // Host answers after the point's data move the dialogue on.
    void Next(InstrumentSession& s, Phase from)
    {
        if (from == Phase::Gain && m_biasDC) {
            m_phase = Phase::Dc;
            SendDc(s);
            return;
        }
        m_phase = Phase::Step;
    }

    static void SetGain(InstrumentState& st, uint8_t g)
    {
        st.lastWords[120] = {uint16_t(g & 0x7F)};
        st.frameOrder[120] = ++st.frames;
    }

    // Channel 1 for an anodic current, less the settled DC compensation (after stage A).
    double Volts(const InstrumentState& st, double amps, bool compensated) const
    {
        const Channel1Gain g = CurrentChannelGain(st);
        const double dc = compensated ? BiasVolts(m_dcWord) * std::pow(10.0, g.b + g.c) : 0.0;
        return CurrentOutputVolts(st, amps) - dc;
    }

    double Current(const InstrumentState& st, double e, double dt)
    {
        m_cellE = e;
        return CellCurrent(st, e, dt);
    }

    void Measure(InstrumentSession& s)
    {
        const InstrumentState& st = s.State();
        uint64_t bins[4] = {};
        uint16_t high = 0, low = 65535;
        double dcSum = 0;
        int dcCount = 0;
        const double dt = m_divisor * m_tick;
        // The staircase's step on the bias converter is a step of the cell's potential where
        // the point begins; the sine goes on from where it was.
        if (m_e != m_cellDc) Current(st, m_cellE + (m_e - m_cellDc), 0);
        m_cellDc = m_e;
        for (int cycle = 0; cycle < m_cycles; ++cycle) {
            for (int j = 0; j < m_samples; ++j) {
                const int index = j * m_divisor;
                const double e = m_e + (st.waveform[index % 65536] - 32768.0) * m_eStep;
                const double amps = Current(st, e, dt);
                const uint16_t code = st.CodeOfVolts(0, Volts(st, amps, m_compensated));
                high = std::max(high, code);
                low = std::min(low, code);
                if (cycle < m_skip) continue;
                bins[std::min(3, (index % m_binPeriod) * 4 / m_binPeriod)] += code;
                dcSum += amps;
                ++dcCount;
            }
        }
        m_dcAmps = dcCount ? dcSum / dcCount : 0;
        for (uint64_t b : bins) SendTotal(s, b, 5);
        s.SendWord(high);
        s.SendWord(low);
        if (m_autoSens) m_phase = Phase::Gain;
        else Next(s, Phase::Gain);
    }

    // One conversion of the point's DC level at the present gain, without compensation.
    void SendDc(InstrumentSession& s)
    {
        const InstrumentState& st = s.State();
        SendTotal(s, st.CodeOfVolts(0, Volts(st, m_dcAmps, false)), 4);
    }

    uint32_t m_points = 0, m_done = 0;
    int m_table = 1, m_samples = 1, m_divisor = 1, m_cycles = 1, m_skip = 0, m_binPeriod = 4;
    bool m_autoSens = false, m_biasDC = false, m_compensated = false;
    double m_tick = 0, m_step = 0, m_e = 0, m_eStep = 0, m_due = -1, m_dcAmps = 0;
    double m_cellDc = 0, m_cellE = 0; // the DC level and the potential the cell was last given
    uint16_t m_dcWord = 0;
    Phase m_phase = Phase::Measure;
    Pending m_pending = Pending::Gain;
    uint8_t m_payload[3] = {};
    int m_want = 0, m_got = 0;
};

// clang-format off
const CommandRegistrar kStartAcv(kCmdStartAcv, 37, "start acv",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<AcvStream>(s.State(), f));
    });
// clang-format on

} // namespace
