// Square-wave voltammetry, on one current channel or with working electrode 2 beside it:
// the start potential and the two step values of the pulse pair, the half-period timer, the
// acquisition mode chosen from the frequency (converter words, instrument averages or sums
// over a quarter period), then per step the first-half and second-half readings, their
// difference as the net current, and at the end the net, first-half and second-half curves
// packed one behind the other on the same potentials (technique/SquareWaveBlocks.h). The live
// plot shows the net current as stored, as the "Difference" form does.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "run/pulse/PulseShared.h"
#include "technique/SquareWaveBlocks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The mode of the frequency (one channel; the two-channel run adds 20) and its words.
int ChooseMode(CRunEngine& e, bool dual)
{
    const double f = e.m_fFrequency;
    const float q = static_cast<float>(1.0 / f / 4);
    const int base = dual ? 20 : 0;
    e.m_wAverageExp = 0;
    e.m_fSumCount = 1;
    if (f > 10000.001) return base;
    if (f > (g_bFastBaud ? 2400.006 : 200.001)) {
        e.SetAverageCount(q);
        return base + 1;
    }
    const float n = static_cast<float>(double(q) / e.m_fAdcConvTime);
    return pulse::SetSumWords(e, n, n <= 255, base);
}

// The curves of one channel during the run: net (or combination), first half, second half.
struct Blocks {
    int at[3];
};

void RunSquareWave(CRunEngine& e, CRunEngine::DC* dc, bool dual)
{
    const int L = e.m_nDataLength;
    const float I = e.m_fInitE, F = e.m_fFinalE, inc = e.m_fIncrE;
    const bool rising = !(I > F);
    const float D = rising ? inc : -inc;
    const float a = rising ? e.m_fAmplitude : -e.m_fAmplitude;
    e.m_fSampleInterval = D;

    // Points (within the blocks the arrays hold) and step values.
    const int points = std::min(pulse::StepCount(I, F, inc), L / (dual ? 12 : 6));
    e.SetStepWords(static_cast<float>(2.0 * a));
    e.m_wLevel[0] = e.m_wStepLow;
    e.m_wLevel[1] = e.m_wStepHigh;
    e.SetStepWords(static_cast<float>(double(D) - 2.0 * a));
    e.m_dwPointCount = static_cast<uint32_t>(std::max(points, 0));
    e.m_wAverageCount = 1;
    e.m_wAcqMode = ChooseMode(e, dual);
    const int mode = e.m_wAcqMode % 20;

    // Live plot, pre-run phases and the start.
    std::optional<pulse::Halves> halves;
    if (dual) halves.emplace(e, dc);
    else e.LayOutLivePlot(dc);
    if (!engine::RunPreStart(e, dc)) return;
    // The start potential goes in after the pre-run phases, whose quiet time sets the scan
    // converter (and with it the same word) to Init E.
    e.m_wScanDac = pulse::ScanWord(e, double(I) - a + D);
    e.SetSampleTimer(static_cast<float>(1.0 / e.m_fFrequency / 2));
    e.SendCommand(kCmdStartSquareWave);
    if (!e.m_bLinkOk) return;
    e.WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(e, 1.0 / e.m_fFrequency, 0);
    e.m_dwStartTick = vnk::GetTickCount();
    e.m_nPoints = 0;

    const Blocks one = {{0, L / 3, 2 * L / 3}};
    const Blocks ch[2] = {{{0, L / 6, 2 * L / 6}}, {{L / 2, L / 2 + L / 6, L / 2 + 2 * L / 6}}};
    const int channels = dual ? 2 : 1;
    for (int i = 0; i < points; ++i) {
        const float x = static_cast<float>(double(I) + (i + 1) * double(D));
        e.m_pfX[i] = x;
        // Wire order: first halves of each channel, then second halves.
        float raw[2][2];
        for (int half = 0; half < 2 && !e.m_bStopped; ++half)
            for (int c = 0; c < channels && !e.m_bStopped; ++c)
                raw[c][half] = pulse::ReadValue(e, dc, e.m_wAcqMode);
        if (e.m_bStopped) break;
        e.WriteLogField(&e.m_pfX[i]);
        float first[2] = {}, second[2] = {}, shown[2] = {};
        for (int c = 0; c < channels; ++c) {
            const int channel = c + 1;
            const Blocks& b = dual ? ch[c] : one;
            const float v1 = engine::Volts(e, double(raw[c][0]) / e.m_fSumCount, channel);
            const float v2 = engine::Volts(e, double(raw[c][1]) / e.m_fSumCount, channel);
            static const char* const kText[3] = {"Overflow!", "Ch 1 Overflow!", "Ch 2 Overflow!"};
            const char* text = kText[dual ? channel : 0];
            if (!engine::CheckChannelOverflow(e, dc, v1, channel, text))
                engine::CheckChannelOverflow(e, dc, v2, channel, text);
            const double scale = channel == 1 ? e.m_fSensInUse : e.m_fSensInUse2;
            first[c] = engine::Signed(e, v1, scale);
            second[c] = engine::Signed(e, v2, scale);
            // Channel 2 held at its own potential shows the mean of its two readings.
            const bool mean = channel == 2 && !e.m_bE2Scan;
            const float net = mean ? static_cast<float>((double(first[c]) + second[c]) / 2)
                                   : swv::Net(first[c], second[c]);
            shown[c] = net;
            e.m_pfY[b.at[swv::kDifferenceBlock] + i] = net;
            e.m_pfY[b.at[swv::kForwardBlock] + i] = first[c];
            e.m_pfY[b.at[swv::kReverseBlock] + i] = second[c];
            for (int k = 0; k < 3; ++k) e.WriteLogField(&e.m_pfY[b.at[k] + i]);
        }
        if (dual) halves->Show(x, shown[0], shown[1]);
        else pulse::ShowPoint(e, dc, x, shown[0]);
        e.m_nPoints = i + 1;
        const float levels[4] = {first[0], second[0], first[1], second[1]};
        const bool poll = dual || (mode != 0 && mode != 1);
        if (pulse::EndOfPoint(e, dc, halves ? &*halves : nullptr, poll, levels, 2 * channels))
            break;
    }
    e.m_nReadLimitMs = 0;
    pulse::CapLastPotential(e, I, F);

    // The curves one behind the other in blocks of n on the same potentials.
    const int n = e.m_nPoints;
    for (int c = 0; c < channels; ++c) {
        const Blocks& b = dual ? ch[c] : one;
        for (int k = 0; k < 3; ++k) {
            const int to = (3 * c + k) * n;
            for (int i = 0; i < n; ++i) {
                e.m_pfX[to + i] = e.m_pfX[i];
                e.m_pfY[to + i] = e.m_pfY[b.at[k] + i];
            }
        }
    }
}

} // namespace

void CRunEngine::RunSWV(DC* dc) { RunSquareWave(*this, dc, false); }

void CRunEngine::RunSWVDual(DC* dc) { RunSquareWave(*this, dc, true); }
