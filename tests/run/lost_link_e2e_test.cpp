// A link lost in the middle of a run against vnk-instrument: the run says "Link failed." at
// once and sends nothing more, within a second and a reading of the instrument falling
// silent in every family and inside a quiet time, with no false alarm from missed syncs; an
// instrument that takes up its stream again afterwards is cleared by whatever talks to it
// next.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/RecordingSurface.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/LinkFailedText.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using vnk::test::Select;

// A run family as the tests below start it: the seconds between two of its readings, the
// instrument's options and the parameters beyond the couple's CV.
struct Family {
    const char* what;
    double interval;
    std::vector<std::string> args;
    std::function<void(CRunEngine&)> set;
};

// i-t at 0.5 V, beyond the couple's E0, one reading every `interval` s.
std::function<void(CRunEngine&)> It(float interval, float runTime)
{
    return [=](CRunEngine& e) {
        e.m_nTechnique = 11;
        e.m_bCheckConnection = 0;
        e.m_fInitE = 0.5f;
        e.m_fSampleInterval = interval;
        e.m_fRunTime = runTime;
        e.m_fSensitivity = 1e-4f;
        e.m_nSensIndex = 3;
    };
}

// One family of each kind of stream: a sweep, the time base at a fast and a slow reading,
// a potential step, two pulse trains, the AC point dialogue, a current step, the LVDT's
// samples and the sampling scheme's burst of points. Each runs
// `seconds` of its own time at the instrument's `speed` (the slow i-t `slowSpeed` times
// faster).
std::vector<Family> Families(double seconds, int speed, int slowSpeed)
{
    const auto s = float(seconds);
    const std::vector<std::string> args = {"--speed", std::to_string(speed)};
    const std::vector<std::string> slow = {"--speed", std::to_string(slowSpeed)};
    return {
        {"CV, a point every 10 ms", 0.01, args,
         [=](CRunEngine& e) {
             e.m_fHighE = float(0.1 * seconds / 2);
             e.m_fLowE = 0;
         }},
        {"i-t every 0.1 s", 0.1, args, It(0.1f, s)},
        {"i-t every 2 s", 2, slow, It(2, float(slowSpeed) * s + 2)},
        {"CA, a reading every 10 ms", 0.01, args,
         [=](CRunEngine& e) {
             e.m_nTechnique = 4;
             e.m_bCheckConnection = 0;
             e.m_fInitE = e.m_fLowE = -0.2f;
             e.m_fHighE = e.m_fFinalE = 0.5f;
             e.m_fSegments = e.m_fCycles = 1;
             e.m_fPulseWidth = s;
             e.m_fSampleInterval2 = 0.01f;
             e.m_fSensitivity = 1e-4f;
             e.m_nSensIndex = 3;
         }},
        {"DPV, a pulse every 0.2 s", 0.2, args,
         [=](CRunEngine& e) {
             e.m_nTechnique = 6;
             e.m_bCheckConnection = 0;
             e.m_fInitE = 0;
             e.m_fIncrE = 0.004f;
             e.m_fFinalE = float(0.004 * seconds / 0.2);
             e.m_fAmplitude = 0.05f;
             e.m_fPulseWidth = 0.05f;
             e.m_fSampleWidth = 0.0167f;
             e.m_fPulsePeriod = 0.2f;
         }},
        {"SWV at 15 Hz", 1.0 / 15, args,
         [=](CRunEngine& e) {
             e.m_nTechnique = 8;
             e.m_bCheckConnection = 0;
             e.m_fInitE = -0.1f;
             e.m_fIncrE = 0.004f;
             e.m_fFinalE = float(-0.1 + 0.004 * 15 * seconds);
             e.m_fAmplitude = 0.025f;
             e.m_fFrequency = 15;
             e.m_fCycles = e.m_fSegments = 1;
         }},
        {"ACV, a point every 0.1 s", 0.1, args,
         [=](CRunEngine& e) {
             e.m_nTechnique = 9;
             e.m_fInitE = -0.5f;
             e.m_fIncrE = 0.005f;
             e.m_fFinalE = float(-0.5 + 0.005 * seconds / 0.1);
             e.m_fAmplitude = 0.01f;
             e.m_fFrequency = 100;
             e.m_fPulsePeriod = 0.1f;
             e.m_fSensitivity = 1e-3f;
             e.m_nSensIndex = 2;
         }},
        {"CP, a reading every 10 ms", 0.01, args,
         [=](CRunEngine& e) {
             e.m_nTechnique = 15;
             e.m_fCathodicCurrent = e.m_fAnodicCurrent = 2e-5f;
             e.m_fHighE = 0.8f;
             e.m_fLowE = -0.4f;
             e.m_fStepTime[0] = e.m_fStepTime[1] = s / 2;
             e.m_fStepTime[2] = e.m_fStepTime[3] = 0;
             e.m_fSampleInterval = 0.01f;
             e.m_fCycles = 1;
             e.m_nSwitchPolarity = 1; // by time
         }},
        // The instrument takes a sample every 2 x 25000 readings of 2 us, the run's interval
        // as the user gave it.
        {"LVDT, a sample every 0.1 s", 0.1, args,
         [=](CRunEngine& e) {
             e.m_nModel = 2;
             e.m_nTechnique = 40;
             e.m_fRunTime = s;
             e.m_fPulsePeriod = 0.1f;
         }},
        // 4096 points 0.2 ms apart on the instrument's clock, as fast as the link takes them.
        {"sampling scheme, a point every 0.2 ms", 0.0002, args,
         [](CRunEngine& e) {
             e.m_nModel = 2;
             e.m_nTechnique = 38;
             e.m_nSamplingPoints = 4096;
             e.m_fSampleInterval = 0.0002f;
             e.m_fFrequency = 1000;
             e.m_fAmplitude = 0.05f;
             e.m_nSensIndex = 5;
             e.m_nSmplGain0 = 1;
         }},
    };
}

