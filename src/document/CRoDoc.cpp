#include "document/CRoDoc.h"

CRoDoc::CRoDoc() = default;
CRoDoc::~CRoDoc() = default;
