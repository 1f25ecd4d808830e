// Element impedances against their closed forms and drawn networks against hand-computed
// spectra, the open and shorted cases included.
#include "CircuitBuilder.h"
#include "sim/CircuitElements.h"
#include "sim/CircuitNetwork.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using namespace circuit;
using vnk::test::CircuitBuilder;
using cd = std::complex<double>;
// Sign convention of the expected values below: a capacitor's 1/(jwC) has a negative imaginary
// part, an inductor's jwL a positive one.
const cd j(0, 1);

// Goes through a freshly initialised record whose three parameter slots are all overwritten, so no
// default of the element type takes part in the result. The frequency and its root are rounded to
// float separately, the form ElementImpedance takes them in.
cd Elem(int32_t type, float p1, float p2, float p3, double w)
{
    CircuitElementRecord r;
    InitInsertedElement(r, type);
    r.fParam[0] = p1;
    r.fParam[1] = p2;
    r.fParam[2] = p3;
    cd z;
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
    // After a failure the helper still returns z and the caller's comparison runs as well.
    EXPECT_TRUE(ElementImpedance(r, float(w), float(std::sqrt(w)), z));
    return z;
}

// Both parts share one tolerance scaled by the modulus of the expected value, so a part that
// should be zero may carry rounding noise in proportion to the other. For 47 ohm at 2e-6 each part
// may be off by 9.4e-5. The 1e-12 keeps the tolerance above zero when the expected value is zero.
void ExpectNear(cd got, cd want, double rel)
{
    const double tol = rel * std::abs(want) + 1e-12;
    EXPECT_NEAR(got.real(), want.real(), tol);
    EXPECT_NEAR(got.imag(), want.imag(), tol);
}

