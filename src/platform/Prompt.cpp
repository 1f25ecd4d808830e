/*
 * Routes every message box and beep through two replaceable handlers, a responder and a beep
 * handler, both kept behind one mutex. Each call copies the handler out under the lock and runs
 * the copy after releasing it, so a handler may itself open a box or install another handler
 * without deadlock. With no responder installed, the text goes to stderr and a modal box answers
 * with its default button.
 */
#include "platform/Prompt.h"

#include "platform/Ticks.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace vnk {
namespace {

std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

Prompt::Responder& CurrentResponder()
{
    static Prompt::Responder r;
    return r;
}

Prompt::BeepHandler& CurrentBeep()
{
    static Prompt::BeepHandler b;
    return b;
}

int FirstButton(uint32_t buttons)
{
    switch (buttons) {
    case MB_OKCANCEL: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

int SecondButton(uint32_t buttons)
{
    switch (buttons) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDRETRY;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDNO;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

// Counts modal boxes rather than flagging one: when a responder opens a second box, closing the
// inner takes the count from 2 to 1 and Answering() stays true for the outer.
std::atomic<int>& AnswersAwaited()
{
    static std::atomic<int> n{0};
    return n;
}

} // namespace

bool Prompt::Answering() { return AnswersAwaited() > 0; }

int Prompt::DefaultAnswer(uint32_t type)
{
    const uint32_t buttons = type & MB_TYPEMASK;
    switch (type & MB_DEFMASK) {
    case MB_DEFBUTTON2: return SecondButton(buttons);
    // A third button exists only in the two three-button styles; for the others the first button
    // answers, so MB_YESNO | MB_DEFBUTTON3 gives IDYES.
    case MB_DEFBUTTON3:
        if (buttons == MB_YESNOCANCEL) return IDCANCEL;
        if (buttons == MB_ABORTRETRYIGNORE) return IDIGNORE;
        return FirstButton(buttons);
    default: return FirstButton(buttons);
    }
}

int Prompt::MessageBox(const std::string& text, const std::string& caption, uint32_t type)
{
    Responder r;
    {
        std::lock_guard<std::mutex> g(Lock());
        r = CurrentResponder();
    }
    PromptRequest req{text, caption, type};
    if (r) {
        const PumpFloor held; // the code that pumped below the box waits as its opener does
        ++AnswersAwaited();
        const int answer = r(req);
        --AnswersAwaited();
        return answer;
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(type);
}

int Prompt::BeepAndShow(const std::string& text, uint32_t type, const std::string& caption)
{
    Beep();
    return MessageBox(text, caption, type);
}

void Prompt::Notice(const std::string& text, uint32_t type, const std::string& caption)
{
    Beep();
    Responder r;
    {
        std::lock_guard<std::mutex> g(Lock());
        r = CurrentResponder();
    }
    // The caller's button style is replaced by a lone OK while icon and default bits stay: 0x34
    // becomes 0x30. The responder's answer is dropped, and AnswersAwaited() is left alone since
    // nothing waits.
    PromptRequest req{text, caption, (type & ~MB_TYPEMASK) | MB_OK, true};
    if (r) r(req);
    else std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

void Prompt::Beep()
{
    BeepHandler b;
    {
        std::lock_guard<std::mutex> g(Lock());
        b = CurrentBeep();
    }
    if (b) b();
}

// An empty responder brings back the stderr path. A box already open keeps running on its own copy
// of the old one.
Prompt::Responder Prompt::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> g(Lock());
    Responder old = std::move(CurrentResponder());
    CurrentResponder() = std::move(responder);
    return old;
}

Prompt::BeepHandler Prompt::SetBeepHandler(BeepHandler handler)
{
    std::lock_guard<std::mutex> g(Lock());
    BeepHandler old = std::move(CurrentBeep());
    CurrentBeep() = std::move(handler);
    return old;
}

} // namespace vnk
