// Sweep-step functions: up to six sweeps and six steps, interleaved (segment 1 = sweep 1,
// segment 2 = step 1, ...), sent as one segment table with command 81 and run by the
// instrument. Segments the link can stream are read live; faster ones the instrument keeps
// and sends after the last segment. The dual form records the auxiliary voltage beside the
// current in every segment, live.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LinkLoss.h"
#include "run/LiveDisplay.h"
#include "run/step/StepFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Plans, starts, reads and stores one sweep-step run, working on the engine passed in and keeping
// its own state for that run only. Plan picks the intervals, Table turns them into points, DAC
// words and sampling per segment, and Run then sends the command and walks the twelve segments in
// order. The engine's step tables are the shared state: table 8 says whether a segment runs, table
// 4 holds its acquisition mode (0 skipped, 1 kept by the instrument, others live) and table 6 its
// points. Table 6 changes meaning during the run, so the order of the calls in Run matters.
class SweepStepRun {
public:
    SweepStepRun(CRunEngine& e, CRunEngine::DC* dc, bool dual) : e(e), dc(dc), dual(dual) {}

    void Run()
    {
        Plan();
        float potentials[18];
        for (int i = 0; i < 6; ++i) {
            potentials[3 * i] = e.m_fSweepStartE[i];
            potentials[3 * i + 1] = e.m_fSweepEndE[i];
            potentials[3 * i + 2] = e.m_fStepE[i];
        }
        // Must come before Table, which adds the shift found here to every potential it converts.
        // The shift goes into the DAC words only; the X values and the frames keep the potentials
        // as entered.
        if (!stepfn::PlaceInDacReach(e, potentials, 18, shift)) return;
        Table();
        // Needs the points from Table. The starts stay fixed from here on, so a segment that ends
        // early leaves the later ones in their planned places.
        stepfn::SegmentStarts(e, starts);
        for (int k = 0; k < 12; ++k) {
            // A kept segment is logged with zero points because Transfer writes no log fields;
            // Store logs the points of live segments.
            const int32_t logged = e.m_awStepTable4[k] == 1 ? 0 : Points(k);
            e.WriteLogField(&logged);
        }
        FirstPlot();
        if (!stepfn::PreStart(e, dc, false)) return;
        // The sweeps travel with their length in millivolts.
        for (int i = 0; i < 6; ++i)
            e.m_awStepTable6[2 * i] = vnk::TruncUnchecked(
                std::fabs(double(e.m_fSweepEndE[i]) - e.m_fSweepStartE[i]) / 0.001 + 0.001);
        // At this moment the sweep entries of table 6 hold lengths, not points: a sweep from 0 to
        // 0.8 V goes out as 800 even if only 400 points are planned at 2 mV each.
        e.SendCommand(kCmdSweepStep);
        // The points go back before the link is checked, so that even a failed start leaves counts
        // in the table. Points(k) would otherwise return millivolts to the reading loops.
        for (int i = 0; i < 6; ++i) e.m_awStepTable6[2 * i] = planned[2 * i];
        if (!e.m_bLinkOk) return;
        e.WaitForTriggerAfterStart(dc);
        e.m_nPoints = 1;
        e.m_dwStartTick = vnk::GetTickCount();
        engine::SetReadLimit(e, LongestReadingGap(), 0);
        for (int k = 0; k < 12; ++k) {
            // Mode 0 stands both for a segment left out by Table and for one dropped by SkipFrom
            // after a stop.
            if (!e.m_awStepTable8[k] || e.m_awStepTable4[k] == 0) continue;
            if (e.m_awStepTable4[k] == 1) WaitStored(k);
            else LiveSegment(k);
        }
        e.m_nReadLimitMs = 0;
        // What the link still holds is discarded before the kept segments come. Only the
        // input: the start command may still be on its way out when no segment ran.
        if (g_hComPort)
            while (g_hComPort->ReadByte() >= 0) {
            }
        // Kept segments that ran before a stop still have mode 1 and are fetched; those after it
        // were set to 0. After a read timeout nothing is fetched, and the first failed transfer
        // ends the rest.
        if (!e.m_bReadTimedOut)
            for (int k = 0; k < 12; ++k)
                if (e.m_awStepTable8[k] && e.m_awStepTable4[k] == 1 && !Transfer(k)) break;
        SegmentEnds();
        if (dual) MoveVoltagesBehind();
    }

private:
    // Segment indexes start at 0, so even ones are sweeps and k / 2 picks the entry in the
    // six-element arrays: k = 5 is a step, entry 2, shown as segment 6.
    bool Sweep(int k) const { return k % 2 == 0; }
    // A count of points only from Table until SegmentEnds, except while the command is being sent;
    // afterwards the same entries are end indexes.
    int Points(int k) const { return e.m_awStepTable6[k]; }
    // The engine's run time member serves as the sampling interval of the steps, in seconds. Plan
    // doubles it in place, so read it through here and not from an earlier copy.
    float StepInterval() const { return e.m_fRunTime; }

