#include "series/SeriesDialog.h"

namespace {

SeriesDialogRunner* g_runner = nullptr;

} // namespace

bool SeriesDialogCall::Has(const std::string& name) const
{
    for (const DialogMember& m : members)
        if (m.name == name) return true;
    return false;
}

double SeriesDialogCall::Get(const std::string& name) const
{
    for (const DialogMember& m : members)
        if (m.name == name) return m.value;
    return 0;
}

bool SeriesDialogCall::Set(const std::string& name, double value)
{
    for (DialogMember& m : members) {
        if (m.name != name) continue;
        m.value = value;
        return true;
    }
    return false;
}

namespace seriesdlg {

SeriesDialogRunner* SetRunner(SeriesDialogRunner* runner)
{
    SeriesDialogRunner* old = g_runner;
    g_runner = runner;
    return old;
}

SeriesDialogRunner* Runner() { return g_runner; }

} // namespace seriesdlg
