/*
 * Holds the one installed macro service, falls back on a plain instance while none is installed,
 * and supplies the timed wait behind the prompts.
 */
#include "document/MacroServices.h"

#include "platform/Ticks.h"

namespace {
CMacroServices* g_pInstalled = nullptr;
} // namespace

void CMacroServices::ShowPrompt(EPrompt, int seconds)
{
    if (seconds <= 0) return;
    const uint32_t start = vnk::GetTickCount();
    // The unsigned difference stays right when the tick count wraps past zero.
    while (vnk::GetTickCount() - start < static_cast<uint32_t>(seconds) * 1000u) {
        vnk::PumpMessages();
        vnk::Sleep(10);
    }
}

CMacroServices& CMacroServices::Get()
{
    static CMacroServices headless;
    return g_pInstalled ? *g_pInstalled : headless;
}

CMacroServices* CMacroServices::Install(CMacroServices* services)
{
    CMacroServices* old = g_pInstalled;
    g_pInstalled = services;
    return old;
}
