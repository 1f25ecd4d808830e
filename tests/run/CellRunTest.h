#pragma once
// The fixture of the time-based run tests: the emulated redox cell started for each test
// (with extra options) on the family's base fixture, and what the trace shows of the
// instrument's stream.
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <string>
#include <vector>

class CellRunTest : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {}) { StartCell(std::move(extra)); }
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
            if (streaming && single && (e.kind == "STREAM" || e.kind == "BYTE"))
                out.push_back(std::stoi(hex, nullptr, 16));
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
    std::vector<int> StartBlock(int code, size_t n = 0) const { return FrameWords(code, n); }
};