// The silence after which a run may take its instrument for lost: a second and one reading,
// and what a loaded machine may add to noticing it.
constexpr double kLoadSlackS = 1.5;
using vnk::test::TraceEntry;

namespace {

class LostLink : public vnk::test::InstrumentTest {
protected:
    // The couple's CV; `control` goes to the instrument once 200 points have come.
    RunResult RunCvThen(const std::string& control)
    {
        RunHost host;
        bool sent = false;
        host.onPump = [&](const CRunEngine& e) {
            if (!sent && e.m_nPoints > 200) {
                sent = true;
                instrument->Control(control);
            }
        };
        return host.Run([](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_link.OpenPort();
        });
    }
    // The couple's CV, changed by `set`, on an instrument that hangs once it has taken command
    // `code`; the run's end is timed from the hang the instrument's trace notes, and Stop is
    // pressed `stopAfterS` past it should the run not end by itself.
    struct HungRun {
        RunResult result;
        bool hung = false;
        double said = 0;
    };
    HungRun RunCvHungOn(int code, const std::function<void(CRunEngine&)>& set, double stopAfterS)
    {
        HungRun out;
        if (!instrument->Control("stall-on " + std::to_string(code))) return out;
        std::atomic<uint32_t> hungAt{0};
        std::thread watch([&] {
            if (instrument->WaitFor([](const TraceEntry& t) { return t.kind == "STALL"; }, 60000))
                hungAt = vnk::GetTickCount();
        });
        RunHost host;
        host.onPump = [&](const CRunEngine&) {
            if (hungAt && vnk::GetTickCount() - hungAt > 1000 * stopAfterS) g_bStopRequest = 1;
        };
        out.result = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            set(e);
            e.m_link.OpenPort();
        });
        const uint32_t endedAt = vnk::GetTickCount();
        watch.join();
        g_bStopRequest = 0;
        out.hung = hungAt != 0;
        out.said = (endedAt - hungAt) / 1000.0;
        return out;
    }
    // The run's status line shows the quiet time.
    static bool ShowsQuietTime(const vnk::RecordingSurface& surface)
    {
        const std::vector<std::string> texts = surface.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("Quiet Time", 0) == 0; });
    }
    // The trace entries after the first switch the instrument took.
    std::vector<TraceEntry> AfterControl() const
    {
        const std::vector<TraceEntry> trace = instrument->Trace();
        size_t k = 0;
        while (k < trace.size() && trace[k].kind != "CONTROL") ++k;
        return std::vector<TraceEntry>(trace.begin() + std::min(k + 1, trace.size()), trace.end());
    }
};

