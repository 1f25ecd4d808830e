#pragma once
// The pulse amperometry runs against vnk-instrument's redox couple (E0 0.2 V, the bulk holds
// the reduced form only, so potentials above E0 oxidise it): the instrument, the run's common
// parameters, the words of a start command on the wire and the retrieve file's records.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pulseamp_test {

// Cottrell current of the couple (the instrument's defaults: 1 mM, D 1e-5 cm2/s, 0.0707
// cm2) averaged over the last third of a pulse of T seconds after a fresh step.
inline double CottrellLastThird(double T)
{
    const double nFAC = couple::kFaraday * couple::kArea * couple::kConc;
    const double k = nFAC * std::sqrt(couple::kDiff / M_PI);
    return k * 3 / T * 2 * (std::sqrt(T) - std::sqrt(2 * T / 3));
}

class PulseAmpOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(bool fastBaud = false, std::vector<std::string> extra = {})
    {
        StartCell(std::move(extra), fastBaud);
    }
    // The dummy cell: a resistor of `ohms` at 0 V open circuit.
    void StartResistor(double ohms)
    {
        StartInstrument({"--resistor", std::to_string(ohms), "--speed", "25"});
        vnk::test::PointRunAt(false);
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
    std::vector<int> StartWords(int code) const { return OnlyFrame(code); }
    // The records of the run's retrieve file (its width from the header).
    std::vector<std::vector<float>> Records(int* width = nullptr) const
    {
        RetrieveContents file;
        if (!ReadRetrieveFile(vnk::SettingsFile(".tmp"), file)) return {};
        if (width) *width = file.header.RecordFloats();
        return file.records;
    }
};

} // namespace pulseamp_test
