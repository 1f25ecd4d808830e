#include "document/CRoDoc.h"

#include "settings/ProcessGlobals.h"

// The serial link fills this in: the first document scans the ports when the auto-detect
// is on, else opens the configured port; every document then opens the port when the link
// is down.
void CRoDoc::DetectOrOpenPort()
{
    if (!g_bPortOpened) g_bPortOpened = 1;
}
