#pragma once
// The equivalent-circuit editor and impedance simulator embedded in each document.
class CImpSim {
public:
    CImpSim();
    ~CImpSim();
};