TEST(CircuitElement, ImpedanceMatchesClosedForm)
{
    const double w = 123.4, sw = std::sqrt(w);
    const struct {
        const char* name;
        int32_t type;
        float p1, p2, p3;
        cd expected;
    } cases[] = {
        {"R", CET_RESISTOR, 47, 0, 0, 47},
        {"C", CET_CAPACITOR, 1e-6f, 0, 0, 1.0 / (j * w * 1e-6)},
        {"L", CET_INDUCTOR, 1e-3f, 0, 0, j * w * 1e-3},
        {"Warburg", CET_WARBURG, 2e-3f, 0, 0, 1.0 / (2e-3 * std::sqrt(j * w))},
        {"CPE n=0.8", CET_CPE, 1e-4f, 0.8f, 0, 1.0 / (1e-4 * std::pow(j * w, 0.8))},
        {"Cole-Cole", CET_COLE_COLE, 1000, 0.7f, 0.01f,
         1000.0 / (1.0 + std::pow(j * w * 0.01, 0.7))},
        {"Cole-Davidson", CET_COLE_DAVIDSON, 1000, 0.6f, 0.01f,
         1000.0 / std::pow(1.0 + j * w * 0.01, 0.6)},
        {"open FLD (tanh)", CET_OPEN_FLD, 1e-3f, 0.2f, 0,
         std::tanh(0.2 * std::sqrt(j * w)) / (1e-3 * std::sqrt(j * w))},
        {"FLD (coth)", CET_FLD, 1e-3f, 0.2f, 0,
         1.0 / std::tanh(0.2 * std::sqrt(j * w)) / (1e-3 * std::sqrt(j * w))},
        {"Gerischer", CET_GERISCHER, 1e-3f, 50, 0, 1.0 / (1e-3 * std::sqrt(50.0 + j * w))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The closed forms use double constants while the element holds floats, each off by up to
        // about 6e-8 of its value, so agreement to full double precision can't be asked for.
        ExpectNear(Elem(c.type, c.p1, c.p2, c.p3, w), c.expected, 2e-6);
    }
    (void)sw;
}

TEST(CircuitElement, GuardValuesStandForOpenElements)
{
    // With C = 0 the formula 1/(wC) would divide by zero, and the element answers with a fixed
    // reactance instead. The comparison is exact in double: 1e20 rounded to float is a slightly
    // different number and would fail.
    EXPECT_EQ(Elem(CET_CAPACITOR, 0, 0, 0, 1000).imag(), -1e20);
    // 1/(1000 * 1e-6) = 1000, so an ordinary capacitor must not be caught by the guard.
    const cd c = Elem(CET_CAPACITOR, 1e-6f, 0, 0, 1000);
    EXPECT_NEAR(c.imag(), -1000, 1e-3);
    // A Cole-Davidson element with beta 1 is the Cole-Cole element with alpha 1.
    ExpectNear(Elem(CET_COLE_DAVIDSON, 1, 1, 2, 1), 1.0 / (1.0 + 2.0 * j), 1e-7);
    // With w = 1 and a time constant of 2 the value is 1/(1 + 2j) = 0.2 - 0.4j.
    ExpectNear(Elem(CET_COLE_COLE, 1, 1, 2, 1), 1.0 / (1.0 + 2.0 * j), 1e-7);
    // Long diffusion lengths tend to the Warburg value.
    ExpectNear(Elem(CET_FLD, 1e-3f, 100, 0, 100), 1.0 / (1e-3 * std::sqrt(j * 100.0)), 1e-6);
    // A default-constructed record that never went through InitInsertedElement has to be refused
    // by the return value.
    CircuitElementRecord none;
    cd z;
    EXPECT_FALSE(ElementImpedance(none, 1, 1, z));
}

TEST(CircuitElement, SlopesMatchDifferencesOfTheImpedance)
{
    // p dz/dp by central differences in the logarithm of each parameter, at both ends of a
    // spectrum and in its middle.
    const struct {
        const char* name;
        int32_t type;
        float p[3];
    } cases[] = {
        {"R", CET_RESISTOR, {47}},
        {"C", CET_CAPACITOR, {1e-6f}},
        {"L", CET_INDUCTOR, {1e-3f}},
        {"Warburg", CET_WARBURG, {2e-3f}},
        {"CPE", CET_CPE, {1e-4f, 0.8f}},
        {"Cole-Cole", CET_COLE_COLE, {1000, 0.7f, 0.01f}},
        {"Cole-Davidson", CET_COLE_DAVIDSON, {1000, 0.6f, 0.01f}},
        {"open FLD", CET_OPEN_FLD, {1e-3f, 0.2f}},
        {"FLD", CET_FLD, {1e-3f, 0.2f}},
        {"Gerischer", CET_GERISCHER, {1e-3f, 50}},
    };
    for (const auto& c : cases)
        for (double w : {0.06, 123.4, 6.2e6}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w));
            CircuitElementRecord r;
            InitInsertedElement(r, c.type);
            // Slots missing from the table's braces are zero and overwrite whatever the
            // initialisation put there. The loop over nParams below leaves them undifferentiated.
            for (int k = 0; k < 3; ++k) r.fParam[k] = c.p[k];
            cd z, dz[3];
            // Fatal on failure, since the slopes take this z as an input and would be meaningless
            // without it.
            ASSERT_TRUE(ElementImpedance(r, float(w), float(std::sqrt(w)), z));
            // The logarithm is taken of the frequency after rounding to float, so that it belongs
            // to the same w as the other arguments.
            ElementImpedanceSlopes(r, float(w), float(std::sqrt(w)), std::log(double(float(w))), z,
                                   dz);
            for (int k = 0; k < r.nParams; ++k) {
                // The step is a compromise: the central difference errs by the order of h squared,
                // about 1e-6, while a smaller step would let the float rounding of the parameters
                // weigh more.
                const double h = 1e-3;
                CircuitElementRecord up = r, down = r;
                up.fParam[k] = float(c.p[k] * std::exp(h));
                down.fParam[k] = float(c.p[k] * std::exp(-h));
                cd zu, zd;
                ElementImpedance(up, float(w), float(std::sqrt(w)), zu);
                ElementImpedance(down, float(w), float(std::sqrt(w)), zd);
                // Divides by the logarithm of the ratio actually stored, not by 2h = 0.002,
                // because rounding both parameters to float can change the step by some 6e-5 of
                // its size. For the 47 ohm resistor the quotient comes to about 47, as p dz/dp of
                // a resistor is its own resistance.
                const cd want = (zu - zd) / std::log(double(up.fParam[k]) / down.fParam[k]);
                // The second term covers slopes small against z, where subtracting two nearly
                // equal impedances leaves few correct digits.
                const double tol = 2e-3 * std::abs(want) + 1e-6 * std::abs(z);
                EXPECT_NEAR(dz[k].real(), want.real(), tol) << "parameter " << k;
                EXPECT_NEAR(dz[k].imag(), want.imag(), tol) << "parameter " << k;
            }
        }
    // An open element has no slope.
    CircuitElementRecord open;
    // Zero capacitance gives the fixed guard impedance, which doesn't vary with the parameter, so
    // the slope must be exactly zero.
    InitInsertedElement(open, CET_CAPACITOR);
    open.fParam[0] = 0;
    cd z, dz[3];
    ElementImpedance(open, 10, std::sqrt(10.f), z);
    ElementImpedanceSlopes(open, 10, std::sqrt(10.f), std::log(10.0), z, dz);
    EXPECT_EQ(dz[0], cd(0, 0));
}

