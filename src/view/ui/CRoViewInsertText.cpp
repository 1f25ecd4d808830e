// CRoView: the double click inside the plot box and the popup's "&Insert Text...": an image
// cell of patterned conditioning toggled, or an inserted text edited, placed or erased.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/InsertText.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"
#include "view/ViewMapping.h"
#include "view/ui/CSecmPointModifyDlg.h"

#include <algorithm>

// Turns a point in logical units into data coordinates through the mouse controller's geometry,
// then acts by the data's technique. Pattern data get one cell flipped, SECM data get one cell
// changed through a dialog, and other plots open the inserted-text editor on the text found there
// or on a new one. Each change ends in an update of the document's views, and a cancelled dialog
// changes nothing.
void CRoView::EditAtPoint(int lx, int ly)
{
    CRoDoc* d = m_pDoc;
    if (!d) return;
    const float xd = LogicalToDataX(m_mouse.m_geom, lx);
    const float yd = LogicalToDataY(m_mouse.m_geom, ly);
    if (d->m_nDataTechnique == TECH_SPC) {
        // Cells outside the 512 by 512 grid are ignored.
        if (!(xd >= 0 && xd < CRoDoc::kImageSide && yd >= 0 && yd < CRoDoc::kImageSide)) return;
        // Row first, then column: x 5.2 and y 2.7 give 2 * 512 + 5 = 1029.
        const int k = int(yd) * CRoDoc::kImageSide + int(xd);
        d->m_pfDataImage[k] = d->m_pfDataImage[k] < 0.5f ? 1.0f : 0.0f;
        // The document holds the image twice, and both copies must take the new value to stay in
        // step.
        d->m_pfImage[k] = d->m_pfDataImage[k];
        d->m_abProcessed[12] = 1;
        CFrameServices::Get().UpdateAllViews(*d);
        return;
    }
    if (d->m_nDataTechnique == TECH_SECM) {
        // The range test is negated as a whole, so a NaN coordinate is turned away too, before it
        // can become an index.
        if (!(xd >= 0 && xd < CRoDoc::kImageSide && yd >= 0 && yd < CRoDoc::kImageSide)) return;
        const int k = int(yd) * CRoDoc::kImageSide + int(xd);
        SSecmPointValues v;
        v.m_fOriginal = v.m_fChangeTo = d->m_pfDataImage[k];
        if (!RunSecmPointModifyDlg(v)) return;
        d->m_pfDataImage[k] = v.m_fChangeTo;
        d->m_pfImage[k] = v.m_fChangeTo;
        d->m_abProcessed[12] = 1;
        CFrameServices::Get().UpdateAllViews(*d);
        return;
    }
    if (g_bCursorLock || d->m_bBaselineCorrMode || d->m_bPointModifyMode) return;

    const int match = FindInsertedText(
        *d, [this](float x, float y) { return DataToLogical(x, y); }, lx, ly);
    CInsertText t;
    // A negative match means no text lies at the point, so the new one starts at the point itself.
    if (match >= 0) {
        t.m_fX = d->m_afTextX[match];
        t.m_fY = d->m_afTextY[match];
        t.m_strText = d->m_astrStrings50[match];
        t.m_nRotation = int32_t(d->m_afTextAngle[match]);
    } else {
        t.m_fX = xd;
        t.m_fY = yd;
    }
    std::copy_n(g_crCustom, kCustomColors, t.m_acrCustom);
    t.m_logFont = g_aLogFont[0];
    t.m_crColor = g_crInsertedText;
    t.m_nPointSize = g_anFontSize[6];
    t.m_bShowTexts = g_bInsertedTexts;
    // The editor works on a copy, so leaving here keeps the document and the global settings as
    // they were.
    if (!CInsertText::s_editor || CInsertText::s_editor(t) != 1) return;

    StoreInsertedText(*d, match, t);
    std::copy_n(t.m_acrCustom, kCustomColors, g_crCustom);
    g_aLogFont[0] = t.m_logFont;
    g_crInsertedText = t.m_crColor;
    g_anFontSize[6] = t.m_nPointSize;
    g_bInsertedTexts = t.m_bShowTexts;
    d->WriteConfig(false);
    // Redrawn also when only the font, colour or the display check changed.
    CFrameServices::Get().UpdateAllViews(*d);
}
