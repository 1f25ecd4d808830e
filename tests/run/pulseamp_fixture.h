#pragma once
// The pulse amperometry runs against vnk-instrument's redox couple (E0 0.2 V, the bulk holds
// the reduced form only, so potentials above E0 oxidise it): the instrument, the run's common
// parameters, the words of a start command on the wire and the retrieve file's records.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pulseamp_test {

// Cottrell current of the couple (the instrument's defaults: 1 mM, D 1e-5 cm2/s, 0.0707
// cm2) averaged over the last third of a pulse of T seconds after a fresh step.
inline double CottrellLastThird(double T)
{
    const double nFAC = 96485.332 * 0.0707 * 1e-6;
    const double k = nFAC * std::sqrt(1e-5 / 3.14159265358979);
    return k * 3 / T * 2 * (std::sqrt(T) - std::sqrt(2 * T / 3));
}

class PulseAmpOnInstrument : public ::testing::Test {
protected:
    void Start(bool fastBaud = false, std::vector<std::string> extra = {})
    {
        instrument = vnk::test::StartCellInstrument(std::move(extra), fastBaud);
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
    }
    // The dummy cell: a resistor of `ohms` at 0 V open circuit.
    void StartResistor(double ohms)
    {
        instrument = std::make_unique<vnk::test::InstrumentProcess>(
            std::vector<std::string>{"--resistor", std::to_string(ohms), "--speed", "25"});
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
        ResetRunGlobals();
        g_nComPort = 3;
        g_bFastBaud = 0;
        g_bRetrieveEnabled = 0;
    }
    void TearDown() override
    {
        ResetRunGlobals();
        CloseComPort();
    }
    // The technique with no quiet time at 1e-4 A/V, Init and Final E 0 V, then `more`.
    RunResult Run(RunHost& host, int technique, const std::function<void(CRunEngine&)>& more)
    {
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = technique;
            e.m_fInitE = e.m_fFinalE = 0;
            e.m_fQuietTime = 0;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_fIncrE = 0;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    // The parameter words of the one start command `code` the run sent.
    std::vector<int> StartWords(int code) const
    {
        const auto frames = vnk::test::Select(instrument->Trace(), "CMD", code);
        return frames.size() == 1 ? frames[0].Words() : std::vector<int>{};
    }
    // The records of the run's retrieve file (its width from the header).
    std::vector<std::vector<float>> Records(int* width = nullptr) const
    {
        RetrieveContents file;
        if (!ReadRetrieveFile(vnk::SettingsFile(".tmp"), file)) return {};
        if (width) *width = file.header.RecordFloats();
        return file.records;
    }

    std::unique_ptr<vnk::test::InstrumentProcess> instrument;
    vnk::test::PromptRecorder boxes;
};

} // namespace pulseamp_test
