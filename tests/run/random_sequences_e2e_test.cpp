// Random sequences on vnk-instrument, each held to the suite's two cell checks with the
// suite's own measure (support/CellCheck.h): a connected cell carries nothing beyond what
// was held and what the users of its runs and commands entered, and every reading of a
// potential-controlled run is taken on the connected cell; and the cell's gate in the link
// refuses none of their frames (a refusal cuts a run or command short). A sequence is a few
// steps drawn from one seed: runs of a technique with its settings drawn within their ranges
// (electrodes swapped and the second electrode for the sweeps, pre-run phases, the cell kept
// on or off, Init E near the last potential or far from it, a stop at a random point), and
// between them the Control menu's Cell On and Step Functions and the Setup menu's hardware
// test, and now and then a program started again (the port opened anew).
//   VNK_RANDOM_SEED=<seed>       replays the one sequence a failure named
//   VNK_RANDOM_SEQUENCES=<n>     draws n sequences afresh (by default the share CI runs)
//   VNK_RANDOM_BASE=<seed>       the first seed of those
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/CInstrumentCommand.h"
#include "link/CSerialLink.h"
#include "link/CellGate.h"
#include "link/InstrumentProtocol.h"
#include "run/CHardwareTestDlg.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace random_sequences {

// The sequences CI draws: seeds 1 to 12, about a minute.
constexpr int kCiSequences = 12;
constexpr int kMaxSteps = 4;

class Draw {
public:
    explicit Draw(uint64_t seed) : m_gen(seed) {}
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(m_gen); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(m_gen); }
    bool Coin(double p = 0.5) { return Uniform(0, 1) < p; }
    // A potential within the instrument's +-10 V, near `from` or far from it, to 1 mV.
    float Potential(double from, bool near)
    {
        const double e = near ? from + Uniform(-0.1, 0.1) : Uniform(-8, 8);
        return float(std::round(std::clamp(e, -9.5, 9.5) * 1000) / 1000);
    }

private:
    std::mt19937_64 m_gen;
};

// What a step did, for the failure's account.
struct Story {
    std::ostringstream text;
    double lastE = 0; // the potential the last step left
};

using Settings = std::function<void(CRunEngine&, Draw&, float init, Story&)>;

struct Technique {
    const char* name;
    int id;
    Settings settings;
};

void Window(CRunEngine& e, Draw& d, float init, float width)
{
    e.m_fInitE = init;
    e.m_fHighE = init + float(d.Uniform(0, width));
    e.m_fLowE = init - float(d.Uniform(0, width));
    e.m_fFinalE = d.Coin() ? e.m_fHighE : e.m_fLowE;
}

// The techniques drawn, each with settings within their ranges and short enough to run a
// few to a sequence.
const Technique kTechniques[] = {
    {"CV", TECH_CV,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         Window(e, d, init, 0.3f);
         e.m_fScanRate = float(d.Uniform(1, 4));
         e.m_fSegments = e.m_fCycles = float(d.Int(1, 3));
         e.m_fInitPN = float(d.Int(0, 1));
         e.m_bFinalEEnabled = d.Coin(0.3);
     }},
    {"LSV", TECH_LSV,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         Window(e, d, init, 0.3f);
         e.m_fScanRate = float(d.Uniform(1, 4));
     }},
    {"SCV", TECH_SCV,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         Window(e, d, init, 0.2f);
         e.m_fIncrE = 0.004f;
         e.m_fSampleWidth = 0.0167f;
         e.m_fScanRate = 1;
         e.m_fSegments = e.m_fCycles = 1;
     }},
    {"CA", TECH_CA,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         Window(e, d, init, 0.5f);
         e.m_fSegments = e.m_fCycles = float(d.Int(1, 3));
         e.m_fPulseWidth = float(d.Uniform(0.05, 0.2));
         e.m_fSampleInterval2 = 0.002f;
     }},
    {"DPV", TECH_DPV,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         e.m_fInitE = init, e.m_fFinalE = init + float(d.Uniform(-0.05, 0.05));
         e.m_fIncrE = 0.004f, e.m_fAmplitude = float(d.Uniform(0.001, 0.25));
         e.m_fPulseWidth = 0.05f, e.m_fSampleWidth = 0.0167f, e.m_fPulsePeriod = 0.1f;
     }},
    {"NPV", TECH_NPV,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         e.m_fInitE = init, e.m_fFinalE = init + float(d.Uniform(-0.05, 0.05));
         e.m_fIncrE = 0.004f;
         e.m_fPulseWidth = 0.05f, e.m_fSampleWidth = 0.0167f, e.m_fPulsePeriod = 0.1f;
     }},
    {"SWV", TECH_SWV,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         e.m_fInitE = init, e.m_fFinalE = init + float(d.Uniform(-0.08, 0.08));
         e.m_fIncrE = 0.004f, e.m_fAmplitude = float(d.Uniform(0.001, 0.25));
         e.m_fFrequency = float(d.Int(10, 50));
         e.m_fCycles = e.m_fSegments = 1;
     }},
    {"i-t", TECH_IT,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         e.m_fInitE = init;
         e.m_fRunTime = float(d.Uniform(0.1, 1));
         e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
     }},
    {"CP", TECH_CP,
     [](CRunEngine& e, Draw& d, float, Story&) {
         vnk::test::RedoxCpParameters(e);
         vnk::test::HoldingCpSegments(e, d.Int(1, 2), 0, 0);
     }},
    {"OCP-t", TECH_OCPT,
     [](CRunEngine& e, Draw& d, float, Story&) {
         e.m_fRunTime = float(d.Uniform(0.1, 0.5));
         e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
         e.m_fHighE = 5, e.m_fLowE = -5;
     }},
    {"STEP", TECH_STEP,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         e.m_fInitE = init;
         for (int k = 0; k < 6; ++k) {
             e.m_fStepE[k] = d.Potential(init, d.Coin());
             e.m_fStepTime[k] = k < 3 ? float(d.Uniform(0.02, 0.08)) : 0;
             e.m_fSweepStartE[k] = e.m_fSweepEndE[k] = 0;
         }
         e.m_fCycles = 1;
         e.m_fSampleInterval2 = 0.001f;
     }},
    {"DPA", TECH_DPA,
     [](CRunEngine& e, Draw& d, float init, Story&) {
         e.m_fInitE = init;
         for (int k = 0; k < 3; ++k) {
             e.m_fStepE[k] = d.Potential(init, true);
             e.m_fStepTime[k] = k == 0 ? 0.1f : 0.05f;
         }
         e.m_fCycles = float(d.Int(1, 3));
     }},
};

