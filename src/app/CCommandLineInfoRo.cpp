#include "app/CCommandLineInfoRo.h"

#include "platform/Paths.h"

namespace {

// '-' always starts a switch. '/' starts one unless the parameter is a path: something
// exists there, or a further '/' comes before any ':' ("/home/me/a.bin", not
// "/runmacro:/home/me/m.mcr").
bool IsSwitch(const std::string& a)
{
    if (a.empty()) return false;
    if (a[0] == '-') return true;
    if (a[0] != '/') return false;
    const std::string word =
        a.substr(1, a.find(':') == std::string::npos ? std::string::npos : a.find(':') - 1);
    return word.find('/') == std::string::npos && !vnk::PathExists(a);
}

} // namespace

void CCommandLineInfoRo::ParseCommandLine(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool bLast = i + 1 == args.size();
        const bool bFlag = IsSwitch(a);
        ParseParam(bFlag ? a.substr(1) : a, bFlag, bLast);
    }
}

void CCommandLineInfoRo::ParseParam(const std::string& param, bool bFlag, bool /*bLast*/)
{
    static const std::string kRunMacro = "runmacro:";
    if (bFlag && param.compare(0, kRunMacro.size(), kRunMacro) == 0) {
        m_strMacroFile = param.substr(kRunMacro.size());
        m_bRunMacro = 1;
    }
    // The framework's own parsing: other switches are ignored; the first plain parameter
    // is the file to open.
    if (!bFlag && m_strFileName.empty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}
