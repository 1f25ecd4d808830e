// Staircase voltammetry: start command 20 with the 37-word start block. The potential starts
// at word 1 (with the bias words 2, 3), stays for one step period (timer, words 10 to 13),
// and moves by the step value of words 4, 5 (positive-going, word 26 = 1) or of words 6, 7
// (negative-going) each period; the current is sampled over the end of every step (mode 1
// averages words 22 readings into one converter word, modes 3, 4, 5 send sums of words 22,
// 23 conversions; two channels 21, 23, 24, 25, electrode 1 first). Every word-18-th step is
// reported; after words 16, 17 reports of a segment the direction turns, and after word 25
// segments the train stops by itself. The total is counted from the segments, not from
// word 19, which the two-channel form can overflow.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "SweepPlan.h"
#include "link/InstrumentProtocol.h"
#include "pulse/PulseTrain.h"

#include <algorithm>

namespace {

const CommandRegistrar kStartStaircase(
    kCmdStartStaircase, 37, "start staircase", [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        auto w = [&](int k) { return f.Word(size_t(k - 1)); };
        const double start = StartPotential(st, w(1), w(2), w(3));
        const double up = StepVolts(st, f, 4), down = StepVolts(st, f, 6);
        const double period = TimerInterval(w(10), w(11), f.Long(11));
        const uint64_t perSegment = f.Long(15), every = std::max<uint16_t>(1, w(18));
        const uint64_t segments = w(25);
        const bool positive = w(26) != 0;
        const int mode = w(20);
        TrainPlan plan = AcquisitionPlan(f, mode);
        plan.points = perSegment * every * segments;
        const uint64_t conversions = mode % 20 == 1 ? w(22) : plan.sumCount;
        plan.sampleSeconds = double(conversions) * plan.channels * kConversionS;
        plan.pointOf = [=](uint64_t k, TrainPoint& p) {
            // Steps from the start: up and back within each segment of perSegment * every.
            const uint64_t len = std::max<uint64_t>(1, perSegment * every);
            const uint64_t seg = k / len, in = k % len;
            const int64_t pos = seg % 2 == 0 ? int64_t(in) : int64_t(len) - int64_t(in);
            const double e = start + double(pos) * (positive ? up : down);
            p.phases = {{e, period, true}};
            p.report = in % every == 0;
        };
        s.StartStream(MakePulseTrain(st, std::move(plan), "staircase"));
    });

} // namespace
