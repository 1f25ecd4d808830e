#pragma once
// The fixture of the step-function runs against vnk-instrument's redox couple: the
// instrument started for each test (and again by Restart), the message boxes recorded, the
// run state reset afterwards, and the trace read back by command.
#include "link/LinkState.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CellInstrumentTest : public ::testing::Test {
protected:
    // Options of the instrument beyond the redox couple's.
    virtual std::vector<std::string> InstrumentOptions() const { return {}; }
    void SetUp() override
    {
        instrument = vnk::test::StartCellInstrument(InstrumentOptions());
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
    }
    void TearDown() override
    {
        ResetRunGlobals();
        CloseComPort();
    }
    // A fresh instrument (the old one goes first, so the port's mapping is the new one's).
    void Restart()
    {
        TearDown();
        instrument.reset();
        SetUp();
    }
    // The words of the last frame of a command; empty when none came.
    std::vector<int> LastFrame(int code) const
    {
        const auto frames = vnk::test::Select(instrument->Trace(), "CMD", code);
        return frames.empty() ? std::vector<int>{} : frames.back().Words();
    }
    int Frames(int code) const { return int(vnk::test::Select(instrument->Trace(), "CMD", code).size()); }
    // The times (ms after the last frame of code) of the abort bytes that followed it.
    std::vector<double> AbortsAfter(int code) const
    {
        std::vector<double> out;
        double started = -1;
        for (const auto& e : instrument->Trace()) {
            if (e.kind == "CMD" && e.Int("code") == code) started = e.ms, out.clear();
            if (started >= 0 && (e.kind == "STREAM" || e.kind == "BYTE") && e.Field("rx") == "1B")
                out.push_back(e.ms - started);
        }
        return out;
    }
    std::string BoxTexts() const { return ::testing::PrintToString(boxes.Texts()); }

    std::unique_ptr<vnk::test::InstrumentProcess> instrument;
    vnk::test::PromptRecorder boxes;
};
