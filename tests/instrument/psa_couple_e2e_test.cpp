// Potentiometric stripping on the README's couple through the serial link: a deposition above
// the metal's couple plates nothing and leaves none of an earlier run's deposit (the metal
// dissolves at that potential), so the solution's 2 uA of oxidant meets the couple: it
// oxidises R at the surface as a current step does, the potential follows Sand's curve for
// both forms, E0 at a quarter of the transition time tau = (n F A C sqrt(pi D) / (2 i))^2,
// 5.71 s at 0.25 mM, and runs to Final E, where the instrument ends the run, once the surface
// has no R left.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using vnk::test::Select;

namespace {

class PsaOnCouple : public vnk::test::InstrumentTest {
protected:
    RunResult Run(float depositionE, float depositionTime, int stopAfter, float stripping = 0)
    {
        g_bStopRequest = 0;
        RunHost host;
        host.onPump = [stopAfter](const CRunEngine& e) {
            if (e.m_nPoints > stopAfter) g_bStopRequest = 1;
        };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 16;
            e.m_fDepositionE = depositionE;
            e.m_fDepositionTime = depositionTime;
            e.m_fFinalE = 0.5f;
            e.m_fCathodicCurrent = stripping; // 0: stripping at zero current
            e.m_fQuietTime = 0;
            e.m_fSampleInterval = 0.01f;
            e.m_fSensitivity = 1e-5f;
            e.m_nSensIndex = 4;
            e.m_link.OpenPort();
        });
    }
    double LastDeposit() const
    {
        const auto strip = Select(instrument->Trace(), "STRIP");
        return strip.empty() ? -1 : std::stod(strip.back().Field("deposit"));
    }
};

TEST_F(PsaOnCouple, ADepositionAtZeroVoltsLeavesTheOxidantToTheCoupleWhateverWasPlatedBefore)
{
    StartInstrument({"--redox", "--conc", "2.5e-7", "--speed", "5"});
    vnk::test::PointRunAt(false);
    // An earlier run plated metal at -1 V and was stopped as its stripping began.
    const RunResult first = Run(-1.0f, 1, 2);
    ASSERT_TRUE(first.stopped);
    EXPECT_GT(LastDeposit(), 5e-6);

    const RunResult r = Run(0.0f, 3, 1000);
    ASSERT_EQ(r.returned, 1);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(LastDeposit(), 0);
    ASSERT_GT(r.points, 20);
    // Sand for both forms at equal D: the surface trades k(t) = 2 i sqrt(t) / (F A sqrt(pi D))
    // of R for O, from the bulk's R and its trace of O (0.15 V below E0).
    const double i = 2e-6, conc = 2.5e-7, f = couple::kFaraday / (couple::kGas * couple::kT);
    const double reduced = conc / (1 + std::exp(-0.15 * f)), oxidised = conc - reduced;
    const double per = 2 * i / (couple::kFaraday * couple::kArea * std::sqrt(M_PI * couple::kDiff));
    EXPECT_NEAR(std::pow(conc / per, 2), 5.71, 0.01); // the couple's whole concentration
    const double tau = std::pow(reduced / per, 2);    // the R of it that the current meets
    auto sand = [&](double t) {
        const double k = per * std::sqrt(t);
        return couple::kE0 + std::log((oxidised + k) / (reduced - k)) / f;
    };
    int checked = 0;
    for (int k = 0; k < r.points; ++k) {
        const double t = r.x[size_t(k)];
        if (t < 0.1 * tau || t > 0.8 * tau) continue;
        EXPECT_NEAR(r.y[size_t(k)], sand(t), 0.005) << "t = " << t;
        ++checked;
    }
    EXPECT_GT(checked, 300);
    // Past tau the surface has no R left; the flux that still comes falls below the current,
    // whose rest charges the double layer up to Final E: soon after tau, not at 0.25 s.
    EXPECT_GT(r.x.back(), tau);
    EXPECT_LT(r.x.back(), 1.2 * tau);
}

} // namespace

namespace {

// Stripping at a constant current with nothing plated: the galvanostat passes the current
// asked, which oxidises R at the surface; the transition comes at Sand's time of that
// current, tau = (n F A c_R sqrt(pi D) / (2 i))^2, 5.68 s at 2 uA and 1.42 s at 4 uA (the
// oxidant of zero-current stripping adds nothing under current control).
TEST_F(PsaOnCouple, AConstantStrippingCurrentMeetsTheCoupleAsAsked)
{
    const double conc = 2.5e-7, f = couple::kFaraday / (couple::kGas * couple::kT);
    const double reduced = conc / (1 + std::exp(-0.15 * f));
    for (const float asked : {2e-6f, 4e-6f}) {
        SCOPED_TRACE(asked);
        // A fresh solution; no double layer, so the whole current goes to the couple.
        StartInstrument({"--redox", "--conc", "2.5e-7", "--cdl", "0", "--speed", "5"});
        vnk::test::PointRunAt(false);
        const RunResult r = Run(0.0f, 1, 100000, asked);
        ASSERT_EQ(r.returned, 1);
        ASSERT_GT(r.points, 20);
        const double tau = std::pow(couple::kFaraday * couple::kArea * reduced *
                                        std::sqrt(M_PI * couple::kDiff) / (2 * asked),
                                    2);
        // E0 at a quarter of tau (the trace of O aside, 1 mV), the end soon after tau.
        double quarter = 0;
        for (int k = 0; k < r.points && r.y[size_t(k)] < couple::kE0; ++k) quarter = r.x[size_t(k)];
        EXPECT_NEAR(quarter, tau / 4, 0.01 * tau) << "tau " << tau;
        EXPECT_GT(r.x.back(), tau);
        EXPECT_LT(r.x.back(), 1.2 * tau);
    }
}

} // namespace
