/*
 * Sends a multiplexer command and reports failure in an error box.
 */
#include "document/ui/MultiplexerControls.h"

#include "link/CSerialLink.h"
#include "platform/Prompt.h"

void ShowMuxError(const char* text)
{
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

int SendMuxCommand(CSerialLink& link, int32_t model, unsigned code, const AuxCommandWords& words,
                   int32_t& linked)
{
    const AuxCommandResult r = SendAuxFrame(link, model, code, words);
    linked = r.linked;
    // A negative reply becomes 0, like a missing multiplexer. The link is tested first, so one
    // failure shows one box.
    const int reply = r.reply < 0 ? 0 : r.reply;
    if (!linked) ShowMuxError("Link Failed.");
    else if (reply == 0) ShowMuxError("No multiplexer found.");
    return reply;
}
