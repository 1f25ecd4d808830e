#pragma once
// The macro editor object: its text, loading a macro file, checking the text, and the
// dialog's profile settings (section "CMacro"). The editor window and the checker's rules
// come with the macro language; here the text is loaded and accepted as it is.
#include <cstdint>
#include <string>

class CMacro {
public:
    static constexpr int kMaxMacroText = 262143;

    CMacro() = default;
    ~CMacro() = default;

    // Type "mcr" (any case): a 32-bit length then the text; any other type: plain text.
    // At most 262,143 bytes are kept. A file that cannot be opened is reported.
    bool LoadMacroFile(const std::string& path, const std::string& type);
    // True when every line is valid (reports the first faulty line itself).
    bool CheckMacro();

    static void LoadSettings();
    static void SaveSettings();

    std::string m_strMacroText;
    static int32_t s_bRunOnOK; // "RunOnOK": run the macro when the dialog closes with OK
};
