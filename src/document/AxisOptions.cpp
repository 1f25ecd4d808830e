/*
 * Defines the shared editor callback, empty until assigned, and names a font's style from weight
 * and slant.
 */
#include "document/AxisOptions.h"

std::function<int(CAxisOptions&, int)> CAxisOptions::s_editor;

std::string FontStyleText(const vnk::LOGFONT& lf)
{
    constexpr int32_t kMedium = 500, kBold = 700;
    const bool italic = lf.lfItalic != 0;
    if (lf.lfWeight < kMedium) return italic ? "Italic" : "Regular";
    // Only 500 to 699 match here, so 600 gives Demibold and 700 Bold.
    if (lf.lfWeight < kBold) return italic ? "Demibold Italic" : "Demibold";
    return italic ? "Bold Italic" : "Bold";
}