TEST_F(LostLink, SilentInstrumentIsToldAtOnceAndNotCalledAgain)
{
    StartCell();
    const RunResult r = RunCvThen("mute");
    EXPECT_EQ(r.returned, 1);
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_GE(r.points, 200);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
    // Once the silence has gone on too long the end of the run tries no command.
    int handshakes = 0;
    for (const TraceEntry& e : AfterControl())
        if (e.kind == "HANDSHAKE") ++handshakes;
    EXPECT_EQ(handshakes, 0);
}

// A mute, hung (stall) or stream-stopped (hold) instrument mid-run is said within a second and
// one reading of its last one, in every family: the run ends with its points and "Link
// failed.".
TEST_F(LostLink, ASilentInstrumentIsSaidWithinASecondAndAReading)
{
    for (const Family& f : Families(20, 25, 10)) {
        for (const std::string control : {"mute", "stall", "hold"}) {
            SCOPED_TRACE(std::string(f.what) + ", " + control);
            StartCell(f.args);
            boxes.Clear();
            const double at = std::max(0.5, 3 * f.interval); // of the stream's own time
            if (control == "hold") {
                ASSERT_TRUE(instrument->Control("hold " + std::to_string(at)));
            }
            const double bound = 1 + f.interval + kLoadSlackS;
            RunHost host;
            bool sent = control == "hold";
            int lastPoints = 0;
            uint32_t lastPointAt = vnk::GetTickCount();
            host.onPump = [&](const CRunEngine& e) {
                const uint32_t now = vnk::GetTickCount();
                if (e.m_nPoints != lastPoints) lastPoints = e.m_nPoints, lastPointAt = now;
                if (!sent && e.m_nPoints >= int(at / f.interval))
                    sent = instrument->Control(control);
                // A run that has not noticed long after it should is stopped here.
                if (sent && lastPoints > 0 && now - lastPointAt > 1000 * (bound + 3))
                    g_bStopRequest = 1;
            };
            const RunResult r = host.Run([&](CRunEngine& e) {
                vnk::test::RedoxCvParameters(e);
                f.set(e);
                e.m_link.OpenPort();
            });
            const double silence = (vnk::GetTickCount() - lastPointAt) / 1000.0;
            g_bStopRequest = 0;
            EXPECT_TRUE(sent);
            EXPECT_EQ(r.returned, 1);
            EXPECT_TRUE(r.readTimedOut);
            EXPECT_GT(r.points, 0);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
            EXPECT_LT(silence, bound);
            instrument.reset();
        }
    }
}

// At the instrument's own pace every family runs whole and says nothing: no reading comes
// later than its limit allows.
TEST_F(LostLink, EveryFamilyAtTheInstrumentsOwnPaceRunsWhole)
{
    for (const Family& f : Families(2, 1, 1)) {
        SCOPED_TRACE(f.what);
        StartCell(f.args);
        boxes.Clear();
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            f.set(e);
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.returned, 1);
        EXPECT_FALSE(r.readTimedOut);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        EXPECT_GE(r.points, 2);
        instrument.reset();
    }
}

// Every third handshake sync unanswered, as a busy instrument misses one, through a run's
// commands and the handshakes of its quiet time: the run goes whole and says nothing.
TEST_F(LostLink, MissedSyncsAreNoSilence)
{
    const std::vector<Family> all = Families(2, 1, 1);
    for (const Family& f : {all[0], all[2]}) { // a sweep and the slow time base
        SCOPED_TRACE(f.what);
        std::vector<std::string> args = f.args;
        args.insert(args.end(), {"--drop-sync", "3"});
        StartCell(args);
        boxes.Clear();
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            f.set(e);
            e.m_fQuietTime = 1.2f;
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.returned, 1);
        EXPECT_FALSE(r.readTimedOut);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        EXPECT_GE(r.points, 2);
        const auto trace = instrument->Trace();
        EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const TraceEntry& t) {
            return t.kind == "HANDSHAKE" && t.line.find("dropped") != std::string::npos;
        }));
        instrument.reset();
    }
}

