/*
 * Fills the six plot text rows with defaults or all black; row r takes its font from slot
 * kSlots[r], so row 0 uses slot 7.
 */
#include "document/FontSelection.h"

#include "settings/SettingsGlobals.h"

std::function<int(CFontSelection&)> CFontSelection::s_editor;

void CFontSelection::SetDefault()
{
    const vnk::COLORREF colours[kRows] = {0x00800000, 0x00008000, 0x00808000,
                                          0x00000080, 0x00FF0000, 0x00800080};
    for (int r = 0; r < kRows; ++r) {
        m_alf[r] = DefaultLogFont(kSlots[r]);
        m_anPointSize[r] = kDefaultFontSizes[r];
        m_acr[r] = colours[r];
    }
}

void CFontSelection::SetMonochrome()
{
    for (vnk::COLORREF& c : m_acr) c = 0;
}
