// Differential and normal pulse voltammetry: start command 19 with its 37-word pulse block.
// Differential form (word 21 = 0): each point holds the base potential for timer A
// (words 9 to 12) and samples its end, adds the first step value (words 5, 6) for timer B
// (words 13 to 16) and samples again, then adds the second step value (words 3, 4), which
// leaves the next base. It sends the pulse sample, then the base sample. Normal form
// (word 21 = 1): the base stays at word 1's potential and pulse k goes to the base plus k
// first step values; one sample at the end of each pulse. Samples are sums over the
// sampling width (words 22, 23 conversions; modes 3, 4, 5 and two channels 23, 24, 25,
// electrode 1 first). The train stops by itself after word 17 points.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "PulseTrain.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

namespace {

const CommandRegistrar
    kStartPulse(kCmdPulseStart, 37, "start pulse", [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        auto w = [&](int k) { return f.Word(size_t(k - 1)); };
        const double base = StartPotential(st, w(1), w(2), 0);
        const double first = StepVolts(st, f, 5), second = StepVolts(st, f, 3);
        const double between = TimerInterval(w(9), w(10), f.Long(10));
        const double width = TimerInterval(w(13), w(14), f.Long(14));
        const bool normal = w(21) == 1;
        TrainPlan plan = AcquisitionPlan(f, w(20));
        plan.points = w(17);
        plan.sampleSeconds = double(plan.sumCount) * kConversionS;
        plan.lastSampleFirst = !normal;
        plan.pointOf = [=](uint64_t k, TrainPoint& p) {
            const double e = normal ? base : base + double(k) * (first + second);
            const double pulse = normal ? base + double(k + 1) * first : e + first;
            p.phases = {{e, between, !normal}, {pulse, width, true}};
        };
        s.StartStream(MakePulseTrain(st, std::move(plan), "pulse"));
    });

} // namespace
