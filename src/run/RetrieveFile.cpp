/*
 * Turns the engine's parameters into the fixed header of a retrieve file, and a file's bytes back
 * into a header and float records. Reading goes from ReadRetrieveFile to ReadRetrieveBytes, which
 * has ReadRetrieveHeader find the first record's offset and the record width, then slices the rest
 * by that width. The width functions supply the fallback when the header names no width and the
 * limits when it does. The start of the last run is kept apart from the file, in the settings or,
 * failing that, in a string of this process.
 */
#include "run/RetrieveFile.h"

#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "platform/Ticks.h"
#include "run/CRunEngine.h"
#include "run/RunUnderWay.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

using vnk::Field;

// The list order is the file order, not the struct's: field67 is declared last but sits between
// the ints and the floats. The sizes add up to 1 + 6 + 59 + 1 + 102 = 169 fields of 4 bytes, the
// 676 of kRetrieveHeaderBytes; a change here moves every later field in files already written.
vnk::BinaryFields RetrieveHeaderFields(RetrieveHeader& h)
{
    return {Field(h.version), Field(h.date), Field(h.ints), Field(h.field67), Field(h.floats)};
}

int DefaultRecordFloats(const RetrieveHeader& hc, int32_t nNoiseMode)
{
    RetrieveHeader& h = const_cast<RetrieveHeader&>(hc);
    // ints[i] is field 8 + i, so the indexes below must match the positions in
    // WriteRetrieveHeader's first table.
    const int t = h.ints[0];
    const bool e2 = h.ints[6] || h.ints[9]; // E2 on, E2 scan
    const bool e2Diff = h.ints[10] != 0;
    const bool i2 = h.ints[7] != 0;
    const bool aux = h.ints[13] != 0;
    // clang-format off
    switch (t) {
    // Several options together still add one float, not one each: technique 1 with both ints[6]
    // and ints[13] set gives 3, as with either alone.
    case 0: case 1: case 2: case 4: return (e2 || e2Diff || aux) ? 3 : 2;
    case 6: case 7: case 19: return e2 ? 3 : 2;
    case 8: return e2 ? 7 : 4;
    case 9: case 10: return 4;
    case 11: return (i2 || aux) ? 3 : 2;
    case 15: return aux ? 3 : 2;
    case 12: case 14: case 17: case 18: case 24: case 28: case 40: case 42: return 3;
    case 20: return 5;
    case 23: return 1;
    case 37: return nNoiseMode == 2 ? 3 : 2;
    // A width of 0 means no records are read: ReadRetrieveBytes then succeeds with the header
    // alone.
    case 31: case 34: case 35: case 38: case 30: case 36: case 43: return 0;
    default: return 2;
    }
    // clang-format on
}

int ProbeRecordFloats(int32_t technique, int32_t scanMode, bool secondCurrent, bool secondElectrode)
{
    switch (technique) {
    case TECH_SECM:
        // The image: one value a pixel, or two (Z' and Z'', height and current, two currents).
        if (scanMode == 3 || scanMode == 4) return 2;
        // The second current widens the record in scan mode 0 alone; modes 1 and 2 ignore the
        // flag.
        return scanMode == 0 && secondCurrent ? 2 : 1;
    case TECH_SPC: return secondElectrode ? 2 : 1;
    case TECH_PAC: return secondCurrent ? 3 : 2; // distance, current (and the substrate's)
    // One more than the TECH_SECM widths for the same mode and flag, because the distance comes
    // first.
    case TECH_PSC: // the line scan: distance and its one or two values
        if (scanMode == 3 || scanMode == 4) return 3;
        return scanMode == 0 && secondCurrent ? 3 : 2;
    case TECH_ZCCC: return 3; // time, current, height
    default: return 0;
    }
}

// Works out the limit by asking the two width functions with everything switched on, so a wider
// case added to either raises the limit by itself, provided its option is among those set here.
int WidestRecordFloats(int32_t technique)
{
    // Every option that widens a record on: the second electrode and current, the difference
    // scan, the auxiliary input and noise in both quantities.
    RetrieveHeader h;
    h.Technique() = technique;
    h.ints[6] = h.ints[7] = h.ints[9] = h.ints[10] = h.ints[13] = 1;
    // Noise mode 2 is the one that widens technique 37. The floor of 2 lets a technique whose
    // table width is 0 or 1 still carry a field 13 of up to 2.
    int widest = std::max(DefaultRecordFloats(h, 2), 2);
    // Modes 0 to 4 take in each mode the probe table singles out: 0 with the second current, 3 and
    // 4.
    for (int32_t mode = 0; mode <= 4; ++mode)
        widest = std::max(widest, ProbeRecordFloats(technique, mode, true, true));
    return widest;
}

