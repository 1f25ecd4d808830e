/*
 * Looks up a numbered message in a fixed table and shows it, with a beep, in an exclamation box.
 */
#include "view/ViewMessages.h"

#include "platform/Prompt.h"

namespace {
const char* const kViewMessages[] = {
    "",
    "The print orientation should be landscape.\nPlease use Print Setup command to set it "
    "properly.",
    "Reverse step does not exist.",
    "Selection has to be either above or below 0 on the Y axis.",
    "No axis operation is taken for the range selected.",
};
} // namespace

std::string ViewErrorText(int code)
{
    // Codes 0 to 4 index the table; -1 or 5 gives an empty string.
    if (code < 0 || code >= int(sizeof kViewMessages / sizeof *kViewMessages)) return {};
    return kViewMessages[code];
}

void ShowViewError(int code)
{
    vnk::Prompt::BeepAndShow(ViewErrorText(code), vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
}
