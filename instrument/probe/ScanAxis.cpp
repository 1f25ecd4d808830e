#include "ScanAxis.h"

#include "StageModel.h"

#include <algorithm>

void ScanAxis::MoveTo(StageModel& st, int k) const
{
    if (byPiezo == 1) {
        PiezoAxis& p = st.piezo[axis];
        if (calibrated) {
            p.positionUm = p.PositionOf(start + k * step / 65536.0); // sensor readings
        } else {
            const double drive = (start + k * step) / 65536.0; // 16.16 drive words
            p.positionUm =
                std::clamp((drive * 10.0 / 65535 - 0.5) / 9 * p.travelUm, 0.0, p.travelUm);
        }
    } else {
        StepperAxis& a = st.stepper[stepperAxis - 1];
        a.positionNm = std::clamp(a.positionNm + stepperStepNm, 0.0, a.travelNm);
    }
}