// A nonzero result is binding: ReadRetrieveHeader refuses a field 13 that differs from it. The
// noise mode is left at its default because it matters to technique 37 alone.
int RecordFloatsOfOptions(const RetrieveHeader& hc)
{
    const int32_t t = hc.ints[0];
    if (t != TECH_CV && t != TECH_LSV) return 0;
    return DefaultRecordFloats(hc);
}

// Numbers are not padded, so 5 March 2021 at 09:07:00 gives "2021 3 5 9 7 0". Texts compare equal
// only when both are built this way.
std::string RetrieveStartText(const int32_t date[6])
{
    std::string text;
    for (int i = 0; i < 6; ++i) text += (i ? " " : "") + std::to_string(date[i]);
    return text;
}

namespace {
const char* const kRetrieveSection = "Retrieve";
const char* const kLastRunStartKey = "LastRunStart";
// Nonempty only while the latest start could not be written to the settings.
std::string& LastStartInProcess()
{
    static std::string start;
    return start;
}
} // namespace

std::string LastRetrieveRunStart(const std::string& profile)
{
    const std::string kept =
        vnk::Profile::GetString(kRetrieveSection, kLastRunStartKey, "", profile);
    // The condition groups as (no start in process, or a profile named) ? kept : in-process. The
    // in-process start is newer than what the settings hold, so it wins, but it says nothing about
    // another folder's profile.
    return LastStartInProcess().empty() || !profile.empty() ? kept : LastStartInProcess();
}

// A successful write also clears the in-process copy; otherwise a start left by an earlier failed
// write would go on hiding the newer one in the settings.
void SetLastRetrieveRunStart(const int32_t date[6])
{
    const std::string start = RetrieveStartText(date);
    // Settings that cannot be written keep it for this process only.
    LastStartInProcess() =
        vnk::Profile::WriteString(kRetrieveSection, kLastRunStartKey, start) ? "" : start;
}

// ---- Writer: the engine's header, field by field through WriteLogField ----

