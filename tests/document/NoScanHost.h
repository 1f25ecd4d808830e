#pragma once
// A document host that never lets a document scan the ports for the instrument.
#include "document/CRoDoc.h"

struct NoScanHost : CRoDocHost {
    bool IsAutoscanEnabled() const override { return false; }
};
