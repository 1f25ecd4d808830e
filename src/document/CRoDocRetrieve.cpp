// Retrieve: the last run's data read back from the retrieve file that runs write as they go,
// as unsaved present data titled "Retrieval Unsaved".
#include "document/CRoDoc.h"

#include "datafile/CDataFile.h"
#include "document/CTechniqueInfo.h"
#include "document/DocFileTwin.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "params/CTechParamsRetrieve.h"
#include "platform/LittleEndian.h"
#include "platform/NumericCast.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "run/PointSeries.h"
#include "run/RetrieveFile.h"
#include "run/RunUnderWay.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using FieldAccess = void* (*)(CDataFile&);
#define VNK_W(member) [](CDataFile& f) -> void* { return &f.member; }

// Header fields 9 to 66 (int32) by the data file member they land in; nullptr: discarded.
// clang-format off
const FieldAccess kIntWords[] = {
    VNK_W(m_bPolarography), VNK_W(m_bDepositionEOn), VNK_W(m_bPrecondOn), VNK_W(m_bAutoSens),
    nullptr, // 13: the record width of the run, no setup value
    VNK_W(m_bE2On), VNK_W(m_bI2On), VNK_W(m_bXStored), VNK_W(m_bE2Scan),
    VNK_W(m_bE2DiffScan), VNK_W(m_bOpenCircuit), VNK_W(m_nSpare2), VNK_W(m_bAuxRecording),
    VNK_W(m_bFullCycle), VNK_W(m_bFinalEEnabled), VNK_W(m_bPrecond2On), VNK_W(m_bQcmOn),
    VNK_W(m_bOcpAsCenter), VNK_W(m_bQuietEOn),
    // 28-37
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    VNK_W(m_nSensitivityIndex), VNK_W(m_anFilter[0]), VNK_W(m_anFilter[1]), VNK_W(m_anFilter[2]),
    VNK_W(m_anFilter[3]), VNK_W(m_anFilter[4]),
    nullptr, // 44: the point count at the start of the run; the points are counted here
    VNK_W(m_nSens2Index), VNK_W(m_nSwitchPolarity), VNK_W(m_nSchemePoints), VNK_W(m_nSiMode),
    VNK_W(m_bXLongDirection), VNK_W(m_nProbeMode), VNK_W(m_nProbeParam), VNK_W(m_nScanDirection),
    VNK_W(m_nCurrentLimitMode),
    // 54-57: the document's points per decade 6 to 9 (the file's elements 0 to 3)
    VNK_W(m_anImpPointsPerDecade[0]), VNK_W(m_anImpPointsPerDecade[1]),
    VNK_W(m_anImpPointsPerDecade[2]), VNK_W(m_anImpPointsPerDecade[3]),
    VNK_W(m_anListParam[0]), VNK_W(m_anListParam[1]), VNK_W(m_anListParam[2]),
    VNK_W(m_anListParam[3]),
    // 62-66
    nullptr, nullptr, nullptr, nullptr, nullptr};
// clang-format on
static_assert(sizeof kIntWords / sizeof kIntWords[0] == 58, "fields 9 to 66");

