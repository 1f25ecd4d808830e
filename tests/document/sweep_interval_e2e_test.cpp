// The sample interval of a sweep as the run takes it, against vnk-instrument: a macro may set
// a CV's interval finer than the parameter dialog allows, and the run samples in whole
// millivolts. The data, their listing and the document then give the interval the run took,
// and a notice that holds nobody (the macro goes on) says it was not the one set.
#include "SeriesHarness.h"

#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace vnk::test;

class SweepIntervalOnInstrument : public MacroOnInstrument {
protected:
    SeriesWindows windows; // the view that carries out the macro's run
};

TEST_F(SweepIntervalOnInstrument, ARunThatSamplesAtAnotherIntervalSaysWhichItTook)
{
    struct Case {
        const char* set;  // the macro's "si"
        float taken;      // trunc(si / 0.001 + 0.49) x 0.001 V, the smallest 0.001 V
        const char* told; // the notice, or nothing
    };
    const Case cases[] = {
        {"0.0001", 0.001f,
         "The sweep was sampled every 0.001 V, not every 0.0001 V as set: a sweep is sampled "
         "in whole millivolts."},
        {"0.0015", 0.001f,
         "The sweep was sampled every 0.001 V, not every 0.0015 V as set: a sweep is sampled "
         "in whole millivolts."},
        {"0.002", 0.002f, nullptr},
    };
    StartOnPort(CellOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        boxes.Clear();
        // 0.3 V down to 0.1 V and back at 0.5 V/s.
        RunMacro(std::string("tech: cv\nei: 0.3\neh: 0.3\nel: 0.1\npn: n\nv: 0.5\ncl: 2\n") +
                 "sens: 1e-5\nqt: 0\nsi: " + c.set + "\nrun\nmbox: after");
        EXPECT_FLOAT_EQ(doc->m_fSampleInterval, c.taken);
        const int points = int(std::lround(0.4 / c.taken));
        EXPECT_EQ(doc->m_nPoints, points);
        ASSERT_GT(doc->m_nPoints, 2);
        EXPECT_NEAR(doc->m_pfX[0] - doc->m_pfX[1], c.taken, 1e-6);
        std::vector<std::string> expected;
        if (c.told) expected.push_back(c.told);
        expected.push_back("after");
        EXPECT_EQ(boxes.Texts(), expected);
    }
}

} // namespace
