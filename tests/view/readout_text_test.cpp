// The cursor read-out line by technique, plot mode and the data's descriptions.
#include "view/ReadoutText.h"

#include <gtest/gtest.h>

TEST(ReadoutText, RowsByTechniqueAndMode)
{
    struct Case {
        const char* name;
        ReadoutInput in;
        const char* text;
    };
    // Sets only the four inputs that every row varies; rows needing a flag or a frequency start
    // from this result and add it.
    auto make = [](int technique, int mode, double x, double y) {
        ReadoutInput in;
        in.technique = technique;
        in.mode = mode;
        in.x = x;
        in.y = y;
        return in;
    };
    // Same technique and mode as the default CV row, so the flag alone turns the second value from
    // a current into V=1.5000V.
    ReadoutInput aux = make(0, 0, 0.25, 1.5);
    aux.auxRecording = true;
    // With the lock, y is printed before x: 30 becomes Z"=3.000e+1, then 12.5 becomes Z'=1.250e+1,
    // after the frequency from f.
    ReadoutInput lockImp = make(14, 0, 12.5, 30);
    lockImp.cursorLock = true;
    lockImp.f = 1000;
    ReadoutInput generic = make(0, 0, 1, 2);
    generic.genericXY = true;
    // Comparison is exact, so the two trailing spaces and the exponent widths count.
    const Case cases[] = {
        {"CV default", make(0, 0, 0.2, 5.1e-6), "E=0.2000V  i=5.100e-6A  "},
        {"CV auxiliary", aux, "E=0.2500V  V=1.5000V  "},
        {"i-t below 1 s", make(11, 0, 0.5, 1e-7), "t=5.00000e-01s  i=1.000e-7A  "},
        {"i-t from 1 s", make(11, 0, 2.5, 1e-7), "t=2.500s  i=1.000e-7A  "},
        {"PSA dE/dt", make(16, 1, 3.0, 0.02), "dE/dt=2.000e-2  t=3.000e+0s  "},
        {"Tafel mode 1", make(3, 1, -5.5, 0.3), "log(i/A)=-5.5000  E=0.3000V  "},
        {"impedance", make(14, 0, 12.5, 30), "x=1.250e+1  y=3.000e+1  "},
        {"impedance locked", lockImp, "Freq=1.000e+03  Z\"=3.000e+1  Z'=1.250e+1  "},
        {"CA without a row", make(4, 4, 1, 1), ""},
        {"generic x-y", generic, "X=1.000e+0  Y=2.000e+0  "},
        {"SWV default row", make(8, 0, -0.1, 2e-6), "E=-0.1000V  i=2.000e-6A  "},
    };
    for (const Case& c : cases) {
        // Names the failing row; EXPECT_EQ lets the later rows still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadoutText(c.in), c.text);
    }
}