// An instrument that falls silent inside the quiet time, where the run sends nothing, is
// said within about a second, not at the first command after the wait.
TEST_F(LostLink, ASilentInstrumentInsideTheQuietTimeIsSaidWithinASecond)
{
    for (const std::string control : {"mute", "stall"}) {
        SCOPED_TRACE(control);
        StartCell();
        boxes.Clear();
        RunHost host;
        auto& surface = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse());
        uint32_t sentAt = 0;
        host.onPump = [&](const CRunEngine& e) {
            if (sentAt || e.m_nPoints > 0) return;
            if (ShowsQuietTime(surface) && instrument->Control(control))
                sentAt = vnk::GetTickCount();
        };
        const RunResult r = host.Run([](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_fQuietTime = 20;
            e.m_link.OpenPort();
        });
        const double said = (vnk::GetTickCount() - sentAt) / 1000.0;
        ASSERT_NE(sentAt, 0u);
        EXPECT_EQ(r.points, 0);
        EXPECT_TRUE(r.readTimedOut);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
        EXPECT_LT(said, 0.5 + 1.1 + kLoadSlackS);
        instrument.reset();
    }
}

// The instrument ended inside the quiet time, its line closed and its device name gone with it
// (as an unplugged adapter takes its name along): the run sees the closed line at once, as a
// run's read does mid-stream, not at the quiet time's next question to the instrument and the
// retries of that question on a port no longer there.
TEST_F(LostLink, AnInstrumentKilledInsideTheQuietTimeIsSaidAtOnce)
{
    StartCell();
    boxes.Clear();
    RunHost host;
    auto& surface = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse());
    uint32_t killedAt = 0;
    host.onPump = [&](const CRunEngine& e) {
        if (killedAt || e.m_nPoints > 0 || !ShowsQuietTime(surface)) return;
        // Just after one of the quiet time's questions: the next is half a second away.
        vnk::Sleep(50);
        instrument->Signal(SIGTERM); // it removes its link as it goes
        killedAt = vnk::GetTickCount();
    };
    const RunResult r = host.Run([](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_fQuietTime = 20;
        e.m_link.OpenPort();
    });
    const double said = (vnk::GetTickCount() - killedAt) / 1000.0;
    ASSERT_NE(killedAt, 0u);
    EXPECT_EQ(r.points, 0);
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
    // A read mid-run names a closed line after about a quarter of a second; the question
    // and its three retries on a port no longer there take 1.04 s at the least.
    EXPECT_LT(said, 1.0) << "said " << said << " s after the end";
    instrument.reset();
}

// Hung between the framed commands of a run, where no stream is going (right after the cell
// went on, before the first point): the first command that finds nobody through its eleven
// handshakes (110 ms each, 200 ms apart) ends the run with "Link failed.", not a second one.
TEST_F(LostLink, AnInstrumentHungBetweenCommandsIsSaidAtTheFirstUnansweredCommand)
{
    struct Case {
        const char* what;
        std::function<void(CRunEngine&)> set;
    };
    const std::vector<Case> cases = {
        {"a CV without quiet time", [](CRunEngine&) {}},
        {"a CV with a quiet time", [](CRunEngine& e) { e.m_fQuietTime = 5; }},
        {"a CV with a deposition",
         [](CRunEngine& e) {
             e.m_bStrippingMode = 1;
             e.m_fDepositionTime = 5;
         }},
    };
    const double oneCommand = 11 * 0.11 + 10 * 0.2;
    const double bound = oneCommand + kLoadSlackS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCell();
        boxes.Clear();
        const HungRun run = RunCvHungOn(kCmdCellOn, c.set, bound + 5);
        ASSERT_TRUE(run.hung) << "the instrument never took the cell-on";
        const RunResult& r = run.result;
        const double said = run.said;
        EXPECT_EQ(r.points, 0);
        EXPECT_TRUE(r.readTimedOut);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
        EXPECT_GT(said, oneCommand - 0.3) << "the run gave up before a command's handshakes";
        EXPECT_LT(said, bound);
        instrument.reset();
    }
}

