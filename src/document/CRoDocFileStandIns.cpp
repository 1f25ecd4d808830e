// Stand-ins of services the file commands call that belong to other parts of the program:
// the sources of the 3D views. They do nothing until those parts come.
#include "document/CRoDoc.h"

void CRoDoc::vtk_makeSource() {}
void CRoDoc::vtk_deleteSource() {}
void CRoDoc::vtk_makeSource_Zplot() {}
void CRoDoc::vtk_deleteSource_Zplot() {}
