/*
 * Keeps one pointer to the services in use, which falls back to a built-in default and so is never
 * null.
 */
#include "document/SeriesServices.h"

namespace {
CSeriesServices g_defaultServices;
CSeriesServices* g_pServices = &g_defaultServices;
} // namespace

CSeriesServices& CSeriesServices::Get() { return *g_pServices; }

CSeriesServices* CSeriesServices::Install(CSeriesServices* services)
{
    // The default is reported as null, which passed back to Install restores it.
    CSeriesServices* old = g_pServices == &g_defaultServices ? nullptr : g_pServices;
    g_pServices = services ? services : &g_defaultServices;
    return old;
}