// The node count includes the two terminals, nodes 1 and 2; elements are numbered from 3 in the
// order they are added.
cd Net(CImpSim& s, double w)
{
    return CircuitImpedance(s.m_elements, s.m_nNodes, float(w), float(std::sqrt(w)));
}

// In the wires a positive number is an element's right connector and a negative one its left; 1 is
// the left terminal and -2 the right. So Wire(1, -r1) leads from the left terminal into r1, and
// Wire(r1, -r2) puts r2 after it.
TEST(CircuitNetwork, SeriesParallelCircuits)
{
    const double w = 2 * 3.14159265 * 37.0;
    {
        SCOPED_TRACE("R1 + (R2 || C)");
        CircuitBuilder b;
        const int r1 = b.Add(CET_RESISTOR, 10), r2 = b.Add(CET_RESISTOR, 100),
                  c = b.Add(CET_CAPACITOR, 20e-6f);
        b.Wire(1, -r1);
        b.Wire(r1, -r2);
        b.Wire(r1, -c);
        b.Wire(r2, -2);
        b.Wire(c, -2);
        // Here w is about 232.5, so wRC = 0.465 and the parallel pair is about 82.2 - 38.2j; the
        // series resistor brings it to 92.2 - 38.2j.
        ExpectNear(Net(b.Sim(), w), 10.0 + 100.0 / (1.0 + j * w * 100.0 * 20e-6), 1e-6);
    }
    {
        SCOPED_TRACE("Randles: Rs + (Cdl || (Rct + W))");
        CircuitBuilder b;
        const int rs = b.Add(CET_RESISTOR, 20), cdl = b.Add(CET_CAPACITOR, 1e-5f),
                  rct = b.Add(CET_RESISTOR, 250), war = b.Add(CET_WARBURG, 3e-3f);
        b.Wire(1, -rs);
        b.Wire(rs, -cdl);
        b.Wire(rs, -rct);
        // The faradaic branch is itself a series pair, so it has to become one impedance before it
        // can be combined with cdl.
        b.Wire(rct, -war);
        b.Wire(cdl, -2);
        b.Wire(war, -2);
        const cd zf = 250.0 + 1.0 / (3e-3 * std::sqrt(j * w));
        const cd zc = 1.0 / (j * w * 1e-5);
        ExpectNear(Net(b.Sim(), w), 20.0 + zf * zc / (zf + zc), 1e-6);
    }
    {
        SCOPED_TRACE("R || R");
        CircuitBuilder b;
        const int a = b.Add(CET_RESISTOR, 30), c = b.Add(CET_RESISTOR, 60);
        b.Wire(1, -a);
        b.Wire(1, -c);
        b.Wire(a, -2);
        b.Wire(c, -2);
        ExpectNear(Net(b.Sim(), w), 20.0, 1e-6);
    }
}

