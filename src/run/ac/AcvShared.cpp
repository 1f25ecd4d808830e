/*
 * Supplies the staircase, sine table, sensitivity and end-of-point steps that a sine-on-staircase
 * run calls in turn. A table download first asks the instrument which code it holds, and skips the
 * transfer only when that code and the record in g_stored both match. The one record serves sine
 * tables and the table sets of other writers, so storing one forgets the other. Link failures come
 * back as false results, on which the caller ends its run.
 */
#include "run/ac/AcvShared.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "run/LinkLoss.h"
#include "run/LiveDisplay.h"

#include <cmath>

namespace acv {

int32_t StaircaseSteps(const CRunEngine& e, float step)
{
    if (!(step > 0)) return 0;
    // The 0.001 makes up for division error: a quotient of 99.9999 still counts as 100 steps.
    return vnk::TruncUnchecked(std::fabs(double(e.m_fFinalE) - e.m_fInitE) / step + 0.001);
}

float SignedStep(const CRunEngine& e, float step)
{
    return e.m_fInitE > e.m_fFinalE ? -step : step;
}

void ClampLastToFinal(CRunEngine& e, float signedStep)
{
    if (e.m_nPoints < 1) return;
    float& last = e.m_pfX[e.m_nPoints - 1];
    if ((signedStep > 0 && last > e.m_fFinalE) || (signedStep < 0 && last < e.m_fFinalE))
        last = e.m_fFinalE;
}

std::vector<int32_t> SineTableWords(const SineTable& t, float eStep)
{
    std::vector<int32_t> words(static_cast<size_t>(t.points));
    const double pi = 3.14159265358979323846;
    // Zero is word 32768; with amplitude 0.025 V, 0.0001 V per step and a period of 500, word 125
    // is 32768 + 250 = 33018. Points past the period repeat the sine's start.
    for (int k = 0; k < t.points; ++k)
        words[k] = vnk::TruncUnchecked(t.amplitude * std::sin(2 * pi * k / t.period) / eStep +
                                       32768 + 0.001);
    return words;
}

namespace {

// The acknowledgement byte after a table part; false when the link stayed silent.
bool Acknowledged(CRunEngine& e)
{
    bool ok = true;
    LinkRead(e, 1, ok);
    return ok;
}

} // namespace

namespace {

// The table this program last stored in the instrument. The amplitude code alone does not
// tell tables of other lengths apart (AC voltammetry above and below 10 Hz, its second
// harmonic, FT AC voltammetry at half the amplitude share codes), so a table is only taken
// as held when the code matches one this program sent with the same shape.
struct StoredTable {
    bool known = false;
    int writer = 0; // 0: a sine table of DownloadSineTable, others: RecordTableSet's writers
    int32_t code = 0;
    int period = 0, points = 0;
    float amplitude = 0;
    float eStep = 0;
} g_stored;

// The words depend on the scale as well as on the shape, so both must match; the exact float
// comparison can at worst cost an extra download.
bool SameTable(const SineTable& t, float eStep, double storedCode)
{
    return vnk::TruncUnchecked(storedCode + 0.1) == t.code && g_stored.known &&
           g_stored.writer == 0 && g_stored.code == t.code && g_stored.period == t.period &&
           g_stored.points == t.points && g_stored.amplitude == t.amplitude &&
           g_stored.eStep == eStep;
}

} // namespace

bool DownloadTableParts(CRunEngine& e, CRunEngine::DC* dc, int32_t code,
                        const std::vector<impft::TablePart>& parts, int y, int pumps,
                        const std::function<bool(double)>& held, bool& sent)
{
    sent = false;
    e.SendCommand(kCmdStoredWaveform);
    if (!e.m_bLinkOk) return false;
    bool ok = true;
    const double stored = LinkRead(e, 2, ok);
    if (!ok) return false;
    if (held(stored)) return true;
    // Forgotten before the first word goes out, so a transfer that breaks off halfway leaves no
    // match and the next call sends the table again.
    g_stored = StoredTable{};

    sent = true;
    if (dc) dc->TextOut(100, y, "Transmitting...  ");
    for (int k = 0; k < pumps; ++k) e.PumpMessages();
    e.m_wWaveformWord = code;
    for (const impft::TablePart& part : parts) {
        // Parameters 3 and 4 carry each part's length and address here, so a run must set its own
        // values after the download, as RunACV does.
        e.m_wAcqParam3 = static_cast<int32_t>(part.words.size());
        e.m_wAcqParam4 = part.address;
        e.SendCommand(kCmdWaveformDownload);
        if (!e.m_bLinkOk) return false;
        for (int32_t w : part.words) e.SendWord(w);
        if (!Acknowledged(e)) return false;
    }
    return true;
}

bool DownloadSineTable(CRunEngine& e, CRunEngine::DC* dc, const SineTable& t)
{
    std::vector<impft::TablePart> parts{{0, SineTableWords(t, e.m_fEStep)}};
    if (t.tailCount > 0)
        parts.push_back({t.tailAddress, std::vector<int32_t>(size_t(t.tailCount), 32768)});
    bool sent = false;
    const auto held = [&](double stored) { return SameTable(t, e.m_fEStep, stored); };
    if (!DownloadTableParts(e, dc, t.code, parts, e.m_nStatusY + 100, 600, held, sent))
        return false;
    // Recorded only after every part was acknowledged; when nothing was sent, the record already
    // matches.
    if (sent) g_stored = {true, 0, t.code, t.period, t.points, t.amplitude, e.m_fEStep};
    return true;
}

bool HoldsTableSet(int writer, int32_t code, float eStep, double storedCode)
{
    return vnk::TruncUnchecked(storedCode + 0.1) == code && g_stored.known &&
           g_stored.writer == writer && g_stored.code == code && g_stored.eStep == eStep;
}

void RecordTableSet(int writer, int32_t code, float eStep, bool complete)
{
    g_stored = StoredTable{};
    // A writer other than 0 makes SameTable fail, so a sine table is downloaded afresh after
    // another procedure's set.
    if (complete)
        g_stored.known = true, g_stored.writer = writer, g_stored.code = code,
        g_stored.eStep = eStep;
}

void StartOnBiasConverter(CRunEngine& e)
{
    e.m_fStartScanE = 0;
    e.m_fStartBiasE = e.m_fInitE;
    e.SetPotentials(0, e.m_fInitE);
}

int SetSensitivityForSine(CRunEngine& e)
{
    int n = 3;
    if (e.m_bAutoSens) {
        e.m_wSensitivity = 3;
    } else {
        n = e.m_nSensIndex + 1;
        e.m_nAccessory = e.QueryAccessory();
    }
    e.SetSensitivityAtFrequency(n, e.m_fFrequency);
    e.m_fSensInUse = e.m_fCurrentScale;
    return n;
}

double LinkRead(CRunEngine& e, int bytes, bool& ok)
{
    // Raised before the read so that a 0 afterwards can only come from this read. ok is never set
    // back to true, so a caller may chain several reads and test it once, before using any of
    // their values.
    g_bLinkOk = 1;
    double v = 0;
    switch (bytes) {
    case 1: v = e.m_link.ReadByte(); break;
    case 2: v = e.m_link.ReadUInt16(); break;
    case 4: v = e.m_link.ReadUInt32(); break;
    default: v = e.m_link.ReadUInt40(); break;
    }
    if (!g_bLinkOk) {
        NoteLinkLost(e);
        ok = false;
    }
    return v;
}

bool FinishPoint(CRunEngine& e, CRunEngine::DC* dc, int i, float y, float abortValue)
{
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
    e.PlotLivePoint(dc, e.m_pfX[i], y);
    // Counted before Stop is polled, so a run stopped here keeps this point.
    e.m_nPoints = i + 1;
    if (e.PollRunControl(dc)) return true;
    if (g_bRepaintWanted) e.RedrawRunPlot(dc);
    return e.CheckAbortLevel(abortValue) != 0;
}

void ReportOverflow(CRunEngine& e, CRunEngine::DC* dc, const char* text)
{
    engine::NoteOverflow(e, e.m_bOverflow, 1);
    if (dc) dc->TextOut(100, e.m_nStatusY2, text);
}

} // namespace acv
