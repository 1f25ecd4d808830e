#include "document/DataProcServices.h"

#include <algorithm>
#include <initializer_list>

namespace
{

CDataProcDialogs*& Installed()
{
    static CDataProcDialogs none;
    static CDataProcDialogs* p = &none;
    return p;
}

bool IsOneOf(int32_t t, std::initializer_list<int32_t> list)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

} // namespace

CDataProcDialogs& CDataProcDialogs::Get()
{
    return *Installed();
}

CDataProcDialogs* CDataProcDialogs::Install(CDataProcDialogs* dialogs)
{
    static CDataProcDialogs none;
    CDataProcDialogs* old = Installed();
    Installed() = dialogs ? dialogs : &none;
    return old;
}

int PointModifyDialogId(int32_t t)
{
    if (t == 0 || t == 3) return 167;
    if (IsOneOf(t, {8, 9, 10, 12, 14, 17, 28})) return 166;
    return 169;
}

int32_t FourierOpeningXScale(int32_t t, int32_t stored)
{
    if (IsOneOf(t, {0, 1, 2, 4, 5, 11, 12, 17, 38, 41})) return 1;
    if (IsOneOf(t, {3, 6, 7, 8, 9, 10, 28})) return 2;
    return stored;
}

int32_t FourierClickedXScale(int32_t t, int32_t clicked)
{
    if (clicked == 1 && IsOneOf(t, {3, 6, 7, 8, 9, 10, 28})) return 2;
    if (clicked == 2 && IsOneOf(t, {4, 5, 12, 17})) return 1;
    return clicked;
}

int32_t DerivativeWindowFor(int32_t order, int32_t points)
{
    return order >= points ? points + 2 : points;
}
