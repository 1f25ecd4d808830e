#include "PulseTrain.h"

#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "PauseClock.h"
#include "ReadingFormat.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

using namespace vnk::protocol;

namespace {

constexpr double kFirstHoldS = 2e-5;   // first piece of a hold after a potential step
constexpr double kLongestHoldS = 2e-3; // the longest piece of a hold
constexpr int kWindowSteps = 8;        // pieces of a sampling window

// Electrode 1 (and electrode 2 beside it) in the cell the instrument holds: the redox
// couple, the resistor, or whatever the cell model reads on the current channel.
class TrainCell {
public:
    TrainCell(InstrumentState& st, double e, bool second) : m_st(st), m_e(e)
    {
        m_redox = CoupleOf(st);
        if (m_redox) {
            StartCellAt(st, e);
            if (second) m_second.emplace(m_redox->Options(), SecondElectrodePotential(st, e));
        }
    }

    // Holds e for seconds; when sampled, the channel voltages averaged over the last
    // window (the voltages at the end for no window).
    void Hold(double e, double seconds, bool sample, double window, double volts[2])
    {
        const bool stepped = e != m_e;
        m_e = e;
        if (!m_redox) {
            if (sample) Read(volts, 0, 0);
            return;
        }
        double h = stepped ? kFirstHoldS : kLongestHoldS;
        if (stepped) Advance(0); // the potentiostat steps; the couple's solver follows it
        window = sample ? std::min(window, seconds) : 0;
        // Electrode 2 collects what electrode 1 made over each piece, so its hold goes in
        // short pieces after a step; electrode 1 alone resolves its own time (the couple's
        // solver) and its converter's mean over the window is that of the one move.
        const bool pieces = m_second.has_value();
        for (double t = 0, pre = seconds - window; t < pre;) {
            const double dt = pieces ? std::min(h, pre - t) : pre - t;
            Advance(dt);
            t += dt;
            h = std::min(2 * h, kLongestHoldS);
        }
        if (!sample) return;
        if (!(window > 0)) {
            Read(volts, m_amps[0], m_amps[1]);
            return;
        }
        if (!pieces) {
            Advance(window);
            Read(volts, m_mean, 0);
            return;
        }
        double sum[2] = {};
        for (int k = 0; k < kWindowSteps; ++k) {
            Advance(window / kWindowSteps);
            sum[0] += m_mean / kWindowSteps; // electrode 1: the converter sums through the piece
            sum[1] += m_amps[1] / kWindowSteps;
        }
        Read(volts, sum[0], sum[1]);
    }

private:
    void Advance(double dt)
    {
        const LeadCurrent lead = DriveCell(m_st, m_e, m_e, dt);
        m_amps[0] = lead.end;
        m_mean = lead.mean;
        if (m_second)
            m_amps[1] =
                m_second->Advance(SecondElectrodePotential(m_st, m_e), dt, m_redox->LastFaradaic());
    }

    void Read(double volts[2], double amps1, double amps2) const
    {
        if (!m_redox) amps1 = CellCurrent(m_st, m_e, 0); // no diffusion: the current follows e
        volts[0] = CurrentOutputVolts(m_st, amps1);
        volts[1] = m_second ? SecondCurrentVolts(m_st, amps2) : 0.0;
    }

    InstrumentState& m_st;
    double m_e;
    std::shared_ptr<CellRedox> m_redox;
    std::optional<SecondElectrode> m_second;
    double m_amps[2] = {};
    double m_mean = 0; // electrode 1's mean over the last piece
};

class PulseTrainStream : public PausableStream {
public:
    PulseTrainStream(InstrumentState& st, TrainPlan plan, const char* name)
        : m_plan(std::move(plan)), m_name(name), m_cell(st, FirstPotential(), m_plan.channels == 2)
    {
    }

    const char* Name() const override { return m_name; }

    bool StepAt(InstrumentSession& s, double t) override
    {
        while (m_next < m_plan.points) {
            if (!m_pointReady) {
                m_point = PointOf(m_next);
                double d = 0;
                for (const TrainPhase& p : m_point.phases) d += p.seconds;
                m_endS += d;
                m_pointReady = true;
            }
            if (m_endS > t) return true;
            RunPoint(s);
            m_pointReady = false;
            ++m_next;
        }
        return false;
    }

private:
    TrainPoint PointOf(uint64_t k) const
    {
        TrainPoint p;
        if (m_plan.pointOf) m_plan.pointOf(k, p);
        return p;
    }

    double FirstPotential() const
    {
        const TrainPoint p = PointOf(0);
        return p.phases.empty() ? 0.0 : p.phases.front().e;
    }

    void RunPoint(InstrumentSession& s)
    {
        InstrumentState& st = s.State();
        std::vector<std::array<double, 2>> samples;
        for (const TrainPhase& p : m_point.phases) {
            double v[2] = {};
            m_cell.Hold(p.e, p.seconds, p.sample, m_plan.sampleSeconds, v);
            if (p.sample) samples.push_back({v[0], v[1]});
        }
        if (!m_point.report) return;
        if (m_plan.lastSampleFirst) std::reverse(samples.begin(), samples.end());
        for (const auto& v : samples)
            for (int c = 0; c < m_plan.channels; ++c) {
                const uint16_t code = st.CodeOfVolts(c == 0 ? 0 : 2, v[size_t(c)]);
                if (m_plan.bytes == 2) s.SendWord(code);
                else SendSum(s, code, m_plan.sumCount, m_plan.bytes);
            }
    }

    TrainPlan m_plan;
    const char* m_name;
    TrainCell m_cell;
    TrainPoint m_point;
    bool m_pointReady = false;
    uint64_t m_next = 0;
    double m_endS = 0;
};

} // namespace

int ModeBytes(int mode)
{
    switch (mode % 20) {
    case 3: return 3;
    case 4: return 4;
    case 5: return 5;
    default: return 2;
    }
}

uint64_t ConversionCount(const CommandFrame& f)
{
    return uint64_t(f.Word(22)) * 65536 + f.Word(21);
}

double StartPotential(const InstrumentState& st, uint16_t scanWord, uint16_t biasHigh,
                      uint16_t biasLow)
{
    const double eStep = ScanStepVolts(st);
    const double bias =
        (biasHigh + biasLow / 65536.0 - 32768.0) * kDacFullScaleVolts * kDacOutputGain / 32767.0;
    return (scanWord - 32768.0) * eStep + bias;
}

double StepVolts(const InstrumentState& st, const CommandFrame& f, int lowWord)
{
    const double eStep = ScanStepVolts(st);
    const int32_t v = static_cast<int32_t>(f.Long(size_t(lowWord - 1)));
    return v / 65536.0 * eStep;
}

TrainPlan AcquisitionPlan(const CommandFrame& f, int mode)
{
    TrainPlan plan;
    plan.channels = mode >= 20 ? 2 : 1;
    plan.bytes = ModeBytes(mode);
    plan.sumCount = ConversionCount(f);
    return plan;
}

std::unique_ptr<InstrumentStream> MakePulseTrain(InstrumentState& st, TrainPlan plan,
                                                 const char* name)
{
    return std::make_unique<PulseTrainStream>(st, std::move(plan), name);
}
