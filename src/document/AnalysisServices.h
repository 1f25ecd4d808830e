#pragma once
// What the Analysis commands ask of the window shell: their dialogs. The GUI installs them;
// without them (headless tools) every dialog answers Cancel. Tests install their own.
#include "analysis/CorrosionRate.h"
#include "analysis/DataFileReport.h"
#include "analysis/PeakParameterPlot.h"
#include "analysis/StandardCurves.h"
#include "analysis/TimeDependence.h"
#include "analysis/XyTable.h"

#include <vector>

class CAnalysisDialogs {
public:
    virtual ~CAnalysisDialogs() = default;
    // Dialog 378 "Calibration Curve" / 380 "Standard Addition": IDOK (1) with the values
    // edited (m_bPlot set by "&Plot"), or IDCANCEL (2) with them untouched.
    virtual int RunRows(ERowsKind /*kind*/, SRowsValues& /*v*/) { return 2; }
    // Dialog 262 "X-Y Plot": the table (its points those of the last parse or read) and the
    // plot request.
    struct SXyPlotValues : SXyTable {
        int32_t bPlot = 0;
        int32_t nFilePlot = 0; // with x-y files: 1 overlay, 2 parallel
    };
    virtual int RunXyPlot(SXyPlotValues& /*v*/) { return 2; }
    // Dialog 379 "Data File Report": the remembered values (the report runs inside it).
    virtual int RunDataFileReport(SReportValues& /*v*/) { return 2; }
    // Dialog 382 "Time Dependence": the remembered values, and after "Plot" the points.
    struct STimeDependenceValues : STimeValues {
        int32_t bPlot = 0;
        std::vector<STimePoint> points;
    };
    virtual int RunTimeDependence(STimeDependenceValues& /*v*/) { return 2; }
    // Dialog 160 "Peak Parameters Plot": the settings and the selected files.
    struct SPeakParamValues : SPeakParamSettings {
        std::vector<std::string> files;
    };
    virtual int RunPeakParameters(SPeakParamValues& /*v*/) { return 2; }
    // Dialog 236 "Current-Potential Semilog Plot".
    struct SSemilogValues {
        int32_t bFit = 1;
        float eFrom = 0, eTo = 0;
    };
    virtual int RunSemilog(SSemilogValues& /*v*/) { return 2; }
    // Dialog 360 "Polarization Resistance Plot": the zero-current potential and the window.
    struct SPolarizationValues {
        float zeroCurrentE = 0, window = 0.03f;
    };
    virtual int RunPolarization(SPolarizationValues& /*v*/) { return 2; }
    // Dialog 387 "Corrosion Rate Calculation" over the data: the inputs and, after OK, the
    // results as shown.
    struct SCorrosionValues {
        SCorrosionInputs in;
        SCorrosionResults out;
        const CCorrosionRate* data = nullptr;
    };
    virtual int RunCorrosionRate(SCorrosionValues& /*v*/) { return 2; }

    static CAnalysisDialogs& Get();
    static CAnalysisDialogs* Install(CAnalysisDialogs* dialogs); // returns the previous one
};

// Results of the last calibration or standard-addition plot, for the line-fit results text.
extern float g_fUnknownConc;
extern float g_fStdAddSlope;
extern float g_fStdAddCorrelation;
