// Square-wave voltammetry: start command 22 with the 37-word start block. Each step holds
// the potential for half a period (timer, words 10 to 13) and samples its end, adds the
// first step value (words 6, 7) for the second half and samples again, then adds the
// second step value (words 4, 5), which gives the next step's first half. A sample is one
// converter reading (mode 0), the average of words 22 readings (mode 1) or a sum of words
// 22, 23 conversions (modes 3, 4, 5), taken over the last part of the half period; two
// channels add 20 to the mode and send electrode 1's sample first. The train stops by
// itself after words 16, 17 steps.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "PulseTrain.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

namespace {

const CommandRegistrar kStartSquareWave(
    kCmdStartSquareWave, 37, "start square wave", [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        auto w = [&](int k) { return f.Word(size_t(k - 1)); };
        const double start = StartPotential(st, w(1), w(2), w(3));
        const double first = StepVolts(st, f, 6), second = StepVolts(st, f, 4);
        const double half = TimerInterval(w(10), w(11), f.Long(11));
        const int mode = w(20) % 20;
        TrainPlan plan = AcquisitionPlan(f, w(20));
        plan.points = f.Long(15);
        const uint64_t conversions = mode == 0 ? 0 : mode == 1 ? w(22) : plan.sumCount;
        plan.sampleSeconds = double(conversions) * kConversionS;
        plan.pointOf = [=](uint64_t k, TrainPoint& p) {
            const double e = start + double(k) * (first + second);
            p.phases = {{e, half, true}, {e + first, half, true}};
        };
        s.StartStream(MakePulseTrain(st, std::move(plan), "square wave"));
    });

} // namespace
