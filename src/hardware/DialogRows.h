#pragma once
// Row helpers the instrument-setup dialogs share.
#include "platform/ui/DialogTable.h"

#include <cstdint>

namespace hwdlg {

// A radio pair whose first button stands for the flag set: loaded from the flag, written by
// the dialog's handlers.
template <class M> vnk::ui::Member<M> FirstMeansOne(int32_t M::*p)
{
    return vnk::ui::Derived<M>([p](const M& m) { return m.*p ? 0.0 : 1.0; });
}

} // namespace hwdlg
