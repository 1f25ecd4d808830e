#pragma once
// The circuit editor's modal dialogs as the document asks for them: the frequency grid
// (dialog 411) and the element dialogs. The GUI installs the real dialogs; without them
// (headless) every dialog answers Cancel.
#include "sim/CircuitRecords.h"

#include <functional>

struct SImpSimParams {
    float fHighFreq = 0;
    float fLowFreq = 0;
    int32_t nPointsPerDecade = 0;
};

class CircuitDialogs {
public:
    using ParamDialog = std::function<bool(SImpSimParams&)>;
    using ElementDialog = std::function<bool(circuit::CircuitElementRecord&)>;
    static bool RunParamDialog(SImpSimParams& p);
    static bool RunElementDialog(circuit::CircuitElementRecord& e);
    static void Install(ParamDialog param, ElementDialog element);
};