class RandomSequences : public vnk::test::InstrumentTest {
protected:
    // One run of a drawn technique; its settings said in `story`.
    void Run(Draw& d, Story& story)
    {
        const Technique& t = kTechniques[d.Int(0, int(std::size(kTechniques)) - 1)];
        const bool near = d.Coin();
        const float init = d.Potential(story.lastE, near);
        const bool keptOn = d.Coin();
        const int stopAt = d.Coin(0.3) ? d.Int(1, 200) : -1;
        story.text << " " << t.name << "(init " << init << (near ? " near" : " far")
                   << (keptOn ? ", kept on" : ", kept off");
        g_bStopRequest = 0;
        RunHost host;
        if (stopAt > 0)
            host.onPump = [stopAt](const CRunEngine& e) {
                if (e.m_nPoints >= stopAt) g_bStopRequest = 1;
            };
        const RunResult r = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_nTechnique = t.id;
            e.m_fSensitivity = 1e-3f;
            e.m_nSensIndex = 2;
            e.m_fQuietTime = 0;
            t.settings(e, d, init, story);
            e.m_bCellOnBetweenRuns = keptOn;
            PreRun(e, d, story);
            if (t.id == TECH_CV || t.id == TECH_LSV) SecondElectrode(e, d, story);
        });
        story.text << (stopAt > 0 ? ", stopped at point " + std::to_string(stopAt) : "") << ") -> "
                   << r.returned << "/" << r.runError << ";";
        story.lastE = init;
        g_bStopRequest = 0;
    }

    static void PreRun(CRunEngine& e, Draw& d, Story& story)
    {
        if (d.Coin(0.25)) {
            e.m_bPrecondition = 1;
            for (int k = 0; k < 3; ++k) {
                e.m_fPrecondE[k] = d.Potential(e.m_fInitE, d.Coin());
                e.m_fPrecondT[k] = d.Coin() ? 0.05f : 0;
            }
            story.text << ", preconditioned at " << e.m_fPrecondE[0] << "/" << e.m_fPrecondE[1]
                       << "/" << e.m_fPrecondE[2];
        }
        if (d.Coin(0.25)) {
            e.m_bStrippingMode = 1;
            e.m_bDepositAtDepositionE = d.Coin();
            e.m_bQuietAtQuietE = d.Coin();
            e.m_fDepositionE = d.Potential(e.m_fInitE, d.Coin());
            e.m_fQuietE = d.Potential(e.m_fInitE, d.Coin());
            e.m_fDepositionTime = d.Coin() ? 0.1f : 0;
            e.m_fQuietTime = d.Coin() ? 0.1f : 0;
            e.m_nQuietDisplay = d.Int(0, 1);
            story.text << ", stripping (deposition " << e.m_fDepositionE << " for "
                       << e.m_fDepositionTime << " s, quiet " << e.m_fQuietE << " for "
                       << e.m_fQuietTime << " s)";
        } else if (d.Coin(0.3)) {
            e.m_fQuietTime = 0.1f;
            e.m_nQuietDisplay = d.Int(0, 1);
            story.text << ", quiet time";
        }
    }

    static void SecondElectrode(CRunEngine& e, Draw& d, Story& story)
    {
        if (!d.Coin(0.4)) return;
        e.m_fSensitivity2 = 1e-3f;
        e.m_nSensIndex2 = 2;
        e.m_bSwapElectrodes = d.Coin();
        e.m_bSecondElectrode = d.Coin();
        switch (d.Int(0, 2)) {
        case 0:
            e.m_bE2On = 1;
            e.m_fSecondE = e.m_fStepE[1] = d.Potential(e.m_fInitE, true);
            break;
        case 1: e.m_bE2Scan = 1; break;
        default:
            e.m_bE2DiffScan = 1;
            e.m_fDiffE = float(d.Uniform(-0.1, 0.1));
            break;
        }
        story.text << ", electrode 2 "
                   << (e.m_bE2On     ? "on"
                       : e.m_bE2Scan ? "scan"
                                     : "diff")
                   << (e.m_bSwapElectrodes ? " swapped" : "")
                   << (e.m_bSecondElectrode ? " second" : "");
    }

    // Control > Cell's Cell On at a potential, switched off again or left on.
    void CellOn(Draw& d, Story& story)
    {
        CInstrumentCommand cmd;
        cmd.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        cmd.m_fCellOnE = d.Potential(story.lastE, d.Coin());
        cmd.CellOnAtPotential();
        const bool off = d.Coin();
        if (off) cmd.CellOffAndZero();
        story.text << " Cell On at " << cmd.m_fCellOnE << (off ? " then off" : "") << ";";
        story.lastE = off ? 0 : cmd.m_fCellOnE;
    }

    // Control > Step Functions: three levels started and stopped.
    void StepFunctions(Draw& d, Story& story)
    {
        CInstrumentCommand step;
        step.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        step.m_fE1 = d.Potential(story.lastE, d.Coin());
        step.m_fE2 = d.Potential(step.m_fE1, d.Coin());
        step.m_fE3 = d.Potential(step.m_fE2, d.Coin());
        step.m_fT1 = d.Coin() ? 0 : 0.01f, step.m_fT2 = 0.02f, step.m_fT3 = 0.02f;
        step.m_fCycles = float(d.Int(1, 5));
        step.StartStepFunctions();
        step.StopStepFunctions();
        story.text << " Step Functions " << step.m_fE1 << "/" << step.m_fE2 << "/" << step.m_fE3
                   << ";";
        story.lastE = step.m_fE1;
    }

    // Setup > Hardware Test.
    void HardwareTest(Story& story)
    {
        CHardwareTestDlg test;
        test.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        test.SelfTest();
        story.text << " Hardware Test;";
    }

    // One sequence: a fresh instrument, its steps, and the two checks as it stops.
    void Sequence(uint64_t seed)
    {
        Draw d(seed);
        Story story;
        SCOPED_TRACE(::testing::Message()
                     << "sequence " << seed << " (VNK_RANDOM_SEED=" << seed << " replays it)");
        StartCell();
        CSerialLink port;
        port.OpenPort();
        const int steps = d.Int(2, kMaxSteps);
        int refused = 0;
        for (int s = 0; s < steps; ++s) {
            // Now and then the program was started again: the port is opened anew, and
            // nothing is known of the cell the instrument holds.
            if (s > 0 && d.Coin(0.1)) {
                port.OpenPort();
                story.text << " (port opened anew)";
            }
            const int kind = d.Int(0, 9);
            const uint64_t refusedBefore = CellGateRefusals();
            if (kind < 7) Run(d, story);
            else if (kind == 7) CellOn(d, story);
            else if (kind == 8) StepFunctions(d, story);
            else HardwareTest(story);
            if (CellGateRefusals() != refusedBefore) {
                ++refused;
                story.text << " [the cell's gate refused a frame: " << CellGateRefusalText() << "]";
            }
        }
        SCOPED_TRACE("steps:" + story.text.str());
        // Every sender says what its user asked for before it sets it: a frame the gate
        // refuses is a sender that set a potential of its own, whose run or command was cut
        // short rather than carried out.
        EXPECT_EQ(refused, 0) << "the cell's gate refused a frame in " << refused << " step(s)";
        instrument->Stop(); // the two checks
        boxes.Clear();
        TearDown();
    }
};