// Header fields 68 to 169 (float).
// clang-format off
const FieldAccess kFloatWords[] = {
    VNK_W(m_fInitE), VNK_W(m_fSecondE), VNK_W(m_fDiffE), VNK_W(m_fFinalE), VNK_W(m_fHighE),
    VNK_W(m_fLowE), VNK_W(m_fScanRate), VNK_W(m_fIncrE), VNK_W(m_fInitPN), VNK_W(m_fSegments),
    VNK_W(m_fSampleInterval), VNK_W(m_fSampleInterval3), VNK_W(m_fSensitivity),
    VNK_W(m_fQuietTime), VNK_W(m_fPulseWidth), VNK_W(m_fSampleWidth), VNK_W(m_fRunTime),
    VNK_W(m_fPulsePeriod), VNK_W(m_fAmplitude), VNK_W(m_fFrequency), VNK_W(m_fPhase),
    VNK_W(m_fDepositionE), VNK_W(m_fDepositionTime), VNK_W(m_fLowFreq), VNK_W(m_fHighFreq),
    VNK_W(m_fImpParam), VNK_W(m_fMeasTime), VNK_W(m_afImpCycles[5]), VNK_W(m_afImpCycles[6]),
    VNK_W(m_afImpCycles[7]), VNK_W(m_afImpCycles[8]), VNK_W(m_afImpCycles[9]),
    VNK_W(m_fRunStatus1), VNK_W(m_fRdeRate), VNK_W(m_fCurrent), VNK_W(m_fEndCurrentRatio),
    VNK_W(m_fPrecondE[0]), VNK_W(m_fPrecondE[1]), VNK_W(m_fPrecondE[2]), VNK_W(m_fPrecondT[0]),
    VNK_W(m_fPrecondT[1]), VNK_W(m_fPrecondT[2]), VNK_W(m_fPreelectrolysisE), VNK_W(m_fHoldTime),
    VNK_W(m_fSpare1), VNK_W(m_fSweepSegments), VNK_W(m_fAnodicCurrent), VNK_W(m_afStepE[1]),
    VNK_W(m_fSens2), VNK_W(m_afStepTime[0]), VNK_W(m_afStepTime[1]), VNK_W(m_fDepositionE2),
    VNK_W(m_afStepE[0]), VNK_W(m_afStepE[2]), VNK_W(m_afStepE[3]), VNK_W(m_afStepE[4]),
    VNK_W(m_afStepE[5]), VNK_W(m_afStepTime[2]), VNK_W(m_afStepTime[3]), VNK_W(m_afStepTime[4]),
    VNK_W(m_afStepTime[5]), VNK_W(m_fPulseWidth2), VNK_W(m_fProbeE), VNK_W(m_fSubstrateE),
    VNK_W(m_fIncrDist), VNK_W(m_fIncrTime), VNK_W(m_fXDist), VNK_W(m_fYDist), VNK_W(m_fMaxIncr),
    VNK_W(m_fProbeParam1), VNK_W(m_fEndCurrentLevel), VNK_W(m_fProbeParam3),
    VNK_W(m_afSweepInitE[0]), VNK_W(m_afSweepInitE[1]), VNK_W(m_afSweepInitE[2]),
    VNK_W(m_afSweepInitE[3]), VNK_W(m_afSweepInitE[4]), VNK_W(m_afSweepInitE[5]),
    VNK_W(m_afSweepFinalE[0]), VNK_W(m_afSweepFinalE[1]), VNK_W(m_afSweepFinalE[2]),
    VNK_W(m_afSweepFinalE[3]), VNK_W(m_afSweepFinalE[4]), VNK_W(m_afSweepFinalE[5]),
    VNK_W(m_afSampleWidthN[0]), VNK_W(m_afSampleWidthN[1]), VNK_W(m_afSampleWidthN[2]),
    VNK_W(m_afSampleWidthN[3]), VNK_W(m_afSampleWidthN[4]), VNK_W(m_afSampleWidthN[5]),
    VNK_W(m_fCenterE), VNK_W(m_fQcmInitFreq), VNK_W(m_fSpare2), VNK_W(m_fSpare3),
    // 162-169
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// clang-format on
static_assert(sizeof kFloatWords / sizeof kFloatWords[0] == 102, "fields 68 to 169");
#undef VNK_W

// The header fields the file holds, into the staging object's members.
void TakeHeaderFields(const RetrieveContents& c, CDataFile& f)
{
    RetrieveHeader h = c.header;
    for (int w = 9; w <= 66 && w <= c.headerFields; ++w)
        if (kIntWords[w - 9]) std::memcpy(kIntWords[w - 9](f), &h.ints[w - 8], 4);
    for (int w = 68; w <= 169 && w <= c.headerFields; ++w)
        if (kFloatWords[w - 68]) std::memcpy(kFloatWords[w - 68](f), &h.floats[w - 68], 4);
}

// How the records go into the arrays.
enum class ELayout { XY, Averaged, Image };
struct SLayout {
    ELayout kind = ELayout::XY;
    int channels = 1; // Y values kept per record
};

// The layout by technique and the header's options; sets the second-channel flag where the
// technique takes it from the electrode switches.
SLayout ChooseLayout(CRoDoc& d, int width)
{
    const int32_t t = d.m_nTechnique;
    auto flagDual = [&](bool on) {
        if (on) d.m_bSecondChannel = 1;
    };
    // clang-format off
    switch (t) {
    case TECH_CV: case TECH_LSV: case TECH_SCV: case TECH_CA:
        flagDual(d.m_bE2On || d.m_bE2Scan || d.m_bE2DiffScan);
        return {ELayout::XY, (d.m_bAuxRecording || d.m_bQcmRecording || d.m_bSecondChannel) ? 2 : 1};
    case TECH_DPV: case TECH_NPV: case TECH_DNPV: case TECH_DPA:
        flagDual(d.m_bE2On || d.m_bE2Scan);
        return {ELayout::XY, d.m_bSecondChannel ? 2 : 1};
    case TECH_SWV:
        flagDual(d.m_bE2On || d.m_bE2Scan);
        return {ELayout::XY, d.m_bSecondChannel ? 6 : 3};
    case TECH_ACV: case TECH_SHACV: return {ELayout::XY, 3};
    case TECH_IT:
        flagDual(d.m_bI2On);
        return {ELayout::Averaged, (d.m_bAuxRecording || d.m_bQcmRecording || d.m_bSecondChannel) ? 2 : 1};
    case TECH_PAC: case TECH_PSC: // the impedance scans log both parts of Z, or height and current
        flagDual(d.m_bI2On);
        return {ELayout::Averaged, (d.m_bSecondChannel || width >= 3) ? 2 : 1};
    case TECH_TPA: // the second electrode's current, as the run records it
        flagDual(d.m_bE2On || d.m_bE2Scan);
        return {ELayout::Averaged, (d.m_bAuxRecording || d.m_bQcmRecording || d.m_bSecondChannel) ? 2 : 1};
    case TECH_CP: // the second input's current (not in the header) logs three floats too
        return {ELayout::Averaged, (d.m_bAuxRecording || d.m_bQcmRecording || width >= 3) ? 2 : 1};
    case TECH_PSA: case TECH_CPCR: case TECH_OCPT: case TECH_ISTEP: case TECH_IPAD:
        return {ELayout::Averaged, (d.m_bAuxRecording || d.m_bQcmRecording) ? 2 : 1};
    case TECH_ECN: return {ELayout::Averaged, d.m_nNoiseSignal == 2 ? 2 : 1};
    case TECH_BE: case TECH_ZCCC: return {ELayout::Averaged, 2};
    case TECH_DDPA: return {ELayout::Averaged, 4};
    case TECH_QCM: return {ELayout::Averaged, 1};
    case TECH_IMP: case TECH_IMPT: case TECH_IMPE: return {ELayout::XY, 2};
    case TECH_SECM: case TECH_SPC: return {ELayout::Image, 1};
    default: return {ELayout::XY, 1};
    }
    // clang-format on
}

// Offsets of the channel blocks in the Y array while reading.
std::vector<int64_t> BlockOffsets(ELayout kind, int channels, int64_t L)
{
    switch (channels) {
    case 2: return {0, L / 2};
    case 3: return {0, L / 3, (2 * L) / 3};
    case 4: return {0, L / 4, L / 2, (3 * L) / 4};
    case 6: return {0, L / 6, (2 * L) / 6, L / 2, L / 2 + L / 6, L / 2 + (2 * L) / 6};
    default: (void)kind; return {0};
    }
}

// How a time-based run stored the readings it logged, beyond averaging them one to a point:
// Retrieve stores them the same way, so the retrieved points are the run's to the last bit.
struct SStoring {
    unsigned held = 0;            // bit s: series s keeps the last reading of a point
    int perPoint = 1;             // readings per point before any halving
    bool asRead = false;          // one point per reading, never halved
    bool multiples = false;       // the times end as multiples of the final interval
    float interval = 0;           // that interval before any halving; 0: the first reading's time
    bool negateFirst = false;     // the first series' readings change sign
    bool steppedX = false;        // X is the third potential stepped by Incr E each cycle
    bool rampEndDropped = false;  // the reading that ends the current ramp is no point
    bool holdsHalveEarly = false; // potentials in half the buffer when the run holds at limits
    bool zeroTime = false;        // the times start again: so do the points
    bool countedTimes = false;    // a time is the readings since the start times the first one
};

// h: the header's fields by the data file's names; noiseMode: the noise measurement (0
// current, 1 potential, 2 both).
SStoring StoringOf(int32_t technique, const CDataFile& h, int32_t noiseMode)
{
    SStoring s;
    // clang-format off
    switch (technique) {
    case TECH_CP: s.held = 2; s.holdsHalveEarly = true; break; // the second input's last reading
    case TECH_BE:
        s.held = 1; // the charge at the point
        s.multiples = true;
        s.interval = h.m_fSampleInterval;
        // Below 0.1 s a reading comes every 10 ms and a point takes n of them.
        if (h.m_fSampleInterval > 0 && h.m_fSampleInterval < 0.099999f) {
            s.perPoint = std::max(1, int(h.m_fSampleInterval / 0.01 + 0.1));
            s.interval = static_cast<float>(s.perPoint * 0.01);
        }
        break;
    case TECH_IT: s.zeroTime = s.countedTimes = true; break; // Zero Time in the run
    case TECH_ECN:
        s.held = 2; // the potential of both
        // The run logs the currents as read and stores them by the current polarity.
        s.negateFirst = noiseMode != 1 && !g_bCathodicPositive;
        break;
    case TECH_OCPT: case TECH_PSA: s.multiples = true; break;
    case TECH_CPCR: s.multiples = s.rampEndDropped = true; break;
    case TECH_ISTEP: case TECH_IPAD: case TECH_PSC: case TECH_ZCCC: s.asRead = true; break;
    case TECH_TPA: s.steppedX = h.m_fIncrE != 0; break;
    default: break;
    }
    // clang-format on
    return s;
}

// Chronopotentiometry holding at the limits (a hold of at least one reading at the interval
// of the first potential) keeps its potentials in the lower half of the buffers.
bool HoldsAtLimits(const CDataFile& h, float interval)
{
    if (!(interval > 0)) return false;
    auto someReading = [&](float seconds) { return double(seconds) / interval + 0.001 >= 1; };
    const int segments = vnk::TruncClamped(double(h.m_fSegments) + 0.001, 0, 1 << 30);
    const bool cathodicFirst = h.m_fInitPN == 0;
    const int cathodic = cathodicFirst ? (segments + 1) / 2 : segments / 2;
    const int anodic = segments - cathodic;
    return (cathodic > 0 && someReading(h.m_afStepTime[2])) ||
           (anodic > 0 && someReading(h.m_afStepTime[3]));
}

// The current ramp ends at its last expected reading or where the potential leaves the
// limits; that reading is logged but not stored. interval: the first reading's time.
bool EndsRamp(const CDataFile& h, float interval, int64_t reading, float E)
{
    const double T = h.m_fScanRate != 0
                         ? std::fabs((double(h.m_fCurrent) - h.m_fAnodicCurrent) / h.m_fScanRate)
                         : 0;
    const double n = interval > 0 ? std::floor(T / interval + 0.001) : 0;
    return double(reading) == n || E > h.m_fHighE || E < h.m_fLowE;
}

// The records of the file, one at a time, each of `width` floats.
class CRecordStream {
public:
    CRecordStream(const std::vector<uint8_t>& bytes, size_t offset, int width)
        : m_bytes(bytes), m_pos(offset), m_width(size_t(std::max(width, 0)))
    {
    }
    // The next complete record, or false at the end (a torn record is dropped).
    bool Next(float* rec)
    {
        if (m_width == 0 || m_pos + 4 * m_width > m_bytes.size()) return false;
        for (size_t k = 0; k < m_width; ++k, m_pos += 4) std::memcpy(&rec[k], &m_bytes[m_pos], 4);
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos;
    size_t m_width;
};

// Whether files can be made in the folder of the file.
bool FolderWritable(const std::string& file)
{
    const size_t sep = file.find_last_of('/');
    const std::string folder = sep == std::string::npos ? "." : file.substr(0, sep + 1);
    return ::access(folder.c_str(), W_OK) == 0;
}

// True the first time this process asks for the text key.
bool SayOnce(const std::string& key)
{
    static std::set<std::string> said;
    return said.insert(key).second;
}

// "year month day hour minute second" as "year-month-day hour:minute:second".
std::string ReadableStart(const std::string& start)
{
    int v[6] = {};
    if (std::sscanf(start.c_str(), "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) !=
        6)
        return start;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", v[0], v[1], v[2], v[3], v[4],
                  v[5]);
    return text;
}

// The retrieve file does not hold the run a start found left under way: nothing is taken up.
void SayRunNotRetrieved(const std::string& why)
{
    vnk::Prompt::BeepAndShow("The run that did not reach its end cannot be retrieved: the "
                             "retrieve file does not hold it.\n\n" +
                                 why,
                             vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Retrieve");
}

} // namespace

void CRoDoc::OnRetrieve() { RetrieveLastRun(false); }

void CRoDoc::RetrieveLastRun(bool bNewDocument)
{
    if (m_bRunning || g_bSpecialViewMode || m_nTechnique == TECH_SWG) return;
    // The run a start found left under way is taken up from the folder its mark was found in
    // (the program folder of that run, read-only since).
    const std::string folder = bNewDocument ? LeftRunFolder() : vnk::SettingsFolder();
    const std::string elsewhere =
        folder == vnk::SettingsFolder() ? std::string() : folder + "/" + vnk::ProgramName();
    const std::string name = elsewhere.empty() ? vnk::SettingsFile(".tmp") : elsewhere + ".tmp";
    // The run taken up is the one its mark names, where the mark names one: a file of another
    // run (another copy's on the same folder, or one that ran before) is not taken for it.
    const uint64_t runId = bNewDocument ? LeftRunId() : 0;
    std::vector<uint8_t> bytes;
    if (!vnk::FileExists(name) || !vnk::ReadFileBytes(name, bytes)) {
        // A new document with no run to take up says nothing.
        if (!bNewDocument) ShowError(ERR_NOTHING_RETRIEVED);
        else if (runId) SayRunNotRetrieved("There is no retrieve file " + name + ".");
        return;
    }
    RetrieveContents contents;
    const size_t recordsAt = ReadRetrieveHeader(bytes, contents, m_nNoiseSignal);
    const bool runsOwn =
        runId != 0 && contents.headerFields >= 37 && contents.header.RunId() == runId;
    if (runId && !runsOwn) {
        SayRunNotRetrieved(recordsAt == 0 || contents.headerFields < 8
                               ? "The retrieve file " + name + " holds no run."
                               : "The retrieve file " + name + " holds another run, started " +
                                     ReadableStart(RetrieveStartText(contents.header.date)) + ".");
        return;
    }
    // Nothing is taken from a file that is not a retrieve file or ends before its technique.
    if (recordsAt == 0 || contents.headerFields < 8) return;
    // A damaged record width would have every record read as one huge one, or garbled:
    // nothing is taken, and the width is named against what the run could have written.
    if (contents.badRecordWidth) {
        const int32_t width = contents.header.RecordFloats();
        const std::string could =
            contents.optionsRecordFloats > 0
                ? "the run's options give " + std::to_string(contents.optionsRecordFloats)
                : "a run of its technique gives 1 to " +
                      std::to_string(WidestRecordFloats(contents.header.Technique()));
        vnk::Prompt::BeepAndShow("The retrieve file " + name + " is damaged: its header gives " +
                                     std::to_string(width) + " values a point where " + could +
                                     ".\n\nNo experimental data retrieved.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Retrieve");
        return;
    }
    const int32_t t = contents.header.Technique();
    if (!CTechniqueDlg::IsTechniqueAvailable(t)) {
        ShowError(ERR_TECHNIQUE_NOT_OFFERED);
        return;
    }
    if (!MayDropPresentData(EPresentDataLoss::Retrieve)) return;

    // A file older than the last run's start is another run's: the last run could not write
    // its own.
    const std::string started = RetrieveStartText(contents.header.date);
    const std::string last = LastRetrieveRunStart(elsewhere.empty() ? "" : elsewhere + ".ini");
    if (!runsOwn && !last.empty() && last != started)
        vnk::Prompt::BeepAndShow("The retrieve file holds an earlier run, started " +
                                     ReadableStart(started) + ", not the last run, started " +
                                     ReadableStart(last) +
                                     ", whose retrieve file could not be written.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Retrieve");
    // In a folder that cannot be written no run since could write its own file, nor keep the
    // mark of its start beyond its process: the file may be older than the last run. A new
    // document says so too: at start-up after a crash the run taken up may be older than the
    // one that crashed, which was told at its start only that it kept no file. Said once a
    // start for the same file.
    else if (!FolderWritable(name) && SayOnce(name + " " + started))
        vnk::Prompt::BeepAndShow("The retrieve file " + name +
                                     " lies in a folder that cannot be written: it may hold an "
                                     "earlier run than the last one. Its run started " +
                                     ReadableStart(started) + ".",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Retrieve");

    // The date and time of the run are the data's only from here on.
    std::copy_n(contents.header.date, 6, m_anDateTime);
    m_nTechnique = t;
    CFrameServices::Get().SetDisplayMode(t);
    CTechniqueInfo info;
    info.m_nTechnique = t;
    info.m_bPolarographic = m_bPolarographic;
    info.m_bStripping = m_bStripping;
    info.LookupById();
    m_strTechCode = info.m_strCode;
    m_strTechName = info.m_strName;
    const int32_t noiseMode = m_nNoiseSignal; // the header does not carry it
    ResetDataState();
    m_bSecondChannel = 0; // set again below where the layout says so
    m_strDataTitle = "Retrieval Unsaved";

    CDataFile staging(1);
    CopyDocToFile(*this, ETwinSet::Setup, staging);
    TakeHeaderFields(contents, staging);
    CopyFileToDoc(staging, *this, ETwinSet::Setup);
    m_nTechnique = t;
    // Noise in both quantities logs three floats a reading; otherwise the measurement stays
    // the one chosen.
    if (t == TECH_ECN) m_nNoiseSignal = contents.recordFloats >= 3 ? 2 : noiseMode == 1 ? 1 : 0;
    if (t == TECH_CV || t == TECH_LSV || t == TECH_SCV)
        m_nSegmentTo = vnk::TruncOr<int32_t>(m_fSegments, m_nSegmentTo);
    if (t == TECH_SSF && contents.hasSegmentCounts) {
        int32_t sum = 0;
        for (int k = 0; k < kRetrieveSegments; ++k) {
            // Running sums: each entry is the index just past its segment, within the arrays.
            sum = int32_t(std::clamp<int64_t>(int64_t(sum) + std::max(contents.segmentCounts[k], 0),
                                              0, m_nArrayLength));
            m_anSegmentEnd[k] = m_anDataSegmentEnd[k] = sum;
        }
        m_nPlotStyle = 14;
        m_nPlotMode = 14;
    }

    ReadRetrieveRecords(bytes, recordsAt, contents.recordFloats, staging);

    CTechParamsRetrieve snap;
    snap.m_nTechnique = m_nTechnique;
    snap.m_fSensitivity = m_fSensitivity;
    snap.SnapSensitivity();
    m_fSensitivity = snap.m_fSensitivity;
    m_nSensitivityIndex = snap.m_nSensIndex;
    snap.m_fSensitivity2 = m_fSens2;
    snap.SnapSensitivity2();
    m_fSens2 = snap.m_fSensitivity2;
    m_nSens2Index = snap.m_nSensIndex2;

    if (t == TECH_CA || t == TECH_CC) m_nFirstStepPoints = m_nPoints / 2;
    if (m_nPoints < 1) {
        ShowError(ERR_NOTHING_RETRIEVED);
        return;
    }
    m_nFirstPoint = 0;
    m_nLastPoint = m_nPoints;
    ResetResultFlags();
    m_bHasFitCurve = 0; // a CV fit belonged to the data before
    m_bDataClipped = 0;
    CopySetupToData();
    PreparePlotData();
    m_bDataSaved = 0;
    m_bImpRunStateValid = 0;
    m_bTitleChanged = 1;
    CFrameServices::Get().UpdateAllViews(*this);
    if (contents.cut)
        vnk::Prompt::BeepAndShow("The retrieve file was cut short during its run (a write to "
                                 "it failed): the data retrieved end at point " +
                                     std::to_string(m_nPoints) + " and are incomplete.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Retrieve");
}

void CRoDoc::ReadRetrieveRecords(const std::vector<uint8_t>& bytes, size_t offset, int width,
                                 const CDataFile& header)
{
    const int64_t L = m_nArrayLength;
    const SLayout layout = ChooseLayout(*this, width);
    // A record narrower than the layout keeps the channels it has.
    const int channels =
        layout.kind == ELayout::Image ? 1 : std::min(layout.channels, std::max(width - 1, 0));
    CRecordStream records(bytes, offset, width);
    // At least X and one value: a record of X alone gives values of 0.
    std::vector<float> rec(size_t(std::max(width, 2)));
    m_nPoints = 0;

    if (layout.kind == ELayout::Image) {
        // One record per pixel: the first image's value, then the second's where there is one.
        const double incr = double(m_fIncrDist);
        auto count = [incr](float dist) {
            if (!(incr > 0)) return 0;
            return int(vnk::TruncClamped(std::fabs(double(dist)) / incr + 0.001, 0, kImageSide));
        };
        const int nx = count(m_fXDist), ny = count(m_fYDist);
        const bool alongX = m_bXLongDirection == 0;
        const int rows = alongX ? ny : nx, perRow = alongX ? nx : ny;
        int32_t& rowCount = alongX ? m_nPoints3 : m_nPoints2;
        int32_t& dataRowCount = alongX ? m_nDataPoints3 : m_nDataPoints2;
        rowCount = dataRowCount = 0;
        for (int r = 0; r < rows; ++r) {
            int p = 0;
            for (; p < perRow && records.Next(rec.data()); ++p) {
                m_pfImage[r * kImageSide + p] = rec[0];
                if (width >= 2) m_pfImage2[r * kImageSide + p] = rec[1];
                ++m_nPoints;
            }
            if (p < perRow) break;
            ++rowCount;
            ++dataRowCount;
        }
        return;
    }

    const std::vector<int64_t> off = BlockOffsets(layout.kind, channels, L);
    int64_t cap = L / std::max<int64_t>(int64_t(off.size()), 1);
    const SStoring storing = StoringOf(m_nTechnique, header, m_nNoiseSignal);
    int64_t n = 0;
    if (layout.kind == ELayout::XY || storing.asRead) {
        while (n < cap && records.Next(rec.data())) {
            m_pfX[n] = rec[0];
            for (size_t b = 0; b < off.size(); ++b) m_pfY[off[b] + n] = rec[1 + b];
            ++n;
        }
    } else {
        // The time-based runs' averaging and halving, repeated on the logged readings through
        // the same point series the run stored with.
        // Chronopotentiometry logs its hold currents between the potentials, each with its
        // time negated; they are stored from the buffers' middle, as the run stores them.
        const bool holdRecords = storing.holdsHalveEarly && off.size() == 1;
        CRecordStream peek = records;
        float firstTime = 0.0f, firstHoldTime = 0.0f;
        while (peek.Next(rec.data())) {
            if (!(holdRecords && rec[0] < 0)) {
                firstTime = rec[0];
                break;
            }
            if (!(firstHoldTime > 0)) firstHoldTime = -rec[0];
        }
        // Both series start at the run's interval (a run may start with a hold).
        const bool holds =
            holdRecords && HoldsAtLimits(header, firstTime > 0 ? firstTime : firstHoldTime);
        if (holds) cap = L / 2;
        CPointSeries series(m_pfX, m_pfY, int(cap), off.data(), int(off.size()), storing.perPoint);
        CPointSeries holdSeries(m_pfX + L / 2, m_pfY + L / 2, int(L / 2));
        float holdInterval = 0;
        for (size_t b = 0; b < off.size(); ++b)
            if (storing.held & (1u << b)) series.SetHeld(int(b));
        const bool down = header.m_fFinalE <= header.m_afStepE[2];
        float E = header.m_afStepE[2];
        float lastTime = 0;
        uint64_t sinceRestart = 0;
        for (int64_t r = 1; records.Next(rec.data()); ++r) {
            if (holdRecords && rec[0] < 0) {
                --r; // the potentials' readings are counted
                if (!(holdInterval > 0)) holdInterval = -rec[0];
                if (holds && holdSeries.Add(-double(rec[0]), &rec[1]) && holdSeries.Commit())
                    holdInterval = static_cast<float>(double(holdInterval) * 2);
                continue;
            }
            if (storing.rampEndDropped && EndsRamp(header, firstTime, r, rec[1])) break;
            // Zero Time starts the clock again at its first reading's time.
            if (storing.zeroTime && r > 1 && (rec[0] < lastTime || rec[0] == firstTime)) {
                series.Restart();
                sinceRestart = 0;
            }
            lastTime = rec[0];
            ++sinceRestart;
            if (storing.negateFirst) rec[1] = -rec[1];
            // The run's clock counts its readings from the first one's time: so do the times
            // here, whatever a file of an older run logged.
            double x = storing.countedTimes && firstTime > 0 ? ReadingTime(sinceRestart, firstTime)
                                                             : rec[0];
            if (storing.steppedX) {
                E = static_cast<float>(down ? double(E) - header.m_fIncrE
                                            : double(E) + header.m_fIncrE);
                x = E;
            }
            if (series.Add(x, &rec[1])) series.Commit();
        }
        n = series.Points();
        if (storing.multiples) {
            float interval = storing.interval > 0 ? storing.interval : firstTime;
            for (int k = storing.perPoint; k < series.PerPoint(); k *= 2)
                interval = static_cast<float>(2.0 * interval);
            for (int64_t j = 0; j < n; ++j)
                m_pfX[j] = static_cast<float>((j + 1) * double(interval));
        }
        if (holds) {
            // Behind the potentials, at multiples of their own final interval.
            const int64_t m = holdSeries.Points();
            for (int64_t j = 0; j < m && n + j < L; ++j) {
                m_pfX[n + j] = static_cast<float>((j + 1) * double(holdInterval));
                m_pfY[n + j] = m_pfY[L / 2 + j];
            }
            m_bCurrentRecording = 1;
            m_nAuxPoints = int32_t(m);
            if (m > 0) m_fSampleInterval2 = holdInterval;
        }
    }
    // The channels one after the other, each n long, with X repeated for each.
    for (size_t m = 1; m < off.size(); ++m)
        for (int64_t i = 0; i < n; ++i) {
            m_pfX[int64_t(m) * n + i] = m_pfX[i];
            m_pfY[int64_t(m) * n + i] = m_pfY[off[m] + i];
        }
    m_nPoints = int32_t(n);
}
