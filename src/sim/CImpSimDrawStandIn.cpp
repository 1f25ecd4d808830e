// The circuit editor's display entry until the editor is built: it draws nothing.
#include "sim/CImpSim.h"

int CImpSim::Draw(vnk::DrawSurface* /*pDC*/) { return 1; }
