/*
 * Gives a test its own folder by pointing XDG_CONFIG_HOME and the program path into it, and undoes
 * both before deleting it.
 */
#include "support/TempFolder.h"

#include "platform/LittleEndian.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace vnk::test {

TempFolder::TempFolder(const std::string& programName)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "vnk-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
    std::filesystem::create_directories(m_path + "/user");
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
        // The flag tells a variable that was set but empty from one that was not set.
        m_hadXdg = true;
        m_oldXdg = v;
    }
    ::setenv("XDG_CONFIG_HOME", (m_path + "/user").c_str(), 1);
    SetProgramPath(m_path, programName);
}

TempFolder::~TempFolder()
{
    SetProgramPath("", "");
    if (m_hadXdg) ::setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // With an error code, remove_all reports a file error there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

} // namespace vnk::test
