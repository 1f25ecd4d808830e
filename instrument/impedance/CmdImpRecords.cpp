// The impedance records of the generator-excited bands. 98: the generator words alone (the
// generator keeps running with them). 99 (count 17, acquisition mode word 12 of 0 or 1):
// generator words 0-6, record length N (7), band word (8), two kept words 0 and 1 (9, 10),
// record-mode word (11), acquisition mode (12), conversions per sample A (13), sampling
// divider b (14; one sample every b / 50 MHz), timer reload and mode (15, 16). 100 (count
// 17): generator words 0-6, N (7), acquisition mode (8), A (9), the timer (10-13, one
// sample per timer period), samples per point and exponent (14, 15), band word (16).
// Replies: mode 0 the quick check (channel 1's largest and smallest code, then the 32-bit
// sum of its N codes); mode 1 the record: 99 N 24-bit channel-1 sums (A codes each) then N of
// channel 2, 100 N pairs, sent when its A records of N timer periods have been taken. The cell is
// sampled at the real sampling instants, so a frequency above half the sampling rate aliases as a
// real sampler's would; the generator's phase runs on with the instrument clock.
#include "CommandRegistry.h"
#include "ImpedanceReplies.h"
#include "ImpedanceSignal.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "link/InstrumentProtocol.h"
#include "timebase/TimedStream.h"

#include <algorithm>
#include <cmath>
#include <memory>

bool ImpedanceRecord99(InstrumentSession& s, const CommandFrame& f);

namespace {

struct RecordPlan {
    int points = 0, mode = 0, average = 1;
    double interval = 1e-5;
    bool interleaved = false; // 100: pairs
};

std::vector<uint8_t> Record(InstrumentSession& s, const CommandFrame& f, const RecordPlan& p)
{
    InstrumentState& st = s.State();
    const GeneratorSetting g = DecodeGeneratorWords(f);
    // The generator's sine: E_ac = peak sin(w t), its phase from the instrument clock.
    const ImpedanceSignal sig(st, g.frequency, std::complex<double>(0, -g.peak));
    const double t0 = st.clockS;
    std::vector<uint8_t> r;
    if (p.mode == 0) {
        uint16_t hi = 0, lo = 65535;
        uint64_t sum = 0;
        for (int i = 0; i < p.points; ++i) {
            const uint16_t c = sig.Code1(t0 + i * p.interval);
            hi = std::max(hi, c), lo = std::min(lo, c), sum += c;
        }
        PutU16(r, hi);
        PutU16(r, lo);
        PutU32(r, sum);
        return r;
    }
    const uint64_t a = uint64_t(std::max(1, p.average));
    if (p.interleaved) {
        for (int i = 0; i < p.points; ++i) {
            const double t = t0 + i * p.interval;
            PutU24(r, a * sig.Code1(t));
            PutU24(r, a * sig.Code2(t));
        }
        return r;
    }
    for (int i = 0; i < p.points; ++i) PutU24(r, a * sig.Code1(t0 + i * p.interval));
    for (int i = 0; i < p.points; ++i) PutU24(r, a * sig.Code2(t0 + i * p.interval));
    return r;
}

int Points(uint16_t w) { return w ? w : 65536; }

// clang-format off
const CommandRegistrar kGenerator(kCmdWaveformWords, 7, "generator",
    TakeSetting);

const CommandRegistrar kRecord100(kCmdTimerRecord, 17, "impedance record (timer)",
    [](InstrumentSession& s, const CommandFrame& f) {
        RecordPlan p;
        p.points = Points(f.Word(7));
        p.mode = f.Word(8);
        p.average = f.Word(9);
        p.interval = TimerSeconds(f.Word(10), f.Word(11), f.Long(12));
        p.interleaved = true;
        // The record goes out once it is taken: N samples a timer period apart, A records
        // summed (the quick check takes one).
        const double seconds = p.points * p.interval * (p.mode == 0 ? 1 : std::max(1, p.average));
        s.StartStream(std::make_unique<TimedReply>(Record(s, f, p), seconds, "timer record"));
    });
// clang-format on

} // namespace

bool ImpedanceRecord99(InstrumentSession& s, const CommandFrame& f)
{
    // Mode 2 with the record-mode word 2 is the probe's record; with another, the sampling
    // scheme.
    const bool probeRecord = f.Word(12) == 2 && f.Word(11) == 2;
    if (f.Word(12) > 1 && !probeRecord) return false;
    RecordPlan p;
    p.points = Points(f.Word(7));
    p.mode = probeRecord ? 1 : f.Word(12);
    p.average = f.Word(13);
    p.interval = std::max<int>(1, f.Word(14)) / 5e7;
    s.Reply(Record(s, f, p));
    return true;
}
