#pragma once
// A fresh folder for one test that stands in for the program folder and the per-user
// folder, removed afterwards. The program files (".ini", ".cfg", ".tmp") land in it.
#include <cstdint>
#include <string>
#include <vector>

namespace vnk::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& programName = "vnk");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
    std::string m_oldXdg;
    bool m_hadXdg = false;
};

// The bytes of a file; none when it cannot be read.
std::vector<uint8_t> FileBytes(const std::string& path);

} // namespace vnk::test
