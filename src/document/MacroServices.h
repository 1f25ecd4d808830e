#pragma once
// What the macro commands ask of the window shell: the Macro Command dialog, the countdown
// prompts of "delay", "purge" and "stir", and the program's exit. The GUI installs an
// implementation; without one (headless tests, tools) the dialog answers Cancel, each
// prompt waits out its time pumping messages, and the exit request is dropped.
#include <cstdint>
#include <string>

// What the Macro Command dialog takes and gives back.
struct SMacroDialogValues {
    std::string m_strMacro;  // the macro text
    std::string m_strFolder; // the data folder
    int32_t m_bRun = 0;      // the text passed the check and should run
};

class CMacroServices {
public:
    enum class EPrompt { Delay, Purge, Stir };

    virtual ~CMacroServices() = default;
    // IDOK (1) or IDCANCEL (2); the values are given back only on OK.
    virtual int RunMacroDialog(SMacroDialogValues& /*values*/) { return 2; }
    // Counts the seconds down and closes at 0 or when ended early.
    virtual void ShowPrompt(EPrompt kind, int seconds);
    // Ends the program at once with status 0, asking nothing and saving nothing.
    virtual void RequestExit() {}

    static CMacroServices& Get();
    static CMacroServices* Install(CMacroServices* services); // returns the previous one
};

// The macro check's technique rule: a code the registry knows, of a technique the chooser
// offers. Documents install it when they are made.
void InstallMacroTechniqueRule();
