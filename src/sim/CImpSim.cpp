#include "sim/CImpSim.h"

CImpSim::CImpSim() = default;
CImpSim::~CImpSim() = default;
