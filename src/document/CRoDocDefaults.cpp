/*
 * Resets the document's colours and fonts to defaults, and ten legend intervals to 1.
 */
#include "document/CRoDoc.h"

#include "settings/SettingsGlobals.h"

#include <algorithm>

void CRoDoc::SetDefaultColors()
{
    ApplyDefaultColors();
    std::fill_n(m_anLegendInterval, 10, 1);
}

void CRoDoc::SetDefaultFonts() { ApplyDefaultFonts(); }