    // 1. Segments taking part and the intervals that fit the buffer and 16-bit counts.
    void Plan()
    {
        e.m_wAcqOption[7] = dual ? 1 : 0;
        // Stored points of a sweep are whole millivolt groups of readings.
        e.m_fSampleIntervalParam = engine::NearestMillivolt(e.m_fSampleIntervalParam);
        // R sums the volts swept and T the seconds held, counting only segments that run.
        double R = 0, T = 0;
        bool fast = false;
        for (int i = 0; i < 6; ++i) {
            double r = std::fabs(double(e.m_fSweepEndE[i]) - e.m_fSweepStartE[i]);
            e.m_awStepTable9[i] = e.m_fSweepEndE[i] >= e.m_fSweepStartE[i] ? 1 : 0;
            const bool sweeps = stepfn::SweepSegmentRuns(r);
            e.m_awStepTable8[2 * i] = sweeps ? 1 : 0;
            if (!sweeps) r = 0;
            range[i] = r;
            float& time = e.m_fStepTime[i];
            if (!stepfn::StepSegmentRuns(time, StepInterval())) {
                e.m_awStepTable8[2 * i + 1] = 0;
                time = 0;
            } else {
                e.m_awStepTable8[2 * i + 1] = 1;
            }
            R += r;
            T += time;
            // Keeps a step's points within 16 bits: 100 s at 0.001 s would be 100000 points, so
            // the interval doubles to 0.002 s and gives 50000.
            while (time / StepInterval() > 65535)
                e.m_fRunTime = static_cast<float>(2.0 * e.m_fRunTime);
            if (!dual &&
                (e.m_fSweepRate[i] > e.m_fMaxScanRate || StepInterval() < e.m_fMinPointTime))
                fast = true;
        }
        // C limits the sweeps together and the steps together, so a run can take up to 2 * C
        // points. In the dual form that is half the data length, which keeps the currents below
        // the index where Store starts the voltages. One fast segment is enough to make the
        // instrument's memory the limit for the whole run.
        const int C =
            dual ? e.m_nDataLength / 4 : (fast ? e.m_nInstrumentMemory : e.m_nDataLength) / 2;
        e.m_fSampleInterval = e.m_fSampleIntervalParam;
        // Sweep intervals are in volts and step intervals in seconds, so each kind is widened
        // separately. Doubling keeps the sweep interval a whole number of millivolts.
        while (C < R / e.m_fSampleInterval)
            e.m_fSampleInterval = static_cast<float>(2.0 * e.m_fSampleInterval);
        while (C < T / StepInterval()) e.m_fRunTime = static_cast<float>(2.0 * e.m_fRunTime);
        if (dual) return;
        for (int i = 0; i < 6; ++i) {
            while (range[i] / e.m_fSampleInterval > 65535)
                e.m_fSampleInterval = static_cast<float>(2.0 * e.m_fSampleInterval);
            while (e.m_fStepTime[i] / StepInterval() > 65535)
                e.m_fRunTime = static_cast<float>(2.0 * e.m_fRunTime);
        }
    }

