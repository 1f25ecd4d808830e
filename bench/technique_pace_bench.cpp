// The instrument's own pace at each technique's fastest setting: the program runs the
// technique on vnk-instrument's redox couple over a pseudo-terminal at 115200 baud, the
// instrument at its real clock (--speed 1), and the bench compares the acquisition's length
// with what the instrument's clock gives it (points x period), and the CPU the emulator takes
// with that clock time. An emulator that needs more CPU than its clock gives falls behind
// on a machine whose cores are taken, and the run grows longer than the instrument's.
// Reported per technique: acq_over_clock, the acquisition's real length over its clock
// length (1 keeps pace; the program's start and end add a little), and emulator_cpu_share,
// the emulator's CPU seconds per second of its clock (the smaller, the more load it stands:
// below 0.25 it keeps pace with three other busy processes on its core).
#include "InstrumentBench.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/CRunEngine.h"

#include <QImage>

#include <functional>
#include <string>

namespace {

struct Technique {
    const char* name;
    std::function<void(CRunEngine&)> set;
    double clockSeconds; // the acquisition on the instrument's clock
};

// A staircase of `points` steps from -0.3 V on the couple, 1e-4 A/V.
void Staircase(CRunEngine& e, int technique, int points, float incr)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = technique;
    e.m_fInitE = -0.3f;
    e.m_fFinalE = -0.3f + incr * float(points);
    e.m_fIncrE = incr;
    e.m_fSensitivity = e.m_fSensitivity2 = 1e-4f;
    e.m_nSensIndex = e.m_nSensIndex2 = 3;
    e.m_fQuietTime = 0;
    e.m_bCheckConnection = 0;
    e.m_fCycles = e.m_fSegments = 1;
    e.m_bCathodicPositive = 0;
}

const Technique kTechniques[] = {
    {"SWV 10 kHz",
     [](CRunEngine& e) {
         Staircase(e, 8, 4000, 0.0002f);
         e.m_fAmplitude = 0.025f;
         e.m_fFrequency = 10000;
     },
     4000 / 1e4},
    {"SWV 20 kHz",
     [](CRunEngine& e) {
         Staircase(e, 8, 8000, 0.0001f);
         e.m_fAmplitude = 0.025f;
         e.m_fFrequency = 20000;
     },
     8000 / 2e4},
    {"DPV 1 ms pulses",
     [](CRunEngine& e) {
         Staircase(e, 6, 200, 0.004f);
         e.m_fAmplitude = 0.05f;
         e.m_fPulseWidth = 0.001f;
         e.m_fSampleWidth = 0.0005f;
         e.m_fPulsePeriod = 0.002f;
     },
     200 * 0.002},
    {"CA 10 us readings",
     [](CRunEngine& e) {
         Staircase(e, 4, 1, 0.7f);
         e.m_fLowE = -0.3f, e.m_fHighE = 0.5f;
         e.m_fInitPN = 1;
         e.m_fSegments = e.m_fCycles = 2;
         e.m_fPulseWidth = 0.2f;
         e.m_fSampleInterval2 = 1e-5f;
     },
     0.4},
    {"CV 3 V/s",
     [](CRunEngine& e) {
         Staircase(e, 0, 1, 0.001f);
         e.m_fInitE = e.m_fLowE = -0.3f, e.m_fHighE = 0.7f;
         e.m_fInitPN = 1;
         e.m_fScanRate = 3.0f;
         e.m_fSampleInterval2 = 0.001f;
         e.m_fSegments = e.m_fCycles = 2;
     },
     2 * 1.0 / 3.0},
};

void Pace(benchmark::State& state, const Technique* t)
{
    const bench::Instrument instrument("pace", {"--redox", "--conc", "2.5e-7"});
    if (!instrument.Ready(state)) return;
    QImage image = bench::LiveImage();
    for (auto _ : state) {
        vnk::QPainterSurface surface(&image);
        CRunEngine e;
        t->set(e);
        e.m_link.OpenPort();
        const double cpu0 = instrument.CpuSeconds();
        e.Run(&surface);
        const double acquisition = (vnk::GetTickCount() - e.m_dwStartTick) / 1000.0;
        const double cpu = instrument.CpuSeconds() - cpu0;
        state.counters["points"] = e.m_nPoints;
        state.counters["acq_over_clock"] = acquisition / t->clockSeconds;
        state.counters["emulator_cpu_share"] = cpu / t->clockSeconds;
        CloseComPort();
    }
}

struct Registrar {
    Registrar()
    {
        for (const Technique& t : kTechniques)
            benchmark::RegisterBenchmark(t.name, Pace, &t)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
} const kRegistrar;

} // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
