/*
 * Keeps a list of records in g_runs for the runs, instrument commands and cell senders that are
 * started. The three watches installed by WatchRuns call the Note functions with `starting` true
 * to append an open record, and with false to close one. g_mutex guards the list, and RunsSince
 * hands out copies.
 */
#include "support/RunRecords.h"

#include "link/CellSenderWatch.h"
#include "link/HeldCell.h"
#include "link/InstrumentCommandWatch.h"
#include "run/CRunEngine.h"
#include "run/RunWatch.h"

#include <mutex>

namespace vnk::test {
namespace {

std::mutex g_mutex;
std::vector<RunRecord> g_runs;

// The innermost run or command still open returned.
void NoteReturn()
{
    // The caller must hold g_mutex. Searching from the back closes nested work in the right order:
    // with a command and then a run open, the first return ends the run and the second the
    // command. With nothing open, nothing changes.
    for (auto it = g_runs.rbegin(); it != g_runs.rend(); ++it)
        if (it->endFrame == std::numeric_limits<uint64_t>::max()) {
            it->endFrame = HeldCellFrames();
            it->asksBeforeEnd = CellAsksSince(it->endFrame).size();
            break;
        }
}

void NoteRun(const CRunEngine& e, bool starting)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!starting) return NoteReturn();
    // endFrame stays at its maximum, which is what marks the record as open for NoteReturn.
    RunRecord r;
    r.technique = e.m_nTechnique;
    r.firstFrame = HeldCellFrames();
    r.asksBeforeStart = CellAsksSince(r.firstFrame).size();
    r.measure = MeasureEntered(e);
    g_runs.push_back(std::move(r));
}

const char* CommandName(CellCommand what)
{
    switch (what) {
    case CellCommand::CellOn: return "Cell On";
    case CellCommand::CellOff: return "Cell Off";
    case CellCommand::StepFunctionsStart: return "Step Functions";
    case CellCommand::StepFunctionsStop: return "Step Functions' stop";
    }
    return "command";
}

void NoteCommand(const CInstrumentCommand& c, CellCommand what, bool starting)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!starting) return NoteReturn();
    RunRecord r;
    r.command = CommandName(what);
    r.firstFrame = HeldCellFrames();
    r.asksBeforeStart = CellAsksSince(r.firstFrame).size();
    r.measure = MeasureEntered(c, what);
    g_runs.push_back(std::move(r));
}

const char* SenderName(CellSender s)
{
    switch (s) {
    case CellSender::HardwareTestDacs: return "Hardware Test's converters";
    case CellSender::HardwareTestCc: return "Hardware Test's CC test";
    case CellSender::IrCompTest: return "iR compensation test";
    case CellSender::ProbeCalibration: return "probe calibration";
    }
    return "sender";
}

void NoteSender(const CellSenderEntry& s, bool starting)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!starting) return NoteReturn();
    RunRecord r;
    r.command = SenderName(s.sender);
    r.firstFrame = HeldCellFrames();
    r.asksBeforeStart = CellAsksSince(r.firstFrame).size();
    r.measure = MeasureEntered(s);
    g_runs.push_back(std::move(r));
}

} // namespace

void WatchRuns()
{
    // The local static runs the lambda on the first call only, so later calls do not install the
    // watches again.
    static const bool watching = [] {
        const RunWatch before =
            SetRunWatch([](const CRunEngine& e, bool starting) { NoteRun(e, starting); });
        const InstrumentCommandWatch beforeCommands = SetInstrumentCommandWatch(NoteCommand);
        const CellSenderWatch beforeSenders = SetCellSenderWatch(NoteSender);
        (void)before;
        (void)beforeCommands;
        (void)beforeSenders;
        return true;
    }();
    (void)watching;
}

std::vector<RunRecord> RunsSince(uint64_t frame)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<RunRecord> out;
    // Inclusive: a run given at exactly `frame` counts. One still open is copied with endFrame at
    // its maximum.
    for (const RunRecord& r : g_runs)
        if (r.firstFrame >= frame) out.push_back(r);
    return out;
}

} // namespace vnk::test