    // 2.6 and 3: points, first potentials and the sampling of every segment.
    void Table()
    {
        for (int i = 0; i < 6; ++i) {
            // The added 0.001 keeps a quotient such as 799.9999, left by float rounding, from
            // being cut to 799 points.
            e.m_awStepTable6[2 * i] = vnk::TruncUnchecked(range[i] / e.m_fSampleInterval + 0.001);
            e.m_awStepTable7[2 * i] = int32_t(
                e.PotentialToDacWord(static_cast<float>(double(e.m_fSweepStartE[i]) + shift)));
            e.m_awStepTable6[2 * i + 1] =
                vnk::TruncUnchecked(e.m_fStepTime[i] / StepInterval() + 0.001);
            e.m_awStepTable7[2 * i + 1] =
                int32_t(e.PotentialToDacWord(static_cast<float>(double(e.m_fStepE[i]) + shift)));
        }
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 6; ++i) {
                const int k = 2 * i + pass;
                if (!e.m_awStepTable8[k]) {
                    e.m_awStepTable4[k] = 0;
                    e.m_awStepTable6[k] = 0;
                    continue;
                }
                // Both calls leave their result in the same engine members, so it is copied into
                // the tables at once, before the next segment overwrites it.
                if (pass == 0) e.SetSweepSampling(e.m_fSweepRate[i]);
                else e.SetStepSampling();
                e.m_awStepTable5[k] = e.m_wAverageCount;
                e.m_awStepTable4[k] = e.m_wAcqMode;
                e.m_awStepTable1[k] = e.m_wTimerReload;
                e.m_awStepTable2[k] = e.m_wTimerMode;
                e.m_awStepTable3[k] = e.m_dwTimerDivider;
            }
        // Kept for Run, which overwrites the sweep entries while the command is sent.
        for (int k = 0; k < 12; ++k) planned[k] = e.m_awStepTable6[k];
    }

    double LongestReadingGap() const
    {
        // A sweep delivers a reading for each millivolt, so its gap is 0.001 V over the scan rate:
        // 0.01 V/s gives 0.1 s. The slowest running sweep or the step interval, whichever is
        // longer, sets the read limit for the run.
        double gap = StepInterval();
        for (int i = 0; i < 6; ++i)
            if (e.m_awStepTable8[2 * i] && e.m_fSweepRate[i] > 0)
                gap = std::max(gap, 0.001 / e.m_fSweepRate[i]);
        return gap;
    }

    // The frame of a segment: potential or time on X, the current range on Y.
    void Frame(int k)
    {
        CGraph& g = e.m_graph;
        const int i = k / 2;
        if (Sweep(k)) {
            e.m_fLowE = std::min(e.m_fSweepStartE[i], e.m_fSweepEndE[i]);
            e.m_fHighE = std::max(e.m_fSweepStartE[i], e.m_fSweepEndE[i]);
            x0 = e.m_fLowE;
            x1 = e.m_fHighE;
        } else {
            x0 = 0;
            x1 = e.m_fStepTime[i];
        }
        g.m_nPlotMode = Sweep(k) ? 0 : 1;
        e.m_nSubMode = Sweep(k) ? 0 : 1;
        e.m_fYRange = e.m_fSensitivity;
        g.m_bPenUp = 1;
        if (!dual) {
            g.m_fXMin = x0;
            g.m_fXMax = x1;
            g.m_bReverseX = e.IsXAxisReversed();
            g.m_fYMin = -e.m_fSensitivity;
            g.m_fYMax = e.m_fSensitivity;
            e.StorePlotRanges(1);
            return;
        }
        // Current on the left, the auxiliary voltage on the right, on the same X range.
        e.m_fPlotYRange = e.m_fSensitivity;
        e.m_fPlotYRange2 = 1e-5f;
        e.m_fPlot1XMin = e.m_fPlot2XMin = x0;
        e.m_fPlot1XMax = e.m_fPlot2XMax = x1;
        e.m_fPlot1YMin = -e.m_fSensitivity, e.m_fPlot1YMax = e.m_fSensitivity;
        e.SetLeftPlotArea(dc);
        // Both pens are lifted so that a new segment's first point is not joined to the last point
        // of the one before.
        pen[0] = pen[1] = Pen{};
    }

    void DrawFrame()
    {
        if (dual) {
            if (dc) e.m_graph.PaintBackground(*dc);
            engine::LayOutHalves(e, dc, x0, x1);
            return;
        }
        if (!dc) return;
        e.m_graph.DrawXAxis(*dc);
        e.m_graph.DrawYAxis(*dc);
    }

    void FirstPlot()
    {
        // Frames the first segment that runs. If none does, the default X range of 0 to 1 is
        // drawn.
        for (int k = 0; k < 12; ++k)
            if (e.m_awStepTable8[k]) {
                Frame(k);
                break;
            }
        DrawFrame();
    }

    // A segment the instrument keeps: its duration waited out (no run control is polled).
    void WaitStored(int k)
    {
        const int i = k / 2;
        if (dc) e.m_graph.PaintBackground(*dc);
        std::snprintf(e.m_szStatus, sizeof e.m_szStatus,
                      Sweep(k) ? "Segment %d:  Sweep" : "Segment %d:  Step", k + 1);
        e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
        // Volts over volts per second: 0.5 V at 50 V/s is waited for 10 ms.
        const double seconds = Sweep(k) ? range[i] / e.m_fSweepRate[i] : e.m_fStepTime[i];
        const uint32_t start = vnk::GetTickCount(),
                       ms = uint32_t(vnk::TruncUnchecked(seconds * 1000));
        // The unsigned difference stays right when the tick counter wraps past zero. Sleeping in
        // short slices keeps messages handled during a long segment.
        while (vnk::GetTickCount() - start < ms) {
            vnk::Sleep(
                std::min<uint32_t>(CRunEngine::kLivePumpMs, ms - (vnk::GetTickCount() - start)));
            e.PumpMessages();
        }
    }

    void SkipFrom(int k)
    {
        // Clearing the mode makes both loops in Run pass over these segments. Points already
        // stored stay, since m_nPoints is not touched.
        for (int j = k; j < 12; ++j) e.m_awStepTable4[j] = 0;
    }

    // One live segment, point by point.
    void LiveSegment(int k)
    {
        const int i = k / 2, start = starts[k], points = Points(k), mode = e.m_awStepTable4[k];
        const bool sweepSeg = Sweep(k);
        if (!sweepSeg) g_bStopRequest = 0;
        e.m_bScanUp = e.m_fSweepStartE[i] <= e.m_fSweepEndE[i] ? 1 : 0;
        Frame(k);
        if (!dual) {
            e.m_graph.SetAxisTitles();
            if (dc) e.m_graph.PaintBackground(*dc);
        }
        DrawFrame();
        e.m_fCharge = 0;
        const double si = sweepSeg ? double(e.m_fSampleInterval) : double(StepInterval());
        // Readings averaged into one stored point: an interval of 0.003 V takes three readings of
        // 1 mV. A step takes one reading per point.
        const int m =
            sweepSeg ? std::max(1, vnk::TruncUnchecked(e.m_fSampleInterval / 0.001 + 0.001)) : 1;
        // The live modes may deliver sums instead of single readings; dividing by D brings them
        // back to the scale engine::Volts is given. With an average count of 4, a step divides by
        // 4 and a dual sweep by 40.
        const double D = !sweepSeg   ? e.m_awStepTable5[k]
                         : dual      ? e.m_awStepTable5[k] * 10.0
                         : mode == 4 ? double(e.m_awStepTable5[k]) * e.m_wAcqParam5
                                     : 1.0;
        float E = e.m_fSweepStartE[i];
        for (int n = 0;; ++n) {
            float x;
            if (sweepSeg) {
                // The potential moves before it is used, so the first stored point lies one
                // interval past the start, as the first time of a step is one interval and not
                // zero.
                E = static_cast<float>(e.m_bScanUp ? double(E) + si : double(E) - si);
                x = E;
            } else {
                x = static_cast<float>((n + 1) * si);
            }
            if (n == points) break;
            e.m_pfX[start + n] = x;
            if (e.PollRunControl(dc)) {
                SkipFrom(k);
                break;
            }
            double a = 0, b = 0;
            Read(mode, sweepSeg ? m : 1, a, b);
            // A stop during Read leaves an incomplete average, so the point is dropped: m_nPoints
            // does not yet count it, although its X value is already written.
            if (e.m_bStopped) {
                SkipFrom(k);
                break;
            }
            Store(k, start + n, x, a / D, b / D, si);
            e.m_nPoints = start + n + 1;
            if (dual) e.LiveTick();
            if (g_bRepaintWanted) {
                e.RedrawWrapped(dc, start, e.m_nPoints);
                pen[0] = pen[1] = Pen{};
            }
            // Checked after the point is stored, so the reading that reaches the abort level is
            // part of the data.
            if (e.CheckAbortLevel(e.m_pfY[start + n])) {
                SkipFrom(k);
                break;
            }
        }
        g_bStopRequest = 0;
    }

    // The readings of one point, averaged: the current in a, the auxiliary voltage in b.
    void Read(int mode, int m, double& a, double& b)
    {
        for (int j = 0; j < m && !e.m_bStopped; ++j) {
            switch (mode) {
            case 2: a += e.ReadWord(dc); break;
            case 3: a += e.ReadUInt24(dc); break;
            case 14:
                // The two sums arrive in this order, current first. Swapping the reads would
                // exchange the two curves.
                a += e.ReadSum32(dc);
                if (m == 1 && e.m_bStopped) break;
                b += e.ReadSum32(dc);
                break;
            default: a += e.ReadSum32(dc); break;
            }
        }
        a /= m;
        b /= m;
    }

    // Converts, stores, logs, shows and draws one point.
    void Store(int k, int index, float x, double a, double b, double si)
    {
        const int start = starts[k];
        const float volts = engine::Volts(e, a, 1);
        engine::CheckOverflow(e, dc, volts, 1);
        const float y = engine::Signed(e, volts, e.m_fCurrentScale);
        e.m_pfY[index] = y;
        e.WriteLogField(&e.m_pfX[index]);
        e.WriteLogField(&e.m_pfY[index]);
        const bool sweepSeg = Sweep(k);
        // The charge is the running sum of current times interval, using the sign the current is
        // stored with. LiveSegment sets it to zero for each segment.
        if (!sweepSeg) e.m_fCharge = static_cast<float>(e.m_fCharge + double(y) * si);
        float v = 0;
        if (dual) {
            // Word 32768 is the middle of the converter's range. With a range of 10 V, no offset
            // and a gain of 1, word 49152 gives -5 V. A gain of zero counts as 1.
            v = static_cast<float>(((b - 32768) * e.m_fAdcRange2 / 32768 - e.m_fAdcOffset2) /
                                   -(e.m_fAdcGain2 != 0 ? e.m_fAdcGain2 : 1.0f));
            // Voltages wait in the upper half of the Y buffer at the index of their current, until
            // MoveVoltagesBehind closes the gap.
            e.m_pfY[e.m_nDataLength / 2 + index] = v;
            e.SetFullView(dc);
            if (sweepSeg)
                Status("E = %+.3fV  i = %+.3eA  V = %.4fV%s", double(x), double(y), double(v),
                       std::string(51, ' ').c_str());
            else
                Status("t = %+.3fs  i = %+.3eA  Q = %.4eC  V = %.4fV%s", double(x), double(y),
                       double(e.m_fCharge), double(v), std::string(37, ' ').c_str());
            // PlotHalf leaves its own half selected, hence the return to the full view afterwards,
            // before anything else is drawn.
            PlotHalf(1, x, y, start, index);
            PlotHalf(2, x, v, start, index);
            e.SetFullView(dc);
            return;
        }
        if (sweepSeg) {
            e.CheckYRangeOf(dc, y, start, index, 1);
            Status("E = %+.3fV  i = %+.3eA ", double(x), double(y));
        } else {
            Status("t = %+.3fs  i = %+.3eA  Q = %.4eC ", double(x), double(y), double(e.m_fCharge));
            e.CheckYRangeOf(dc, y, start, index, 1);
        }
        e.PlotLivePoint(dc, x, y);
    }

    template <class... A> void Status(const char* format, A... args)
    {
        std::snprintf(e.m_szStatus, sizeof e.m_szStatus, format, args...);
        e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
    }

    // The two halves take turns on one graph; each keeps its own line.
    struct Pen {
        bool up = true;
        int x = 0, y = 0;
    };
    void PlotHalf(int plot, float x, float y, int first, int index)
    {
        Pen& p = pen[plot - 1];
        if (plot == 1) e.SetLeftPlotArea(dc);
        else e.SetRightPlotArea(dc);
        e.CheckYRangeOf(dc, y, first, index, plot);
        // The graph has one pen flag and the surface one drawing position. This half's values are
        // put in before the point is drawn and taken back after it; otherwise the current curve
        // would be joined to the voltage curve.
        e.m_graph.m_bPenUp = p.up ? 1 : 0;
        if (dc && !p.up) dc->MoveTo(p.x, p.y);
        e.PlotLivePoint(dc, x, y);
        p.up = e.m_graph.m_bPenUp != 0;
        if (dc) {
            const vnk::POINT at = dc->GetCurrentPosition();
            p.x = at.x;
            p.y = at.y;
        }
    }

    // A kept segment's points, one word each, after the last segment; false when the
    // instrument stopped sending (the points so far stay).
    bool Transfer(int k)
    {
        const int i = k / 2, start = starts[k], points = Points(k);
        const bool sweepSeg = Sweep(k);
        if (dc) e.m_graph.PaintBackground(*dc);
        std::snprintf(e.m_szStatus, sizeof e.m_szStatus,
                      sweepSeg ? "Post-Run Data transfer: Segment %d - Sweep"
                               : "Post-Run Data transfer: Segment %d - Step",
                      k + 1);
        e.StatusLine(dc, sweepSeg ? e.m_nStatusY2 : e.m_nStatusY, e.m_szStatus);
        e.m_awStepTable5[k] = 1;
        e.m_fCharge = 0;
        const double si = sweepSeg ? double(e.m_fSampleInterval) : double(StepInterval());
        const bool up = e.m_awStepTable9[i] != 0;
        // Set before the first read and tested after every one, so that a loss noted earlier does
        // not end this transfer.
        g_bLinkOk = 1;
        for (int n = 0; n < points; ++n) {
            const double w = e.m_link.ReadUInt16();
            if (!g_bLinkOk) {
                NoteLinkLost(e);
                return false;
            }
            // Here the first point lies on the start potential or at time zero, unlike the live
            // points, which begin one interval later.
            const float x = static_cast<float>(
                sweepSeg ? (up ? e.m_fSweepStartE[i] + n * si : e.m_fSweepStartE[i] - n * si)
                         : n * si);
            const float volts = engine::Volts(e, w, 1);
            engine::CheckOverflow(e, dc, volts, 1);
            const float y = engine::Signed(e, volts, e.m_fCurrentScale);
            e.m_pfX[start + n] = x;
            e.m_pfY[start + n] = y;
            if (dc) dc->SetBkMode(2);
            if (sweepSeg) {
                Status("E = %+.3fV  i = %+.3eA    ", double(x), double(y));
            } else {
                e.m_fCharge = static_cast<float>(e.m_fCharge + double(y) * si);
                Status("t = %+.3fs  i = %+.3eA  Q = %.4eC ", double(x), double(y),
                       double(e.m_fCharge));
            }
            // A live segment further on may already have raised the count: if it ended at 900,
            // fetching an earlier segment of 400 points must not lower it.
            e.m_nPoints = std::max(e.m_nPoints, start + n + 1);
            e.LiveTick();
        }
        return true;
    }

    // 7. The table's points become the end index of each segment, within the points kept.
    void SegmentEnds()
    {
        // Segments that did not run have zero points and so end where the one before ends: 800, 0,
        // 500 become 800, 800, 1300. With 1000 points kept, the last end is cut to 1000.
        for (int k = 1; k < 12; ++k) e.m_awStepTable6[k] += e.m_awStepTable6[k - 1];
        for (int k = 0; k < 12; ++k)
            e.m_awStepTable6[k] = std::min(e.m_awStepTable6[k], e.m_nPoints);
    }

    void MoveVoltagesBehind()
    {
        const int M = e.m_nPoints, half = e.m_nDataLength / 2;
        // Afterwards the currents fill 0 to M - 1 and the voltages M to 2M - 1, with the X values
        // repeated for them. Copying upwards does not overwrite a voltage still to be moved as
        // long as M is at most half.
        for (int j = 0; j < M && M + j < e.m_nDataLength; ++j) {
            e.m_pfX[M + j] = e.m_pfX[j];
            e.m_pfY[M + j] = e.m_pfY[half + j];
        }
    }

    CRunEngine& e;
    CRunEngine::DC* dc;
    const bool dual;
    // Volts covered by each sweep, without sign; zero for a sweep that does not run.
    double range[6] = {};
    int32_t planned[12] = {};
    int starts[12] = {};
    float shift = 0;
    float x0 = 0, x1 = 1; // X range of the segment's frame
    Pen pen[2];
};

} // namespace

// A new object for every run, so that starts, shift and pens never carry over from the last one.
void CRunEngine::RunSSF(DC* dc) { SweepStepRun(*this, dc, false).Run(); }

void CRunEngine::RunSSFDual(DC* dc) { SweepStepRun(*this, dc, true).Run(); }
