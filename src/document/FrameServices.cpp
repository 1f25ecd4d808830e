/*
 * Keeps one current shell object, never null; Install does not take ownership and returns nullptr
 * if the default was in place.
 */
#include "document/FrameServices.h"

namespace {
CFrameServices g_defaultServices;
CFrameServices* g_pServices = &g_defaultServices;
} // namespace

CFrameServices& CFrameServices::Get() { return *g_pServices; }

CFrameServices* CFrameServices::Install(CFrameServices* services)
{
    CFrameServices* old = g_pServices == &g_defaultServices ? nullptr : g_pServices;
    g_pServices = services ? services : &g_defaultServices;
    return old;
}