void CRunEngine::WriteRetrieveHeader()
{
    RetrieveHeader h;
    // A year of 0 means no start was set yet. Once filled it is reused, so a header written again
    // in the same run keeps the same date.
    if (m_anLogStart[0] == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm lt{};
        localtime_r(&now, &lt);
        // tm counts years from 1900 and months from 0; the header holds the full year and months 1
        // to 12.
        const int32_t date[6] = {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday,
                                 lt.tm_hour,        lt.tm_min,     lt.tm_sec};
        std::copy_n(date, 6, m_anLogStart);
    }
    for (int i = 0; i < 6; ++i) h.date[i] = m_anLogStart[i];
    // Fills ints[0] to ints[19], fields 8 to 27. Position is meaning here: the zeros hold places,
    // and removing one would shift what follows.
    const int32_t ints[] = {m_nTechnique,
                            m_bOptionWord27,
                            m_bDepositAtDepositionE,
                            m_bPrecondition,
                            m_bAutoSens,
                            m_nRecordFloats,
                            m_bE2On,
                            m_bI2On,
                            m_bReversed,
                            m_bE2Scan,
                            m_bE2DiffScan,
                            m_bOpenCircuit,
                            m_bOpenCircuit2,
                            m_bAuxRecording,
                            m_bFullCycle,
                            m_bFinalEEnabled,
                            0,
                            0,
                            m_bOcpAsCenter,
                            m_bQuietAtQuietE};
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; ++i) h.ints[i] = ints[i];
    // Jumps over ints[20] to ints[29], which stay 0 apart from the run id. The 20 values below end
    // at ints[49]; the rest of the block stays 0.
    int32_t* p = &h.ints[30]; // field 38 on
    const int32_t more[] = {m_nSensIndex,
                            m_nPotentialFilter,
                            m_nIEFilterSetting,
                            m_nSignalFilter,
                            m_nIEFilter2Setting,
                            m_nSignalFilter2,
                            0,
                            m_nSensIndex2,
                            m_nSwitchPolarity,
                            m_nSamplingPoints,
                            m_nSiMode,
                            m_bXLongDirection,
                            m_nScanMode,
                            m_nEditorValue1,
                            m_nScanDirection,
                            0,
                            m_anImpBandPoints[6],
                            m_anImpBandPoints[7],
                            m_anImpBandPoints[8],
                            m_anImpBandPoints[9]};
    for (int32_t v : more) *p++ = v;
    float* f = h.floats;
    // These 72 values and the 18 sweep values after them fill 90 of the 102 floats; the last 12
    // stay 0. Entries added here push the sweep fields along, so their order and number are part
    // of the format.
    const float fl[] = {m_fInitE,
                        m_fSecondE,
                        m_fDiffE,
                        m_fFinalE,
                        m_fHighE,
                        m_fLowE,
                        m_fScanRate,
                        m_fIncrE,
                        m_fInitPN,
                        m_fCycles,
                        m_fSampleInterval,
                        m_fSampleInterval2,
                        m_fSensitivity,
                        m_fQuietTime,
                        m_fPulseWidth,
                        m_fSampleWidth,
                        m_fRunTime,
                        m_fPulsePeriod,
                        m_fAmplitude,
                        m_fFrequency,
                        m_fPhase,
                        m_fDepositionE,
                        m_fDepositionTime,
                        m_fLowFreq,
                        m_fHighFreq,
                        m_fImpEditorValue,
                        m_fMeasTime,
                        m_afImpBandCycles[5],
                        m_afImpBandCycles[6],
                        m_afImpBandCycles[7],
                        m_afImpBandCycles[8],
                        m_afImpBandCycles[9],
                        m_fIRCompOhm,
                        m_fRdeRate,
                        m_fCathodicCurrent,
                        m_fEndCurrentRatio,
                        m_fPrecondE[0],
                        m_fPrecondE[1],
                        m_fPrecondE[2],
                        m_fPrecondT[0],
                        m_fPrecondT[1],
                        m_fPrecondT[2],
                        m_fPreelecE,
                        m_fPreelecTime,
                        0,
                        m_fSegments,
                        m_fAnodicCurrent,
                        m_fStepE[1],
                        m_fSensitivity2,
                        m_fStepTime[0],
                        m_fStepTime[1],
                        m_fQuietE,
                        m_fStepE[0],
                        m_fStepE[2],
                        m_fStepE[3],
                        m_fStepE[4],
                        m_fStepE[5],
                        m_fStepTime[2],
                        m_fStepTime[3],
                        m_fStepTime[4],
                        m_fStepTime[5],
                        m_fPulseWidth2,
                        m_fProbeE,
                        m_fSubstrateE,
                        m_fIncrDist,
                        m_fIncrTime,
                        m_fXDistance,
                        m_fYDistance,
                        m_fMaxZIncr,
                        m_fTipRadius,
                        0,
                        0.01f};
    for (float v : fl) *f++ = v;
    for (int i = 0; i < 6; ++i) *f++ = m_fSweepStartE[i];
    for (int i = 0; i < 6; ++i) *f++ = m_fSweepEndE[i];
    for (int i = 0; i < 6; ++i) *f++ = m_fSweepRate[i];
    // The id goes into ints[28] and ints[29], which neither table above touches.
    h.SetRunId(MarkedRunId());
    vnk::LeWriter w;
    vnk::WriteFields(w, RetrieveHeaderFields(h));
    // Without an open file the header is built but not written, and the counters below are still
    // reset. Flushing at once hands the header to the system before any point is logged; a failure
    // stays in the stream's error flag for the caller to test.
    if (m_bLogOpen && m_fileLog) {
        std::fwrite(w.Data().data(), 1, w.Size(), m_fileLog);
        std::fflush(m_fileLog);
    }
    // The next logged value starts a new record. FlushIdleRetrieveLog relies on this count being 0
    // between records.
    m_nLogFieldsInRecord = 0;
    m_dwLastFlush = m_dwLastLogRecord = vnk::GetTickCount();
}

// ---- Reader ----