// Each inner node joins three elements and no two elements share both ends, so there is no series
// or parallel pair to start from. With 1 V across the bridge m lies at 63/85 V and n at 58/85 V,
// the current is 71/170 A, and the impedance its inverse.
TEST(CircuitNetwork, BridgeIsSolvedBeyondSeriesAndParallel)
{
    // R1 left-m, R2 left-n, R3 m-right, R4 n-right, R5 m-n: 170/71 ohm.
    CircuitBuilder b;
    const int r1 = b.Add(CET_RESISTOR, 1), r2 = b.Add(CET_RESISTOR, 2), r3 = b.Add(CET_RESISTOR, 3),
              r4 = b.Add(CET_RESISTOR, 4), r5 = b.Add(CET_RESISTOR, 5);
    b.Wire(1, -r1);
    b.Wire(1, -r2);
    b.Wire(r1, -r3);
    b.Wire(r1, -r5);
    b.Wire(r2, -r4);
    b.Wire(r2, r5);
    b.Wire(r3, -2);
    b.Wire(r4, -2);
    ExpectNear(Net(b.Sim(), 1.0), 170.0 / 71.0, 1e-6);

    // The slope of the bridge's impedance by each element's impedance is the square of its
    // current: against differences, with complex impedances on the bridge.
    NetworkPlan plan;
    // The plan is built once from the wiring and then evaluated with impedances passed in, so the
    // changed values below need no new Build.
    plan.Build(b.Sim().m_elements, b.Sim().m_nNodes);
    cd z[kMaxNodes] = {};
    const cd values[] = {{1, 2}, {2, -1}, {3, 0.5}, {4, 3}, {5, -2}};
    // z is indexed by node number, and r1 + k relies on the five resistors having been added one
    // after another.
    for (int k = 0; k < 5; ++k) z[r1 + k] = values[k];
    cd total, slope[kMaxNodes];
    // The currents are those for a total current of one. In the 1 to 5 ohm bridge above they are
    // 44, 27, 42, 29 and 2 seventy-firsts, and the sum of resistance times current squared gives
    // 170/71 again. With complex impedances it is the plain square, not the squared modulus.
    ASSERT_TRUE(plan.EvaluateWithSlopes(z, total, slope));
    ExpectNear(total, plan.Evaluate(z), 1e-12);
    for (int k = r1; k <= r5; ++k) {
        SCOPED_TRACE(k);
        // A real step is enough for a complex slope because the impedance is an analytic function
        // of each z. Scaling it by the modulus keeps the relative change at 1e-6 for every
        // element.
        const cd h = 1e-6 * std::abs(z[k]);
        cd zu[kMaxNodes], zd[kMaxNodes];
        std::copy(std::begin(z), std::end(z), zu);
        std::copy(std::begin(z), std::end(z), zd);
        zu[k] += h;
        zd[k] -= h;
        ExpectNear(slope[k], (plan.Evaluate(zu) - plan.Evaluate(zd)) / (2.0 * h), 1e-6);
    }
    // An element of no impedance leaves the slopes to the caller.
    z[r5] = 0;
    EXPECT_FALSE(plan.EvaluateWithSlopes(z, total, slope));
}

