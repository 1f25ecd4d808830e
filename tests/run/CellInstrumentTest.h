#pragma once
// The fixture of the step-function runs against vnk-instrument's redox couple: the
// instrument started for each test (and again by Restart), on the family's base fixture.
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <string>
#include <vector>

class CellInstrumentTest : public vnk::test::InstrumentTest {
protected:
    // Options of the instrument beyond the redox couple's.
    virtual std::vector<std::string> InstrumentOptions() const { return {}; }
    void SetUp() override { StartCell(InstrumentOptions()); }
    // A fresh instrument (the old one goes first, so the port's mapping is the new one's).
    void Restart()
    {
        TearDown();
        SetUp();
    }
    int Frames(int code) const { return FrameCount(code); }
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
};
