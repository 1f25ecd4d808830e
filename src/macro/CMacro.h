#pragma once
// The macro editor object: the macro text, the syntax check over the keyword table, macro
// files (".mcr": a 32-bit byte count then the text; ".txt": the text alone) and the
// dialog's profile setting. The Macro Command window is a thin layer over it
// (macro/ui/CMacroDlg); the document's command-line start uses it without a window.
#include <cstdint>
#include <functional>
#include <string>

// Codes of the check's and the file buttons' messages.
enum MacroCheckError : int {
    MACRO_ERR_RANGE = 1,
    MACRO_ERR_PN = 2,
    MACRO_ERR_INVALID = 3,
    MACRO_ERR_NO_FILENAME = 4,
    MACRO_ERR_FILE_EXISTS = 5,
    MACRO_ERR_TECHNIQUE = 6,
    MACRO_ERR_NOT_MACRO_FILE = 7,
    MACRO_ERR_EXTENSION = 8,
    MACRO_ERR_SAVE_EXISTS = 9,
    MACRO_ERR_XYZ = 10,
    MACRO_ERR_IE = 11,
    MACRO_ERR_CANNOT_CREATE = 12,
    MACRO_ERR_NOT_NUMBER = 13,
    MACRO_ERR_FOR_WITHOUT_NEXT = 14,
};

class CMacro {
public:
    static constexpr int kMaxMacroText = 262143; // bytes kept from a file or the editor
    static constexpr int kEditorLimit = 0x40000; // characters the editor takes

    CMacro() = default;

    // ---- files ----
    // Type "mcr" (any case): the count, then at most that many bytes; any other type: the
    // text. At most kMaxMacroText bytes either way. The text goes to m_strMacro; false after
    // "Can not open file for read.".
    bool LoadMacroFile(const std::string& path, const std::string& type);
    // Read: the file as the command line's runmacro: loads it, a counted macro for the
    // extension mcr and text for any other.
    bool ReadMacro(const std::string& path);
    // Save: path as chosen in the save dialog, filterIndex 0 (".mcr") or 1 (".txt") for a
    // path without extension. Messages 8, 9 and "Can not open file for write." refuse it.
    bool SaveMacro(std::string path, int filterIndex, const std::string& text);
    // Moves nCount bytes between the buffer and m_file's bytes (m_bReading: from the file).
    void Transfer(void* buffer, std::size_t nCount);

    // ---- the check ----
    // Checks m_strCheckText line by line; false at the first bad line (its message shown).
    bool CheckMacro();
    bool CheckMacroLine();
    bool CheckRange(float low, float high);
    void ShowMacroError(int code, float low = 0, float high = 0);
    // The message text of a code (line codes carry m_nLine and m_strLine).
    std::string MacroErrorText(int code, float low = 0, float high = 0) const;

    // Decides whether a technique code passes the check (the chooser's offer). The document
    // layer installs it; without one every code fails.
    using TechniqueRule = std::function<bool(const std::string& code)>;
    static void SetTechniqueRule(TechniqueRule rule);

    static void LoadSettings();
    static void SaveSettings();

    std::string m_strMacro; // the macro text
    int32_t m_bRun = 0;     // the text passed and should run
    int32_t m_bReading = 0; // direction of Transfer
    int32_t m_bFileOverride = 0;
    int32_t m_nLine = 0;
    float m_fValue = 0;
    std::string m_strFolder, m_strFileName, m_strCheckText, m_strLine, m_strKeyword, m_strValue;

    static int32_t s_bRunOnOK; // "RunOnOK": run the macro when the dialog closes with OK

private:
    bool CheckFile(const std::string& extension);
    // The open "for" line of the check (line 0: none).
    int32_t m_nForLine = 0;
    std::string m_strForLine;
    struct MemoryFile {
        std::string bytes;
        std::size_t pos = 0;
    } m_file;
};
