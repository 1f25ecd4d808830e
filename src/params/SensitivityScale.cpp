#include "params/SensitivityScale.h"

#include "technique/TechniqueId.h"

namespace sensitivity {
namespace {

const float kSteps[kScaleSteps] = {1e-1f, 1e-2f, 1e-3f, 1e-4f,  1e-5f,  1e-6f,
                                   1e-7f, 1e-8f, 1e-9f, 1e-10f, 1e-11f, 1e-12f};
// A value snaps to step k when it is greater than kAbove[k] (1.001 times step k + 1).
const double kAbove[kScaleSteps] = {0.01001,   0.001001,  0.0001001, 1.001e-05,
                                    1.001e-06, 1.001e-07, 1.001e-08, 1.001e-09,
                                    1.001e-10, 1.001e-11, 1.001e-12, 1.001e-13};
const float kCcSteps[] = {1e-6f, 1e-7f, 1e-8f, 1e-9f};

} // namespace

float StepValue(int32_t index) { return kSteps[index]; }

float CcStepValue(int32_t index) { return kCcSteps[index - kFirstCcIndex]; }

void Snap(float& value, int32_t& index)
{
    for (int32_t k = 0; k < kScaleSteps; ++k) {
        if (double(value) > kAbove[k]) {
            value = kSteps[k];
            index = k;
            return;
        }
    }
}

void SnapChannel1(int32_t technique, float& value, int32_t& index)
{
    if (technique == TECH_CC && index >= kFirstCcIndex && index <= kLastCcIndex) {
        value = CcStepValue(index);
        return;
    }
    Snap(value, index);
}

void ValueFromIndex1(int32_t index, float& value)
{
    if (index >= 0 && index < kScaleSteps) value = kSteps[index];
    else if (index >= kFirstCcIndex && index <= kLastCcIndex) value = CcStepValue(index);
}

void ValueFromIndex2(int32_t index, float& value)
{
    if (index >= 0 && index < kScaleSteps) value = kSteps[index];
}

} // namespace sensitivity
