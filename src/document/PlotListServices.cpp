/*
 * Keeps a service pointer that is never null; Install reports the built-in one as null, which can
 * be passed back to restore it.
 */
#include "document/PlotListServices.h"

namespace {
CPlotListServices g_defaultServices;
CPlotListServices* g_pServices = &g_defaultServices;
} // namespace

CPlotListServices& CPlotListServices::Get() { return *g_pServices; }

CPlotListServices* CPlotListServices::Install(CPlotListServices* services)
{
    CPlotListServices* old = g_pServices == &g_defaultServices ? nullptr : g_pServices;
    g_pServices = services ? services : &g_defaultServices;
    return old;
}
