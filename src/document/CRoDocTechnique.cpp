#include "document/CRoDoc.h"

// Stand-ins until the Setup menu commands come: Technique... shows the chooser and then
// Parameters...; SelectTechnique only runs it.
void CRoDoc::SelectTechnique() { OnTechnique(); }

void CRoDoc::OnTechnique() {}
