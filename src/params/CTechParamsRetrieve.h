#pragma once
// Parameter record of the Retrieve command: the fields of CTechParams without the tilt
// ratios, of which Retrieve uses only the sensitivity snaps. The older editor and validation
// that went with this record are never called and not kept.
#include "params/TechParamFields.h"

class CTechParamsRetrieve {
public:
    CTechParamsRetrieve() = default;
    virtual ~CTechParamsRetrieve() = default;

    void SnapSensitivity();
    void SnapSensitivity2();

    VNK_TECH_PARAM_FIELDS_A(VNK_TECH_PARAM_DECLARE)
    VNK_TECH_PARAM_FIELDS_B(VNK_TECH_PARAM_DECLARE)
};
