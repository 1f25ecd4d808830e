/*
 * Keeps the texts placed on a plot in parallel document arrays, where one index names a text in
 * each of them. FindInsertedText turns a click into such an index or -1, and StoreInsertedText
 * takes the index with the dialog's values and appends, deletes or changes the text. Both clamp
 * the stored count to the array size first.
 */
#include "document/InsertText.h"

#include "document/CRoDoc.h"

#include <algorithm>
#include <cstring>

std::function<int(CInsertText&)> CInsertText::s_editor;

void CInsertText::SetDefault()
{
    vnk::LOGFONT lf;
    lf.lfHeight = -10;
    lf.lfWeight = 400;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    std::strncpy(lf.lfFaceName, "Arial Narrow", vnk::LF_FACESIZE - 1);
    m_logFont = lf;
    m_nPointSize = 6;
    m_crColor = 0x00800080;
}

namespace {
int HeldTexts(const CRoDoc& d)
{
    return std::clamp<int>(d.m_nTextCount, 0, CRoDoc::kInsertedTexts);
}
} // namespace

int FindInsertedText(const CRoDoc& d, const std::function<vnk::POINT(float, float)>& toLogical,
                     int lx, int ly)
{
    int match = -1;
    // The scan goes on after a hit, so of overlapping texts the one stored last wins.
    for (int i = 0; i < HeldTexts(d); ++i) {
        const vnk::POINT p = toLogical(d.m_afTextX[i], d.m_afTextY[i]);
        // With lx at 500 a text at 300 to 699 matches and one at 700 does not.
        if (p.x >= lx - 200 && p.x <= lx + 199 && p.y >= ly - 200 && p.y <= ly + 199 &&
            d.m_anTextPlot[i] == d.m_nPlotMode)
            match = i;
    }
    return match;
}

bool StoreInsertedText(CRoDoc& d, int match, const CInsertText& t)
{
    const int held = HeldTexts(d);
    if (match >= held) return false;
    if (match < 0) {
        if (t.m_strText.empty() || held >= CRoDoc::kInsertedTexts) return false;
        d.m_afTextX[held] = t.m_fX;
        d.m_afTextY[held] = t.m_fY;
        d.m_astrStrings50[held] = t.m_strText;
        d.m_afTextAngle[held] = float(t.m_nRotation);
        d.m_anTextPlot[held] = d.m_nPlotMode;
        d.m_nTextCount = held + 1;
        return true;
    }
    if (t.m_strText.empty()) {
        // The five arrays must move together. Deleting item 0 of 3 moves items 1 and 2 down and
        // clears the string in slot 2.
        for (int i = match; i + 1 < held; ++i) {
            d.m_afTextX[i] = d.m_afTextX[i + 1];
            d.m_afTextY[i] = d.m_afTextY[i + 1];
            d.m_astrStrings50[i] = d.m_astrStrings50[i + 1];
            d.m_afTextAngle[i] = d.m_afTextAngle[i + 1];
            d.m_anTextPlot[i] = d.m_anTextPlot[i + 1];
        }
        d.m_astrStrings50[held - 1].clear();
        d.m_nTextCount = held - 1;
        return true;
    }
    bool changed = false;
    // Notes a change only when a value differs, so OK without edits returns false.
    auto take = [&changed](auto& place, const auto& value) {
        if (place != value) place = value, changed = true;
    };
    take(d.m_afTextX[match], t.m_fX);
    take(d.m_afTextY[match], t.m_fY);
    take(d.m_astrStrings50[match], t.m_strText);
    take(d.m_afTextAngle[match], float(t.m_nRotation));
    return changed;
}
