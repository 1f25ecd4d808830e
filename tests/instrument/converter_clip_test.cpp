// The emulated converter at and past its full scale: a reading beyond +-full scale saturates
// at the top or bottom code, as a real converter does, and never wraps round to the other
// end, on the 10 V and the 2.5 V ranges.
#include "InstrumentState.h"

#include <gtest/gtest.h>

namespace {

TEST(ConverterClip, ReadingsBeyondFullScaleSaturate)
{
    struct Case {
        int rangeWord; // word of command 9: 1 the 10 V range, else 2.5 V
        double volts;
        int code;
    };
    // code = 32768 + volts x 32768 / full scale, held to 0 .. 65535.
    const Case cases[] = {
        {1, 9.9, 65208}, {1, 10.0, 65535}, {1, 25.0, 65535}, {1, 1e6, 65535},
        {1, -10.0, 0},   {1, -25.0, 0},    {1, -1e6, 0},     {2, 2.4, 64225},
        {2, 3.0, 65535}, {2, 12.0, 65535}, {2, -2.5, 0},     {2, -12.0, 0},
    };
    for (const Case& c : cases) {
        InstrumentState st;
        st.adcOffsetCodes = 0; // a converter without offset
        st.lastWords[9] = {uint16_t(c.rangeWord), uint16_t(c.rangeWord)};
        EXPECT_EQ(st.CodeOfVolts(0, c.volts), c.code) << c.rangeWord << " " << c.volts;
    }
}

} // namespace