size_t ReadRetrieveHeader(const std::vector<uint8_t>& bytes, RetrieveContents& out,
                          int32_t nNoiseMode)
{
    // Clears what an earlier read left, so an early return does not mix two files.
    out = RetrieveContents{};
    if (bytes.size() < 4) return 0;
    // The header fields the file has; the others keep their zero.
    out.headerFields = int(std::min<size_t>(bytes.size(), kRetrieveHeaderBytes) / 4);
    // A full-size zeroed copy lets the field table run to its end on a short file. Bytes short of
    // a whole field are dropped: a 10-byte file gives 2 fields from 8 bytes.
    std::vector<uint8_t> header(kRetrieveHeaderBytes, 0);
    std::copy_n(bytes.begin(), size_t(out.headerFields) * 4, header.begin());
    vnk::LeReader h(header);
    if (!vnk::ReadFields(h, RetrieveHeaderFields(out.header)) ||
        out.header.version != g_nRetrieveVersion)
        return 0;
    // Returning the file's size, not 0, tells a short header from an unusable one: the caller
    // finds nothing after the offset and succeeds without records.
    if (out.headerFields * 4 < int(kRetrieveHeaderBytes)) return bytes.size();
    size_t offset = kRetrieveHeaderBytes;
    if (out.header.Technique() == kRetrieveSweepStepTechnique) {
        // The twelve counts take 48 bytes, so this technique's records begin at 724. A file ending
        // inside them is treated like a short header, and hasSegmentCounts stays false.
        if (bytes.size() < offset + 4 * kRetrieveSegments) return bytes.size();
        std::vector<uint8_t> counts(bytes.begin() + long(offset),
                                    bytes.begin() + long(offset) + 4 * kRetrieveSegments);
        vnk::LeReader c(counts);
        for (int32_t& v : out.segmentCounts) c.I32(v);
        out.hasSegmentCounts = true;
        offset += 4 * kRetrieveSegments;
    }
    const int32_t width = out.header.RecordFloats();
    out.cut = out.header.field67 == kRetrieveCutMark;
    out.optionsRecordFloats = RecordFloatsOfOptions(out.header);
    // Two checks: the width must lie within the technique's limit, and must agree with the options
    // where they fix it. If the options give 3, a stored 2 is refused although it is within the
    // limit. A stored 0 passes and falls through to the table.
    if (width < 0 || width > WidestRecordFloats(out.header.Technique()) ||
        (width > 0 && out.optionsRecordFloats > 0 && width != out.optionsRecordFloats)) {
        out.badRecordWidth = true;
        out.recordFloats = 0;
        // The offset is still valid here, so callers must test badRecordWidth as well as a 0
        // return.
        return offset;
    }
    out.recordFloats = width > 0 ? width : DefaultRecordFloats(out.header, nNoiseMode);
    return offset;
}

bool ReadRetrieveFile(const std::string& path, RetrieveContents& out, int32_t nNoiseMode)
{
    std::vector<uint8_t> bytes;
    // Cleared before the file is opened, since a failed read returns without reaching
    // ReadRetrieveHeader's own reset.
    out = RetrieveContents{};
    if (!vnk::ReadFileBytes(path, bytes)) return false;
    return ReadRetrieveBytes(bytes, out, nNoiseMode);
}

bool ReadRetrieveBytes(const std::vector<uint8_t>& bytes, RetrieveContents& out, int32_t nNoiseMode)
{
    const size_t offset = ReadRetrieveHeader(bytes, out, nNoiseMode);
    if (offset == 0 || out.badRecordWidth) return false;
    if (out.recordFloats <= 0 || offset >= bytes.size()) return true;
    std::vector<uint8_t> rest(bytes.begin() + long(offset), bytes.end());
    vnk::LeReader r(rest);
    // Division drops a torn last record: with 3 floats per record and 40 bytes left, 40 / 12 gives
    // 3 records and 4 bytes are ignored. The loop therefore never asks the reader for more than
    // remains.
    const size_t whole = r.Remaining() / (4 * size_t(out.recordFloats));
    out.records.reserve(whole);
    for (size_t n = 0; n < whole; ++n) {
        std::vector<float> rec(size_t(out.recordFloats));
        for (float& v : rec) r.F32(v);
        out.records.push_back(std::move(rec));
    }
    return true;
}