// A quiet time or deposition that shows its current asks the instrument for a reading each
// tick: an instrument that takes the request and never answers is a lost link, said about a
// second after the request, not a phase that ended early and a run that goes on.
TEST_F(LostLink, AnInstrumentHungOnAReadingOfThePreRunCurrentIsALostLink)
{
    struct Case {
        const char* what;
        std::function<void(CRunEngine&)> set;
    };
    const std::vector<Case> cases = {
        {"a quiet time showing its current",
         [](CRunEngine& e) {
             e.m_fQuietTime = 20;
             e.m_nQuietDisplay = 1;
         }},
        {"a deposition",
         [](CRunEngine& e) {
             e.m_bStrippingMode = 1;
             e.m_fDepositionTime = 20;
         }},
    };
    // The reply's limit: a second and the mains period the instrument sums over.
    const double bound = 1.02 + kLoadSlackS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartCell();
        boxes.Clear();
        const HungRun run = RunCvHungOn(kCmdAdcSum, c.set, bound + 25);
        ASSERT_TRUE(run.hung) << "the instrument never took the reading's request";
        const RunResult& r = run.result;
        const double said = run.said;
        EXPECT_EQ(r.points, 0);
        EXPECT_TRUE(r.readTimedOut);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
        EXPECT_LT(said, bound);
        instrument.reset();
    }
}

// Impedance at the instrument's own pace from 1 kHz to 10 Hz: it runs whole and says nothing;
// hung inside an acquisition it is said within a second of the acquisition's own time.
TEST_F(LostLink, AnImpedanceRunHungInAnAcquisitionIsSaidWithinASecond)
{
    const auto run = [](RunHost& host) {
        return host.Run([](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 14;
            e.m_nImpMode = 1;
            e.m_fInitE = 0;
            e.m_fHighFreq = 1000;
            e.m_fLowFreq = 10;
            e.m_fAmplitude = 0.005f;
            e.m_fQuietTime = 0;
            for (int b = 0; b < 11; ++b) {
                e.m_anImpBandPoints[b] = 4;
                e.m_afImpBandCycles[b] = 1;
            }
            e.m_link.OpenPort();
        });
    };
    StartInstrument({"--resistor", "1000", "--baud", "115200"});
    vnk::test::PointRunAt(true);
    {
        RunHost host;
        const RunResult r = run(host);
        ASSERT_EQ(r.returned, 1);
        EXPECT_FALSE(r.readTimedOut);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        EXPECT_GE(r.points, 8);
    }
    // The longest acquisition of the grid: a second of periods (the upper bands take their
    // cycles as seconds of the frequency), one period at the lowest frequencies.
    const double bound = 5 + 1.05 * 1 + kLoadSlackS;
    RunHost host;
    uint32_t sentAt = 0;
    host.onPump = [&](const CRunEngine& e) {
        // A read with a limit is an acquisition's: the instrument hangs while it is taken.
        if (!sentAt && e.m_nPoints >= 2 && e.m_nReadLimitMs > 0 && instrument->Control("stall"))
            sentAt = vnk::GetTickCount();
        if (sentAt && vnk::GetTickCount() - sentAt > 1000 * (bound + 3)) g_bStopRequest = 1;
    };
    const RunResult r = run(host);
    const double said = (vnk::GetTickCount() - sentAt) / 1000.0;
    g_bStopRequest = 0;
    ASSERT_NE(sentAt, 0u);
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_GE(r.points, 2);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
    EXPECT_LT(said, bound);
}

// An impedance run of each mode, at the instrument's own pace: it runs whole and says nothing;
// hung inside one acquisition of the kind named (the first one the run sends) it is said
// within a second of that acquisition's own time.
struct HungAcquisition {
    int command;
    double seconds; // worked from the acquisition's periods and the codes it sums, 8 us each
};
struct ImpedanceMode {
    const char* what;
    std::function<void(CRunEngine&)> set;
    std::vector<HungAcquisition> hung;
};