uint64_t EnvNumber(const char* name, uint64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST_F(RandomSequences, EverySequenceKeepsTheCellToWhatWasEnteredAndReadsOnIt)
{
    const char* replay = std::getenv("VNK_RANDOM_SEED");
    const char* more = std::getenv("VNK_RANDOM_SEQUENCES");
    // The checks' own measure, whatever the rest of the suite uses.
    const char* before = std::getenv("VNK_CELL_MEASURE");
    const std::string kept = before ? before : "";
    ::setenv("VNK_CELL_MEASURE", "entered", 1);
    if (replay && *replay) {
        Sequence(std::strtoull(replay, nullptr, 10));
    } else {
        // The share CI runs draws the same sequences each time; more are drawn afresh.
        const bool drawn = more && *more;
        const uint64_t base = EnvNumber(
            "VNK_RANDOM_BASE",
            drawn
                ? uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000007
                : 1);
        const int count = int(EnvNumber("VNK_RANDOM_SEQUENCES", kCiSequences));
        std::printf("random sequences: %d from seed %llu on\n", count,
                    static_cast<unsigned long long>(base));
        for (int k = 0; k < count; ++k) Sequence(base + uint64_t(k));
    }
    if (before) ::setenv("VNK_CELL_MEASURE", kept.c_str(), 1);
    else ::unsetenv("VNK_CELL_MEASURE");
}

} // namespace random_sequences
