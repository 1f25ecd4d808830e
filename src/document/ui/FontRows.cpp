/*
 * Fills a font row from a font, size and colour, and lets the font picker change them.
 */
#include "document/ui/FontRows.h"

#include "document/AxisOptions.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/FontPicker.h"

namespace fontrow {

void Show(vnk::ui::CTableDialog& dlg, int first, const vnk::LOGFONT& lf, int32_t pointSize,
          vnk::COLORREF colour)
{
    dlg.SetItemText(first, lf.lfFaceName);
    dlg.SetItemText(first + 1, FontStyleText(lf));
    dlg.SetItemText(first + 2, std::to_string(pointSize));
    vnk::ui::FillWithColor(dlg.Item(first + 3), colour);
}

bool Change(vnk::ui::CTableDialog& dlg, int first, vnk::LOGFONT& lf, vnk::COLORREF& colour,
            int32_t& pointSize, vnk::COLORREF (&custom)[16])
{
    // The picker works in tenths of a point: 12 goes in as 120, and 125 comes back as 12. After
    // Cancel the size keeps its value.
    int tenths = pointSize * 10;
    const bool ok = vnk::ui::PickFont(&dlg, lf, colour, tenths, custom);
    if (ok) pointSize = tenths / 10;
    Show(dlg, first, lf, pointSize, colour);
    return ok;
}

} // namespace fontrow
