#pragma once
// The cursor read-out line in the lower left corner of the plot: the cursor (or the locked
// point) in the units of the present data, worded by technique and plot type.
#include <string>

struct ReadoutInput {
    int technique = 0;      // technique of the present data
    int mode = 0;           // plot mode the present arrays were prepared with
    bool genericXY = false; // a spectrum, x-y, peak parameter or semilog plot
    // Descriptions of the present data (data copies).
    bool secondCurve = false, auxRecording = false, qcmData = false;
    int dataSelect = 0, noiseMode = 0, imageDataSelect = 0;
    float incrE = 0;
    // Setup values.
    bool secondCurveSetup = false, qcmDataSetup = false;
    int probeMode = 0, scanDirection = 0, dataSelectSetup = 0, imageDataSelectSetup = 0;
    int plotType = 0, plotType2 = 0;
    bool cursorLock = false;
    // Values: cursor or locked point, the locked point's frequency, image values and the
    // image position in micrometres.
    double x = 0, y = 0, f = 0, v1 = 0, v2 = 0, xu = 0, yu = 0;
};

// The read-out text; empty for a technique and plot mode without a row.
std::string ReadoutText(const ReadoutInput& in);

// Fills a printf-like format: each "%s" takes the next value in the three-decimal exponent
// form of the text column, any other conversion the value as written.
std::string FillReadout(const char* format, std::initializer_list<double> values);
