#pragma once
// What the Analysis commands ask of the window shell: their dialogs. The GUI installs them;
// without them (headless tools) every dialog answers Cancel. Tests install their own.
#include "analysis/StandardCurves.h"
#include "analysis/XyTable.h"

class CAnalysisDialogs
{
  public:
    virtual ~CAnalysisDialogs() = default;
    // Dialog 378 "Calibration Curve" / 380 "Standard Addition": IDOK (1) with the values
    // edited (m_bPlot set by "&Plot"), or IDCANCEL (2) with them untouched.
    virtual int RunRows(ERowsKind /*kind*/, SRowsValues& /*v*/) { return 2; }
    // Dialog 262 "X-Y Plot": the table (its points those of the last parse or read) and the
    // plot request.
    struct SXyPlotValues : SXyTable {
        int32_t bPlot = 0;
    };
    virtual int RunXyPlot(SXyPlotValues& /*v*/) { return 2; }

    static CAnalysisDialogs& Get();
    static CAnalysisDialogs* Install(CAnalysisDialogs* dialogs); // returns the previous one
};

// Results of the last calibration or standard-addition plot, for the line-fit results text.
extern float g_fUnknownConc;
extern float g_fStdAddSlope;
extern float g_fStdAddCorrelation;
