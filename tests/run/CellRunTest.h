#pragma once
// The fixture of the time-based run tests: the emulated redox cell started for each test
// (with extra options), the run globals and the port put back after it, and what the trace
// shows of the instrument's stream.
#include "link/LinkState.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CellRunTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {})
    {
        instrument = vnk::test::StartCellInstrument(std::move(extra));
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
    }
    void TearDown() override
    {
        ResetRunGlobals();
        CloseComPort();
    }
    // Raw bytes the instrument took from the host during and after its stream, in order (the
    // second abort byte of a stop comes when the stream has ended).
    std::vector<int> StreamBytes() const
    {
        std::vector<int> out;
        bool streaming = false;
        for (const auto& e : instrument->Trace()) {
            if (e.kind == "STREAM" && e.Field("name").size()) streaming = true;
            const std::string hex = e.Field("rx"); // one host byte, in hex
            const bool single = !hex.empty() && hex.find(',') == std::string::npos;
            if (streaming && single && (e.kind == "STREAM" || e.kind == "BYTE")) out.push_back(std::stoi(hex, nullptr, 16));
        }
        return out;
    }
    // Who ended the first stream: "host" (the abort byte) or "self".
    std::string StreamEnd() const
    {
        for (const auto& e : vnk::test::Select(instrument->Trace(), "STREAM"))
            if (!e.Field("by").empty()) return e.Field("by");
        return {};
    }
    // The words of the n-th start frame of code.
    std::vector<int> StartBlock(int code, size_t n = 0) const
    {
        const auto frames = vnk::test::Select(instrument->Trace(), "CMD", code);
        return n < frames.size() ? frames[n].Words() : std::vector<int>{};
    }

    std::unique_ptr<vnk::test::InstrumentProcess> instrument;
    vnk::test::PromptRecorder boxes;
};