TEST_F(LostLink, AnImpedanceAcquisitionHungIsSaidWithinSecondsOfItsTime)
{
    const auto grid = [](CRunEngine& e, int mode, float high, float low) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 14;
        e.m_nImpMode = mode;
        e.m_fInitE = 0;
        e.m_fHighFreq = high;
        e.m_fLowFreq = low;
        e.m_fAmplitude = 0.005f;
        e.m_fQuietTime = 0;
        for (int b = 0; b < 11; ++b) {
            e.m_anImpBandPoints[b] = 1;
            e.m_afImpBandCycles[b] = 0.1f;
        }
    };
    const std::vector<ImpedanceMode> modes = {
        {"Fourier transform, 1 kHz to 10 Hz",
         [&](CRunEngine& e) { grid(e, 0, 1000, 10); },
         // 55, the amplitude check: 100 periods of 5120 x 2 us, 1280 codes summed in each.
         // 56, its current record: 16 periods of 102.4 ms, 15 summed of 1024 samples of 16
         // conversions.
         {{kCmdFtQuarterRecord, 100 * 0.01024 + 100 * 1280 * 8e-6},
          {kCmdFtRecord, 16 * 0.1024 + 15 * 1024 * 16 * 8e-6}}},
        {"galvanostatic, 1 kHz to 100 Hz",
         [&](CRunEngine& e) { grid(e, 2, 1000, 100); },
         // 59, the calibration on the reference: 1 settling and 100 summed periods of 4000
         // points of 2.5 us, every code summed.
         {{kCmdGalvanostaticQuadrature, 101 * 0.01 + 100 * 4000 * 8e-6}}},
        {"impedance-time at 1 kHz",
         [](CRunEngine& e) {
             e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
             e.m_nTechnique = 17;
             e.m_fInitE = 0;
             e.m_fFrequency = 1000;
             e.m_fAmplitude = 0.005f;
             e.m_fQuietTime = 0;
             e.m_fRunTime = 3;
             e.m_fImpSampleInterval = 1;
         },
         // 100, the quick check of the timer's record: 1024 points of 0.2 ms.
         {{100, 1024 * 0.0002}}},
    };
    StartInstrument({"--resistor", "1000", "--baud", "115200"});
    vnk::test::PointRunAt(true);
    for (const ImpedanceMode& m : modes) {
        SCOPED_TRACE(m.what);
        const auto run = [&](RunHost& host) {
            return host.Run([&](CRunEngine& e) {
                m.set(e);
                e.m_link.OpenPort();
            });
        };
        {
            boxes.Clear();
            RunHost host;
            const RunResult r = run(host);
            ASSERT_EQ(r.returned, 1);
            EXPECT_FALSE(r.readTimedOut);
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
            EXPECT_GE(r.points, 1);
        }
        for (const HungAcquisition& a : m.hung) {
            SCOPED_TRACE(a.command);
            boxes.Clear();
            ASSERT_TRUE(instrument->Control("stall-on " + std::to_string(a.command)));
            const double bound = 5 + 1.05 * a.seconds + kLoadSlackS;
            RunHost host;
            // A read with a limit of its own is an acquisition's: the last one to begin is
            // the one the instrument hung in.
            uint32_t limitSeen = 0, readFrom = 0;
            const uint32_t start = vnk::GetTickCount();
            host.onPump = [&](const CRunEngine& e) {
                const uint32_t now = vnk::GetTickCount();
                if (e.m_nReadLimitMs > 0 && e.m_nReadLimitMs != limitSeen)
                    limitSeen = e.m_nReadLimitMs, readFrom = now;
                if (now - (readFrom ? readFrom : start) >
                    1000 * (bound + 3) + (readFrom ? 0 : 60000))
                    g_bStopRequest = 1;
            };
            const RunResult r = run(host);
            const double said = (vnk::GetTickCount() - readFrom) / 1000.0;
            g_bStopRequest = 0;
            const auto trace = instrument->Trace();
            EXPECT_TRUE(std::any_of(trace.begin(), trace.end(),
                                    [](const TraceEntry& t) { return t.kind == "STALL"; }));
            ASSERT_NE(readFrom, 0u) << "no acquisition read has a limit";
            EXPECT_TRUE(r.readTimedOut);
            EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
            EXPECT_LT(said, bound);
            instrument.reset();
            StartInstrument({"--resistor", "1000", "--baud", "115200"});
        }
    }
}

