// The sampling scheme: evenly spaced converter readings, clocked by the instrument, while its
// sine generator runs, with the scheme's own amplifier settings and no pre-run phases. Its
// simulation finds the sampling divider that holds whole periods of the generator's
// frequency in a 2048-sample record, synthesises 64 records of that sine and averages them.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/AcMath.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kReadingsPerPoint = 256;
constexpr int kRecord = 2048;
constexpr int kRecords = 64;

// Word 9: the settling reload by frequency band.
int32_t SettlingReload(float frequency)
{
    if (frequency < 10000) return 65526;
    if (frequency < 100000) return 65516;
    return 65336;
}

} // namespace

int32_t CRunEngine::SamplingClockWord(float interval)
{
    return (256 - int32_t(double(interval) * 1e8 + 0.001)) & 0xFFFF;
}

void CRunEngine::ShowSamplingAxes(DC* dc, float xMax, float yRange)
{
    m_graph.m_fXMin = 0;
    m_graph.m_fXMax = xMax;
    m_fYRange = yRange;
    m_graph.m_fYMin = -yRange;
    m_graph.m_fYMax = yRange;
    if (!dc) return;
    m_graph.m_bPenUp = 1;
    m_graph.DrawXAxis(*dc);
    m_graph.DrawYAxis(*dc);
}

void CRunEngine::RunSMPL(DC* dc)
{
    SetFilters(m_nPotentialFilter, m_nIEFilterSetting, m_nSignalFilter);
    SetSensitivity(m_nSensIndex);
    // "Gain 3" is not sent.
    SendCmd8(m_nSmplGain0, m_nSmplGain1, m_anElectrodeGain[0]);
    if (m_nSiMode == 0) SendCommand(kCmdChannelCurrent);
    else if (m_nSiMode == 1) SendCommand(kCmdChannelPotential);
    CellOn();
    vnk::Sleep(100);

    const int n = readingplan::SamplingPoints(*this);
    ShowSamplingAxes(dc, float(n * double(m_fSampleInterval)), 0.001f);

    SetAdcRanges(1, 1);
    SetSineFrequency();
    m_dwPointCount = uint32_t(n);
    m_wTimerReload2 = SettlingReload(m_fFrequency);
    m_wSineExtra[0] = SamplingClockWord(m_fSampleInterval);
    m_wSineExtra[1] = 1;
    m_wSineExtra[2] = m_fSampleInterval < 1.9e-6f ? 1 : 0;
    m_wAcqMode = kAcqAveragedLong;
    m_wAcqParam6 = kReadingsPerPoint;
    m_nPoints = 0;
    // No points asked for: nothing to start (a count word of 0 would ask for 65536).
    if (n > 0) SendCommand(kCmdSamplingScheme);
    if (n > 0 && m_bLinkOk) {
        // The points follow each other a sample interval apart, as fast as the link takes
        // them: a silence a second past that is a silent instrument.
        engine::SetReadLimit(*this, m_fSampleInterval, 0);
        for (int i = 0; i < n; ++i) {
            m_pfX[i] = float(i * double(m_fSampleInterval));
            const float sum = ReadUInt24(dc);
            if (m_bStopped || m_bReadTimedOut) break;
            const double volts = double(sum) / kReadingsPerPoint - 32768;
            m_pfY[i] = float((volts * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1);
            CheckYRange(dc, m_pfY[i]);
            std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA ",
                          double(m_pfX[i]), double(m_pfY[i]));
            StatusLine(dc, m_nStatusY, m_szStatus);
            PlotLivePoint(dc, m_pfX[i], m_pfY[i]);
            m_nPoints = i + 1;
        }
        m_nReadLimitMs = 0;
    }
    SendCommand(kCmdChannelCurrent);
}

void CRunEngine::RunSMPLTest(DC* dc)
{
    const float f = SetSineFrequency();
    const acmath::DividerSearch best = acmath::SearchFrequencyDivider(f, 50);
    char text[512];
    std::snprintf(text, sizeof text,
                  "error=%.8f  Best frequency divider=%.0f,  Total sample time (sec) =%.6f, "
                  "Signal cycles=%.2f  input m_freq=%.7f f9834=%.7f  match freq=%.7f  ",
                  double(best.ratio), double(best.divider), double(best.recordTime),
                  double(best.cycles), double(m_fFrequency), double(f),
                  best.ratio != 0 ? double(m_fFrequency) / double(best.ratio) : 0.0);
    vnk::Prompt::MessageBox(text, "Inform", vnk::MB_OK);

    m_fSampleInterval = float(1.0 / (5e7 / double(best.divider)));
    ShowSamplingAxes(dc, float(kRecord * double(m_fSampleInterval)), 1);

    const int total = kRecord * kRecords;
    const int count = std::min(total, m_nDataLength);
    for (int j = 0; j < count; ++j) {
        m_pfX[j] = float(j * double(m_fSampleInterval));
        m_pfY[j] =
            float(std::sin(2 * kPi * f * double(m_pfX[j]) + double(m_fPhase) / 360 * 2 * kPi));
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA ", double(m_pfX[j]),
                      double(m_pfY[j]));
        StatusLine(dc, m_nStatusY, m_szStatus);
        PlotLivePoint(dc, m_pfX[j], m_pfY[j]);
    }
    // The average keeps the first record's times.
    const int records = count / kRecord;
    for (int k = 0; k < kRecord && records > 0; ++k) {
        double sum = 0;
        for (int r = 0; r < records; ++r) sum += m_pfY[r * kRecord + k];
        m_pfY[k] = float(sum / records);
    }
    m_nPoints = records > 0 ? kRecord : 0;

    std::snprintf(text, sizeof text,
                  "m_iNN=%d  freq=%.2f  phase=%.2f  point=%.0f  m_si=%.5e iCnt=%d  ", kRecord,
                  double(f), double(m_fPhase), double(kRecord), double(m_fSampleInterval), total);
    vnk::Prompt::MessageBox(text, "Inform", vnk::MB_OK);
}
