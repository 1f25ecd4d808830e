/*
 * Runs a small modal dialog that shows one SECM value and takes a replacement for it. A static
 * table ties the two controls to the fields of SSecmPointValues, and the run function edits a copy
 * that reaches the caller only on OK.
 */
#include "view/ui/CSecmPointModifyDlg.h"

#include "platform/ui/CTableDialog.h"

#include <QApplication>
#include <QLineEdit>

#include <limits>

namespace {

using C = vnk::ui::Control<SSecmPointValues>;

const vnk::ui::DialogTable<SSecmPointValues>& Table()
{
    // Limits the typed number to what the float field can hold.
    constexpr double big = std::numeric_limits<float>::max();
    // clang-format off
    static const vnk::ui::DialogTable<SSecmPointValues> t{325, "SECM Data Point Modifying", {
        C::Make(IDC_SECM_ORIGINAL, vnk::ui::Kind::EditFloat, "Original:",
                vnk::ui::Derived<SSecmPointValues>(
                    [](const SSecmPointValues& v) { return double(v.m_fOriginal); })),
        C::Float(IDC_SECM_CHANGE_TO, "Change to:", &SSecmPointValues::m_fChangeTo, -big, big),
    }};
    // clang-format on
    return t;
}

class CSecmPointModifyDlg : public vnk::ui::CTableDialog {
public:
    explicit CSecmPointModifyDlg(SSecmPointValues& v)
        : CTableDialog(Table(), v, QApplication::activeWindow())
    {
    }

protected:
    void OnInitDialog() override
    {
        // The original value sits in an ordinary edit control, so it is locked here against
        // typing.
        if (auto* original = qobject_cast<QLineEdit*>(Item(IDC_SECM_ORIGINAL)))
            original->setReadOnly(true);
    }
};

} // namespace

bool RunSecmPointModifyDlg(SSecmPointValues& values)
{
    SSecmPointValues work = values;
    CSecmPointModifyDlg dlg(work);
    if (dlg.DoModal() != vnk::ui::IDC_OK) return false;
    // Any other way out returns earlier, leaving the caller's values untouched.
    values = work;
    return true;
}
