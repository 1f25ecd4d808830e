#pragma once
// Texts the user puts on a plot: the Insert Text dialog's values, the item under a double
// click and the storing of an edited, new or erased item in the document.
#include "platform/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class CRoDoc;

struct CInsertText {
    std::string m_strText; // at most 100 characters
    float m_fX = 0, m_fY = 0;
    int32_t m_nRotation = 0; // degrees, 0 .. 360
    int32_t m_bShowTexts = 0;
    vnk::LOGFONT m_logFont;
    int32_t m_nPointSize = 0;
    vnk::COLORREF m_crColor = 0;
    vnk::COLORREF m_acrCustom[16] = {};

    // "&Default": "Arial Narrow" of 6 points in purple; text, place, rotation and the
    // display check stay.
    void SetDefault();

    // The window side: runs dialog 501 on the values, 1 on OK.
    static std::function<int(CInsertText&)> s_editor;
};

// The last item of the document's plot mode whose place (in logical units through
// toLogical) lies within 200 units of (lx, ly); -1 when none.
int FindInsertedText(const CRoDoc& d, const std::function<vnk::POINT(float, float)>& toLogical,
                     int lx, int ly);

// The dialog's result for the matched item (-1: a new one at the clicked place): changed
// fields copied, an empty text deleting the item (the later ones move down), a non-empty new
// text appended while fewer than 50 are held. True when the items changed.
bool StoreInsertedText(CRoDoc& d, int match, const CInsertText& t);
