#pragma once
// A font row of the appearance dialogs: three read-only boxes (face, style, point size), a
// colour swatch and "Change", which opens the font picker on the row's font and colour.
#include "platform/GdiTypes.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fontrow {

// Controls first .. first + 4: face, style, size, swatch, "Change".
template <class M>
void Add(std::vector<vnk::ui::Control<M>>& v, int first, const std::string& group,
         const std::string& change = "Change")
{
    using R = vnk::ui::Control<M>;
    v.push_back(R::Static(first, "").In(group));
    v.push_back(R::Static(first + 1, "").In(group));
    v.push_back(R::Static(first + 2, "").In(group));
    v.push_back(R::Static(first + 3, "").In(group)); // the colour swatch
    v.push_back(R::Button(first + 4, change).In(group));
}

// The boxes and the swatch of the row.
void Show(vnk::ui::CTableDialog& dlg, int first, const vnk::LOGFONT& lf, int32_t pointSize,
          vnk::COLORREF colour);

// "Change": the font picker; on OK the font, colour and whole point size are taken and the
// row shown again. True on OK.
bool Change(vnk::ui::CTableDialog& dlg, int first, vnk::LOGFONT& lf, vnk::COLORREF& colour,
            int32_t& pointSize, vnk::COLORREF (&custom)[16]);

} // namespace fontrow