TEST(CircuitNetwork, ShortsOpensAndStrayElements)
{
    {
        SCOPED_TRACE("an element wired across itself is left out");
        CircuitBuilder b;
        const int r = b.Add(CET_RESISTOR, 50), c = b.Add(CET_CAPACITOR, 1e-6f);
        b.Wire(1, -r);
        b.Wire(r, -2);
        b.Wire(r, -c);
        // Both connectors of c now sit on the node at r's right end, so no voltage can stand
        // across it and only the 50 ohm remain.
        b.Wire(-c, c);
        ExpectNear(Net(b.Sim(), 10), 50.0, 1e-6);
        b.Sim().DetectShortedElements();
        // The flags go by node number. r shares a node with c, yet its own ends stay apart and its
        // flag stays 0.
        EXPECT_EQ(b.Sim().m_abShorted[c], 1);
        EXPECT_EQ(b.Sim().m_abShorted[r], 0);
    }
    {
        SCOPED_TRACE("terminals joined");
        CircuitBuilder b;
        const int r = b.Add(CET_RESISTOR, 50);
        b.Wire(1, -r);
        b.Wire(r, -2);
        b.Wire(1, -2);
        // AddWire refuses this same pair of ends, but the solver must still answer a circuit that
        // holds such a wire, with exactly zero.
        EXPECT_EQ(Net(b.Sim(), 10), cd(0, 0));
    }
    {
        SCOPED_TRACE("a zero resistance shorts its partner");
        CircuitBuilder b;
        const int r = b.Add(CET_RESISTOR, 50), z = b.Add(CET_RESISTOR, 0),
                  s = b.Add(CET_RESISTOR, 7);
        b.Wire(1, -r);
        b.Wire(1, -z);
        b.Wire(r, -s);
        b.Wire(z, -s);
        b.Wire(s, -2);
        // 50 ohm beside 0 ohm is 0, leaving the 7 ohm in series. Summing admittances would meet
        // 1/0 here.
        ExpectNear(Net(b.Sim(), 10), 7.0, 1e-6);
    }
    {
        SCOPED_TRACE("a disconnected element changes nothing, an open path is 1e37");
        CircuitBuilder b;
        const int r = b.Add(CET_RESISTOR, 50);
        b.Add(CET_CAPACITOR, 1e-6f);
        b.Wire(1, -r);
        b.Wire(r, -2);
        ExpectNear(Net(b.Sim(), 10), 50.0, 1e-6);
        CircuitBuilder open;
        const int a = open.Add(CET_RESISTOR, 50), c = open.Add(CET_RESISTOR, 50);
        open.Wire(1, -a);
        open.Wire(c, -2);
        // Neither resistor reaches the other terminal, so the result is the constant itself,
        // compared exactly.
        EXPECT_EQ(Net(open.Sim(), 10).real(), double(kOpenCircuit));
    }
    {
        SCOPED_TRACE("an open capacitor in series keeps its guard, not inf");
        CircuitBuilder b;
        const int r = b.Add(CET_RESISTOR, 50), c = b.Add(CET_CAPACITOR, 0);
        b.Wire(1, -r);
        b.Wire(r, -c);
        b.Wire(c, -2);
        const cd z = Net(b.Sim(), 10);
        EXPECT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag()));
        // A complete path exists here, so the capacitor's own -1e20 must come through rather than
        // the 1e37 of an open circuit. The tolerance is one millionth of the value.
        EXPECT_NEAR(z.imag(), -1e20, 1e14);
    }
}

TEST(CircuitSimulate, GridCountsAndRefusals)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    const int r = b.Add(CET_RESISTOR, 50);
    b.Wire(1, -r);
    b.Wire(r, -2);
    CImpSim& s = b.Sim();
    const struct {
        float lo, hi;
        // The count is decades times points per decade, with no extra end point: 0.01 to 1000 is 5
        // decades, 5 * 12 = 60. The last grid, 13 * 200 = 2600, is the largest that is accepted.
        int ppd, n;
    } grids[] = {{0.01f, 1000, 12, 60}, {1, 10, 12, 12}, {1e-5f, 1e8f, 200, 2600}};
    for (const auto& g : grids) {
        s.m_fLowFreq = g.lo;
        s.m_fHighFreq = g.hi;
        s.m_nPointsPerDecade = g.ppd;
        ASSERT_EQ(s.Simulate(), 1);
        EXPECT_EQ(s.m_nFreqCount, g.n);
        // Frequencies run downwards, so the last entry is the low limit, stored as angular
        // frequency.
        EXPECT_FLOAT_EQ(s.m_fOmega[g.n - 1], 6.2831855f * g.lo);
        EXPECT_FLOAT_EQ(s.m_fZreSim[0], 50);
    }
    s.m_fLowFreq = s.m_fHighFreq = 10;
    EXPECT_EQ(s.Simulate(), 0);
    // Exactly one box also shows that the three accepted grids raised none.
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "total n = 1\nMust  1 < total n <= 2600 !");
    EXPECT_EQ(boxes.Requests()[0].caption, "    ERROR");
}

} // namespace
