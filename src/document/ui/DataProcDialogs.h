#pragma once
// The DataProc dialogs as tables over the dialog framework, and the service that runs them
// for the document's commands.
#include "document/DataProcServices.h"

// Control ids of the DataProc dialogs (objectName "ctl_<id>").
enum : int {
    IDC_SMOOTH_METHOD = 1000, // 1001 Fourier
    IDC_SMOOTH_POINTS = 1002,
    IDC_SMOOTH_CUTOFF = 1003,
    IDC_SMOOTH_AFTER_RUN = 1004,
    IDC_SMOOTH_OVERRIDE = 1005,
    IDC_DERIV_ORDER = 1010,
    IDC_DERIV_POINTS = 1011,
    IDC_DERIV_OVERRIDE = 1012,
    IDC_FT_XSCALE = 1020, // 1021 Hz, 1022 1/V
    IDC_FT_YSCALE = 1023, // 1024 logarithmic
    IDC_FT_YEXPR = 1025,  // 1026 Real, 1027 Imag
    IDC_FT_OVERRIDE = 1028,
    IDC_INTEG_OVERRIDE = 1030,
    IDC_SEMI_MODE = 1040, // 1041 semi-integral
    IDC_SEMI_OVERRIDE = 1042,
    IDC_INTERP_DENSITY = 1050,
    IDC_INTERP_OVERRIDE = 1051,
    IDC_BASE_WINDOW = 1060, // 1060..1069: From, To of the five windows
    IDC_BASE_ORDER = 1070,
    IDC_BASE_ALGORITHM = 1071, // 1072 Least Square
    IDC_BASE_ACTION = 1073,    // 1074 Difference, 1075 Baseline
    IDC_BASE_VIEW_BASELINE = 1076,
    IDC_BASE_VIEW_DIFFERENCE = 1077,
    IDC_BASECORR_OVERRIDE = 1080,
    IDC_BASECORR_HOW = 1081,
    IDC_REMOVE_BEGIN = 1090,
    IDC_REMOVE_END = 1091,
    IDC_REMOVE_OVERRIDE = 1092,
    IDC_MODIFY_SEGMENT = 1100,
    IDC_MODIFY_OVERRIDE = 1101,
    IDC_MODIFY_DATASET = 1102,
    IDC_MATH_OPERATION = 1110, // 1110..1118
    IDC_MATH_DATA = 1119,      // 1119..1121
    IDC_MATH_ADD = 1122,
    IDC_MATH_SUB = 1123,
    IDC_MATH_MUL = 1124,
    IDC_MATH_DIV = 1125,
    IDC_MATH_OVERRIDE = 1126,
};

class CDataProcDialogsUi : public CDataProcDialogs {
public:
    int RunSmooth(SSmoothValues& v) override;
    int RunDerivative(SDerivativeValues& v) override;
    int RunIntegration(SOverrideValues& v) override;
    int RunSemi(SSemiValues& v) override;
    int RunInterpolation(SInterpolationValues& v) override;
    int RunBaselineFit(SBaselineFitValues& v) override;
    int RunBaselineCorrection(SOverrideValues& v) override;
    int RunPointRemoving(SPointRemovingValues& v) override;
    int RunPointModify(SPointModifyValues& v) override;
    int RunMath(SMathValues& v) override;
    int RunFourier(SFourierValues& v) override;
};

void InstallDataProcDialogs();
