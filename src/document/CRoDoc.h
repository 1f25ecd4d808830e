#pragma once
// The document: present data, the setup and data parameter sets, settings and commands.
#include "document/DocParamSets.h"

class CRoDoc : public CDocParamSets {
public:
    CRoDoc();
    ~CRoDoc();
};
