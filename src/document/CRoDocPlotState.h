#pragma once
// The plot core's view of a document: its arrays, settings and parameter fields.
#include "view/PlotDataState.h"

class CRoDoc;
PlotDataState PlotStateOf(CRoDoc& doc);
