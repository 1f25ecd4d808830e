#pragma once
// The fixture family of the tests that start vnk-instrument and point the program at it.
//   InstrumentTest      the instrument on COM3, the message boxes recorded, the trace read
//                       back by command; on a failure the last trace lines are printed.
//                       Engine tests (RunHost) use it as it is:
//                         class CvOnCell : public vnk::test::InstrumentTest {};
//                         TEST_F(CvOnCell, ...) { StartCell(); RunHost host; ... LastFrame(13) ...
//                         }
//   DocumentOnInstrument  (support/DocumentFixture.h) a document in a fresh program folder
//   MacroOnInstrument     (support/DocumentFixture.h) the same, running macro texts
//   GuiSession            (app/GuiSession.h) the main window and its menus
// The low-level process lies in support/InstrumentProcess.h.
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vnk::test {

// The options of the emulated redox couple without double layer at --speed 25, then extra.
std::vector<std::string> CellOptions(std::vector<std::string> extra = {});
// Resets the run globals and points a run at COM3 at the link speed chosen, without a
// retrieve file.
void PointRunAt(bool fastBaud);
// The probe panels' state before a scan: the piezo stage in use at `piezo` um on every axis,
// and the stepper positions known when steppersKnown.
void UsePiezoStage(float piezo, bool steppersKnown);

class InstrumentTest : public ::testing::Test {
protected:
    // vnk-instrument with exactly these options (the last one goes first, so the port's
    // mapping is the new one's); the test fails when it does not start.
    void StartInstrument(std::vector<std::string> args);
    // The redox couple (CellOptions) with the run pointed at it (PointRunAt).
    void StartCell(std::vector<std::string> extra = {}, bool fastBaud = false);
    // Puts the run globals, the port and the piezo stage back.
    void TearDown() override;

    // The CMD entries of code (every command when code < 0), once every byte the program
    // has written so far has reached the instrument (InstrumentProcess::Settle).
    std::vector<TraceEntry> Frames(int code = -1) const;
    int FrameCount(int code) const { return int(Frames(code).size()); }
    // The words of the last frame of code; empty when none came.
    std::vector<int> LastFrame(int code) const;
    // The words of the n-th frame of code; empty when fewer came.
    std::vector<int> FrameWords(int code, size_t n) const;
    // The words of the one frame of code; empty unless exactly one came.
    std::vector<int> OnlyFrame(int code) const;
    // The words of every frame of code, in order.
    std::vector<std::vector<int>> EveryFrame(int code) const;
    // The codes of every command, in order.
    std::vector<int> Codes() const;
    // Single bytes the host sent while a stream ran, in order.
    std::vector<int> HostBytesInStream() const;

    std::unique_ptr<InstrumentProcess> instrument;
    PromptRecorder boxes;
};

} // namespace vnk::test
