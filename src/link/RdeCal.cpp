#include "link/RdeCal.h"

float g_fRdeCal = 1.0f;
