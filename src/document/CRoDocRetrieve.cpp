#include "document/CRoDoc.h"

void CRoDoc::OnRetrieve() {}
