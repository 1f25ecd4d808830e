#pragma once
// The command line: a data file to open, or the switch "runmacro:" (after '/' or '-',
// exactly in lower case) with the macro file after the colon, e.g.
//   vnk data.bin        vnk /runmacro:startup.mcr        vnk -runmacro:/home/me/m.txt
// On this system an absolute path also starts with '/': such a parameter is a data file
// when something exists at that path or a further '/' comes before any ':'.
#include <cstdint>
#include <string>
#include <vector>

class CCommandLineInfoRo {
public:
    enum ShellCommand { FileNew, FileOpen };

    // Parses every parameter in order (args without the program name).
    void ParseCommandLine(const std::vector<std::string>& args);
    // One parameter; bFlag when it was written after '/' or '-' (which is removed).
    void ParseParam(const std::string& param, bool bFlag, bool bLast);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    int32_t m_bRunMacro = 0;
    std::string m_strMacroFile;
};
