#pragma once
// The fixture of the AC and hydrodynamic voltammetry runs: vnk-instrument with the redox
// couple for each test, the message boxes recorded, and the host bytes its stream took.
#include "link/LinkState.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class AcCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrument = vnk::test::StartCellInstrument();
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
    }
    void TearDown() override
    {
        ResetRunGlobals();
        CloseComPort();
    }
    // Single bytes the host sent while a stream ran, in order.
    std::vector<int> HostBytesInStream() const
    {
        std::vector<int> out;
        for (const auto& e : vnk::test::Select(instrument->Trace(), "STREAM")) {
            const std::string hex = e.Field("rx");
            if (!hex.empty() && hex.find(',') == std::string::npos) out.push_back(std::stoi(hex, nullptr, 16));
        }
        return out;
    }
    std::unique_ptr<vnk::test::InstrumentProcess> instrument;
    vnk::test::PromptRecorder boxes;
};
