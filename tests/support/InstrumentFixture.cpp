/*
 * Starts the emulated instrument for a test, points the run globals at it and reads the commands
 * it received back from its trace. The frame readers go through Frames, which settles the trace
 * first, so a test can ask right after the program has written. TearDown checks the cell while the
 * instrument still exists and then puts shared globals back.
 */
#include "support/InstrumentFixture.h"

#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/RunHost.h"

namespace vnk::test {
namespace {
constexpr size_t kTraceLinesOnFailure = 40;
}

std::vector<std::string> CellOptions(std::vector<std::string> extra)
{
    std::vector<std::string> args = {"--redox", "--cdl", "0", "--speed", "25"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void InstrumentTest::StartInstrument(std::vector<std::string> args)
{
    // The old process has to be destroyed before the new one is built: its destructor restores the
    // COM environment variable, which would otherwise undo the new mapping.
    instrument.reset();
    instrument = std::make_unique<InstrumentProcess>(std::move(args));
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
}

void InstrumentTest::StartCell(std::vector<std::string> extra, bool fastBaud)
{
    StartInstrument(CellOptions(std::move(extra)));
    // A failed start leaves only StartInstrument, so this still runs.
    PointRunAt(fastBaud);
}

void PointRunAt(bool fastBaud)
{
    ResetRunGlobals();
    g_nComPort = 3;
    g_bFastBaud = fastBaud ? 1 : 0;
    g_bRetrieveEnabled = 0;
}

void UsePiezoStage(float piezo, bool steppersKnown)
{
    g_bPiezoStage = 1;
    g_fPiezoX = g_fPiezoY = g_fPiezoZ = piezo;
    // When steppersKnown is false the flag keeps its value; it is not cleared.
    if (steppersKnown) g_bStepperReset = 1;
}

void InstrumentTest::TearDown()
{
    // May itself add a failure, so it comes before HasFailure is asked and the trace tail is
    // printed.
    if (instrument) instrument->CheckCell();
    if (HasFailure() && instrument) instrument->PrintTraceTail(kTraceLinesOnFailure);
    ResetRunGlobals();
    CloseComPort();
    g_bPiezoStage = 0;
}

std::vector<TraceEntry> InstrumentTest::Frames(int code) const
{
    if (!instrument) return {};
    instrument->Settle(); // a command without a reply is traced after the program went on
    return Select(instrument->Trace(), "CMD", code);
}

std::vector<int> InstrumentTest::LastFrame(int code) const
{
    const auto frames = Frames(code);
    return frames.empty() ? std::vector<int>{} : frames.back().Words();
}

std::vector<int> InstrumentTest::FrameWords(int code, size_t n) const
{
    const auto frames = Frames(code);
    return n < frames.size() ? frames[n].Words() : std::vector<int>{};
}

std::vector<int> InstrumentTest::OnlyFrame(int code) const
{
    const auto frames = Frames(code);
    return frames.size() == 1 ? frames[0].Words() : std::vector<int>{};
}

std::vector<std::vector<int>> InstrumentTest::EveryFrame(int code) const
{
    std::vector<std::vector<int>> out;
    for (const auto& e : Frames(code)) out.push_back(e.Words());
    return out;
}

std::vector<int> InstrumentTest::Codes() const
{
    std::vector<int> out;
    for (const auto& e : Frames()) out.push_back(e.Int("code"));
    return out;
}

std::vector<int> InstrumentTest::HostBytesInStream() const
{
    std::vector<int> out;
    if (!instrument) return out;
    instrument->Settle();
    for (const auto& e : Select(instrument->Trace(), "STREAM")) {
        const std::string hex = e.Field("rx"); // one host byte, in hex
        // An entry with several bytes is skipped; a lone 1b gives 27.
        if (!hex.empty() && hex.find(',') == std::string::npos)
            out.push_back(std::stoi(hex, nullptr, 16));
    }
    return out;
}

} // namespace vnk::test
