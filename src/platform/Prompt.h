#pragma once
// Message boxes and the beep: one service for every box the program shows.
// The GUI installs a responder that shows a modal box; tests install one that records
// each request and answers from a script.
#include <cstdint>
#include <functional>
#include <string>

namespace vnk {

// Box styles (buttons, icon, default button), combined with |.
enum : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

// Answers.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct PromptRequest {
    std::string text;
    std::string caption;
    uint32_t type = MB_OK;
    // Shown without waiting for a button (Prompt::Notice): the caller goes on at once.
    bool modeless = false;
};

class Prompt {
public:
    using Responder = std::function<int(const PromptRequest&)>;
    using BeepHandler = std::function<void()>;

    // Shows a modal box and returns the button pressed (IDOK, IDYES, ...).
    static int MessageBox(const std::string& text, const std::string& caption = "VNK",
                          uint32_t type = MB_OK);
    // Beep, then the box: the way every numbered error is shown.
    static int BeepAndShow(const std::string& text, uint32_t type = MB_OK,
                           const std::string& caption = "VNK");
    static void Beep();
    // Beep, then an OK box that stays up while the program goes on (a run keeps running):
    // the call returns at once.
    static void Notice(const std::string& text, uint32_t type = MB_OK,
                       const std::string& caption = "VNK");

    // True while a modal box waits for its answer: the code that showed it is held there.
    static bool Answering();

    // Installs the responder; returns the previous one so callers can restore it.
    static Responder SetResponder(Responder responder);
    static BeepHandler SetBeepHandler(BeepHandler handler);

    // The answer a box gives when nobody is there to press a button: its default button.
    static int DefaultAnswer(uint32_t type);
};

} // namespace vnk