// An impedance run of each mode whose instrument falls mute between two measurements, where
// the next answer due is the next command's handshake: the run says "Link failed." within
// about a second of it, as a stream's run does, with its points.
TEST_F(LostLink, AnImpedanceRunMutedBetweenMeasurementsIsSaidWithinASecond)
{
    const auto grid = [](int mode) {
        return [mode](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 14;
            e.m_nImpMode = mode;
            e.m_fInitE = 0;
            e.m_fHighFreq = 1000;
            e.m_fLowFreq = mode == 2 ? 100 : 10;
            e.m_fAmplitude = 0.005f;
            e.m_fQuietTime = 0;
            for (int b = 0; b < 11; ++b) {
                e.m_anImpBandPoints[b] = 1;
                e.m_afImpBandCycles[b] = 0.1f;
            }
        };
    };
    const struct {
        const char* what;
        std::function<void(CRunEngine&)> set;
    } kModes[] = {
        {"Fourier transform", grid(0)},
        {"single frequency", grid(1)},
        {"galvanostatic", grid(2)},
        {"impedance-time at 1 kHz",
         [](CRunEngine& e) {
             e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
             e.m_nTechnique = 17;
             e.m_fInitE = 0;
             e.m_fFrequency = 1000;
             e.m_fAmplitude = 0.005f;
             e.m_fQuietTime = 0;
             e.m_fRunTime = 6;
             e.m_fImpSampleInterval = 1;
         }},
    };
    // A second past the handshake's answer, due at once, and what a loaded machine adds.
    const double bound = 1 + kLoadSlackS;
    vnk::test::PointRunAt(true);
    for (const auto& m : kModes) {
        SCOPED_TRACE(m.what);
        StartInstrument({"--resistor", "1000", "--baud", "115200", "--speed", "20"});
        boxes.Clear();
        RunHost host;
        uint32_t askedAt = 0;
        host.onPump = [&](const CRunEngine& e) {
            // Once a measurement is in, the instrument falls mute at the next handshake.
            if (!askedAt && e.m_nPoints >= 1 && instrument->Control("mute-at-sync"))
                askedAt = vnk::GetTickCount();
            if (askedAt && vnk::GetTickCount() - askedAt > 1000 * (bound + 20)) g_bStopRequest = 1;
        };
        const RunResult r = host.Run([&](CRunEngine& e) {
            m.set(e);
            e.m_link.OpenPort();
        });
        const uint32_t endedAt = vnk::GetTickCount();
        g_bStopRequest = 0;
        ASSERT_NE(askedAt, 0u);
        // The run's end timed from the first unanswered handshake, on the instrument's clock
        // from the request it noted.
        double requestMs = -1, firstMutedMs = -1;
        int unanswered = 0;
        for (const TraceEntry& t : instrument->Trace()) {
            if (t.kind == "CONTROL" && t.line.find("mute-at-sync") != std::string::npos)
                requestMs = t.ms;
            if (t.kind == "HANDSHAKE" && t.Has("muted") && unanswered++ == 0) firstMutedMs = t.ms;
        }
        ASSERT_GE(requestMs, 0);
        ASSERT_GE(firstMutedMs, requestMs);
        const double said = (endedAt - askedAt) / 1000.0 - (firstMutedMs - requestMs) / 1000.0;
        EXPECT_TRUE(r.readTimedOut);
        EXPECT_GE(r.points, 1);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
        EXPECT_LT(said, bound) << unanswered << " handshakes unanswered";
        instrument.reset();
    }
}

TEST_F(LostLink, StreamTakenUpAgainIsClearedByTheNextConversation)
{
    StartCell();
    const RunResult r = RunCvThen("stall");
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
    boxes.Clear();
    // The instrument comes back and goes on streaming the old run.
    ASSERT_TRUE(instrument->Control("resume"));
    const uint32_t start = vnk::GetTickCount();
    while (!(g_hComPort && g_hComPort->QueuedCount() > 0) && vnk::GetTickCount() - start < 30000)
        vnk::Sleep(5);
    ASSERT_GT(g_hComPort->QueuedCount(), 0u) << "no stream came within 30 s of the resume";
    CRunEngine engine;
    engine.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    const float ocp = engine.MeasureOpenCircuitPotential();
    EXPECT_TRUE(engine.m_bLinkOk);
    EXPECT_NEAR(ocp, couple::kRest, 0.01);
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
