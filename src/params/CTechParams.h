#pragma once
// Working copy of one technique's parameters: shown in the technique's dialog, rounded and
// checked against the instrument's steps, its sensitivity snapped to the decade scale, then
// written back to the document by the caller. Always a local object of the function using it;
// it never touches the document or the settings itself.
#include "params/TechParamFields.h"

#include <functional>

class CTechParams {
public:
    CTechParams() = default;
    virtual ~CTechParams() = default;
    CTechParams(const CTechParams&) = default;
    CTechParams& operator=(const CTechParams&) = default;

    // Shows the technique's dialog and normalises the record: 0 when the user cancelled,
    // 1 otherwise (OK, or no dialog for the technique or model).
    int EditParameters();
    // Brings the record into a state the run procedures accept; may show warnings.
    void ValidateParameters();
    // Beep and the numbered warning box (caption "Warning").
    void ShowWarning(int code);
    // Moves the channel 1 / channel 2 sensitivity onto the decade scale and sets its index.
    void SnapSensitivity();
    void SnapSensitivity2();

    // Aliases of array elements that some dialogs name on their own.
    static constexpr int kImpSensIndexElement = 1;    // m_nBandSensIndex[1] = m_nImpSensIndex
    static constexpr int kCyclesBelow10HzElement = 5; // m_fBandCycles[5] = m_fCyclesBelow10Hz

    VNK_TECH_PARAM_FIELDS(VNK_TECH_PARAM_DECLARE)
};
