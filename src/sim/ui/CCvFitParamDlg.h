#pragma once
// Dialog 783 "CV Fitting Parameter" on a copy of the fitter's values; IDOK (1) stores the
// edits in them, IDCANCEL (2) leaves them as they were.
#include "sim/CvFitParams.h"

class QWidget;

int RunCvFitParamDialog(vnk::sim::CvFitParams& params, QWidget* parent);
