// The mechanism language, its edit errors, the Determined lines and the equilibrium.
#include "SimTestSupport.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace vnk::test;
using vnk::sim::ReactionRow;

namespace {

struct Parsed {
    int ok;
    std::vector<std::string> boxes;
    CSimMechanism m;
};

Parsed Parse(const std::string& text)
{
    PromptRecorder rec;
    Parsed p;
    p.m.m_strWork = text;
    p.ok = p.m.ParseMechanism();
    p.boxes = rec.Texts();
    return p;
}

} // namespace

TEST(Mechanism, ValidLinesGiveTheirRows)
{
    const struct {
        const char* text;
        int rows[4];
    } cases[] = {
        {"A + e = B", {1, 99, 2, 0}},
        {"A - e = B", {1, -99, 2, 0}},
        {"A = e + B", {1, 99, 2, 0}},
        {"2A + e = B3", {1, 99, 2, 0}},
        {"A+e=B\r\nB = C + D", {2, 0, 3, 4}},
        {"A+e=B\r\nB - C = D", {2, 3, 4, 0}},
        {"A+e=B\r\nB + C = D + a", {2, 3, 4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p = Parse(c.text);
        ASSERT_EQ(p.ok, 1);
        const ReactionRow& r = p.m.m_aRows[p.m.m_setup.nReactions];
        EXPECT_EQ((std::vector<int>{r.c[1], r.c[2], r.c[3], r.c[4]}),
                  (std::vector<int>(c.rows, c.rows + 4)));
    }
    Parsed sq = Parse("A + e = B\r\nC + e = D\r\nA = C\r\nB = D\r\nA + D = C + B\r\n");
    ASSERT_EQ(sq.ok, 1);
    EXPECT_EQ(sq.m.m_setup.nSpecies, 4);
    EXPECT_EQ(sq.m.m_setup.nReactions, 5);
    EXPECT_STREQ(sq.m.m_setup.szSpecies + 1, "ABCD");
    EXPECT_STREQ(sq.m.m_setup.acReactions[4], "A+D=C+B");
}

TEST(Mechanism, InvalidTextsShowTheirEditError)
{
    const std::string err = "Error in line ";
    const struct {
        const char* text;
        std::string box;
    } cases[] = {
        {"a + e = A", err + "1: a + e = A\nThe same species can not appear at both sides."},
        {"A + B + C = D", err + "1: A + B + C = D\nNo higher than 2nd order reactions."},
        {"A + e = B\r\nA = BC", err + "2: A = BC\nSpecies should be represented by one letter."},
        {"A + e = B + C", err + "1: A + e = B + C\nSyntex error."},
        {"A + e + e = B", err + "1: A + e + e = B\nSyntex error."},
        {"A = B", "At least one electron transfer is required."},
        {"", "At least one electron transfer is required."},
        {"A + e = B\r\n\r\nB = C", err + "2: \r\nSyntex error."},
        {"\r\nA + e = B", err + "1: \r\nThis line is empty."},
        {"A + e = B\r\nA + B = C +", err + "2: A + B = C +\nIncomplete equation."},
        {"A + e = B\r\nA + B =", err + "2: A + B =\nIncomplete equation."},
        {"A+e=B\r\nC+e=D\r\nA=C\r\nB=D\r\nA+D=C+B\r\nA+D=B+C",
         "Error in line 6.\nSame two species can not appear more than once."},
        {"A+e=B\r\nC=D\r\nF=G\r\nH=I\r\nJ=K", "No more than 9 species are allowed."},
        {"A+e=B\r\nB=C+D+F+G", err + "2: B=C+D+F+G\nNo higher than 2nd order reactions."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p = Parse(c.text);
        EXPECT_EQ(p.ok, 0);
        EXPECT_EQ(p.boxes, std::vector<std::string>{c.box});
    }
}

TEST(Mechanism, MoreThanThirteenLinesAreRefusedWithoutOverrun)
{
    std::string text = "A + e = B\r\n";
    for (int k = 0; k < 13; ++k) text += "A = B\r\n";
    Parsed p = Parse(text);
    EXPECT_EQ(p.ok, 0);
    EXPECT_EQ(p.boxes, std::vector<std::string>{"Error in line 14: A = B\nSyntex error."});
}

TEST(Mechanism, KineticsCheckRefusesNegativeConstantsOnlyWithoutConcentration)
{
    PromptRecorder rec;
    CSimMechanism m;
    m.m_strWork = "A + e = B\r\nB = C";
    ASSERT_EQ(m.ParseMechanism(), 1);
    m.m_setup.afKoKf[2] = -1.0f;
    m.m_setup.afDiffusion[3] = 0.0f;
    EXPECT_EQ(m.CheckKinetics(), 0);
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{
                               "Total concentration is zero, please check the concentration.",
                               "Negative rate constant appears in equation 2.\nPlease check the "
                               "kinetic parameters."}));
    rec.Clear();
    m.m_setup.afConc[1] = 1e-3f;
    m.m_setup.afEoKb[1] = 12.0f;
    EXPECT_EQ(m.CheckKinetics(), 1);
    EXPECT_TRUE(rec.Texts().empty());
    EXPECT_EQ(m.m_setup.afKoKf[2], 1.0f);
    EXPECT_EQ(m.m_setup.afEoKb[1], 0.0f);
    EXPECT_EQ(m.m_setup.afDiffusion[3], 1e-20f);
}

TEST(Mechanism, CyclesDetermineTheClosingLines)
{
    PromptRecorder rec;
    // EC': line 2 closes the cycle, its kb = kf K1.
    CSimMechanism ec = PreparedSetup("A + e = B\r\nB = A", 0.1f, 0.5f, -0.5f);
    ec.m_setup.afEoKb[1] = 0.05f;
    ec.m_setup.afKoKf[2] = 3.0f;
    ASSERT_TRUE(ec.PrepareMechanism());
    const double k1 = std::exp(-kFRT * (0.1 - 0.05));
    ASSERT_EQ(ec.m_nDetermined, 1);
    EXPECT_EQ(ec.m_anDetermined[1], 2);
    EXPECT_NEAR(ec.m_setup.afEoKb[2] / (3.0 * k1), 1.0, 1e-5);
    const double a = 1e-3 / (1 + k1);
    EXPECT_NEAR(ec.m_setup.afEquilibriumConc[1], a, 1e-9);
    EXPECT_NEAR(ec.m_setup.afEquilibriumConc[2], 1e-3 - a, 1e-9);

    // Square scheme: lines 4 and 5 are Determined, K4 = K2 K3 / K1, K5 = K1 / K2.
    CSimMechanism sq = PreparedSetup(
        "A + e = B\r\nC + e = D\r\nA = C\r\nB = D\r\nA + D = C + B\r\n", 0.0f, 0.5f, -0.5f);
    auto& s = sq.m_setup;
    s.afEoKb[1] = 0.02f;
    s.afEoKb[2] = -0.03f;
    s.afKoKf[3] = 4.0f;
    s.afEoKb[3] = 2.0f;
    s.afKoKf[4] = 5.0f;
    s.afKoKf[5] = 7.0f;
    ASSERT_TRUE(sq.PrepareMechanism());
    const double K1 = std::exp(kFRT * 0.02), K2 = std::exp(-kFRT * 0.03), K3 = 2.0;
    ASSERT_EQ(sq.m_nDetermined, 2);
    EXPECT_EQ(sq.m_anDetermined[1], 4);
    EXPECT_EQ(sq.m_anDetermined[2], 5);
    EXPECT_NEAR(s.afEoKb[4] / (5.0 / (K2 * K3 / K1)), 1.0, 1e-5);
    EXPECT_NEAR(s.afEoKb[5] / (7.0 / (K1 / K2)), 1.0, 1e-5);
    // Equilibrium by the non-linear solver (the scheme has a second-order line), which
    // stops once the squared deviations of the lines sum to 1e-8.
    const double A = 1e-3 / (1 + K1 + K3 + K2 * K3);
    const float* c = s.afEquilibriumConc;
    EXPECT_NEAR(c[1] / A, 1.0, 1e-3);
    EXPECT_NEAR(c[2] / (K1 * A), 1.0, 1e-3);
    EXPECT_NEAR(c[3] / (K3 * A), 1.0, 1e-3);
    EXPECT_NEAR(c[4] / (K2 * K3 * A), 1.0, 1e-3);
    EXPECT_NEAR(c[1] + c[2] + c[3] + c[4], double(1e-3f), 1e-12);
    EXPECT_TRUE(rec.Texts().empty());
}

TEST(Mechanism, ManyLinesBetweenTwoSpeciesFindTheirCyclesWithoutWalkingEveryPath)
{
    // Ten electron transfers between A and B, and two lines out to D (from B, and from C,
    // which no other line holds). Any two A-B lines close a cycle, and the cycles with line 1
    // are the first found, so lines 2 to 10 are Determined: "B + e = A" by K2 = 1 / K1, the
    // other "A + e = B" lines by K = K1. No walk from D comes back to D, and there are some
    // ten million such walks through the A-B lines: the search must not take them.
    std::string text = "A + e = B\r\nB + e = A\r\n";
    for (int k = 3; k <= 10; ++k) text += "A + ]e = B\r\n";
    text += "C + e = D\r\nB + e = D";
    PromptRecorder rec;
    CSimMechanism m = PreparedSetup(text, 0.1f, 0.5f, -0.5f);
    ASSERT_EQ(m.m_setup.nReactions, 12);
    m.m_setup.afEoKb[1] = 0.2f;
    for (int L = 2; L <= 12; ++L) m.m_setup.afKoKf[L] = 1.0f;
    ASSERT_TRUE(m.PrepareMechanism());
    ASSERT_EQ(m.m_nDetermined, 9);
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(m.m_anDetermined[k], k + 1);
    EXPECT_NEAR(m.m_setup.afEoKb[2], 0.0, 1e-5); // E - Eo2 = -(E - Eo1)
    for (int L = 3; L <= 10; ++L) EXPECT_NEAR(m.m_setup.afEoKb[L], 0.2, 1e-5) << L;
    // Each of the 19 cycles found from A and B is a line and one more; the walk enters a few
    // lines for each, far from the ten million paths.
    EXPECT_LE(m.m_nCycleWalkSteps, 1000);
    EXPECT_TRUE(rec.Texts().empty());
}

TEST(Mechanism, CycleWhoseProductLeavesTheRangeOfADoubleEndsItsPropagation)
{
    // After an electron transfer, five chemical lines round a cycle, the first four with
    // K = kf / kb near 2e83: the product of any four pairs is past the largest double, so the
    // fifth line's pair comes out 0 each time it is worked out. That is no change, and the
    // propagation ends at once instead of working it out again up to its guard of 1000
    // passes for every line.
    PromptRecorder rec;
    CSimMechanism m =
        PreparedSetup("A + e = B\r\nB = C\r\nC = D\r\nD = F\r\nF = G\r\nG = B", 0.1f, 0.5f, -0.5f);
    ASSERT_EQ(m.m_setup.nReactions, 6);
    for (int L = 2; L <= 5; ++L) {
        m.m_setup.afKoKf[L] = 3e38f;
        m.m_setup.afEoKb[L] = 1.4e-45f;
    }
    m.PrepareMechanism();
    EXPECT_EQ(m.m_nDetermined, 1);
    EXPECT_LE(m.m_nPropagationPasses, 50);
}

TEST(Mechanism, SecondOrderLineConservesMassAndSettlesAtItsConstant)
{
    // A + B = C + D beside an electron transfer that never runs (ko 0), in both systems.
    // Species: F 1, G 2, A 3, B 4, C 5, D 6.
    const double conc[] = {0, 1e-3, 0, 1e-3, 1.5e-3, 0.5e-3, 0.2e-3};
    for (int system : {0, 1}) {
        SCOPED_TRACE(system);
        CSimMechanism m = PreparedSetup("F + e = G\r\nA + B = C + D", 0.5f, 0.5f, -0.5f);
        auto& s = m.m_setup;
        const double scale = system ? 1e-7 : 1.0; // mol/cm2 on the surface
        for (int k = 1; k <= 6; ++k) s.afConc[k] = float(conc[k] * scale);
        s.afKoKf[1] = 0.0f;
        s.afKoKf[2] = float(2e3 / scale);
        s.afEoKb[2] = float(5e2 / scale);
        CCvSimulator sim(65536);
        sim.TakeSetup(s, 0);
        sim.m_nSystem = system;
        ASSERT_EQ(sim.Run(), 1);
        double tot = 0;
        for (int k = 1; k <= 6; ++k) tot += double(s.afConc[k]);
        auto start = [&](int sp) { return double(s.afConc[sp]) / tot; };
        const int points = system ? 1 : sim.m_nGrid + 1;
        for (int x = 0; x < points; ++x) {
            SCOPED_TRACE(x);
            auto f = [&](int sp) { return sim.Fraction(sp, x); };
            EXPECT_NEAR(f(3) + f(5), start(3) + start(5), 1e-9);
            EXPECT_NEAR(f(4) + f(5), start(4) + start(5), 1e-9);
            EXPECT_NEAR(f(3) + f(6), start(3) + start(6), 1e-9);
        }
        const double ratio =
            sim.Fraction(5, 0) * sim.Fraction(6, 0) / (sim.Fraction(3, 0) * sim.Fraction(4, 0));
        EXPECT_NEAR(ratio, 4.0, 4e-6);
    }
}
