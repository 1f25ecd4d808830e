#pragma once
// The profile: a plain INI file (SettingsFile(".ini") unless a path is set) holding
// sections of "key=value" lines. Every call reads the file, and every write rewrites it
// at once, so the file always shows what the program last wrote and stays readable. Copies of
// the program on the same folder take turns at a rewrite, so none loses another's change:
//   [CRoApp]
//   ProgramVersion=100
#include <string>

namespace vnk {

class Profile {
public:
    // Missing key or a value without leading digits: the default. Values may be negative.
    static int GetInt(const std::string& section, const std::string& key, int nDefault);
    static bool WriteInt(const std::string& section, const std::string& key, int value);
    static std::string GetString(const std::string& section, const std::string& key,
                                 const std::string& strDefault);
    static bool WriteString(const std::string& section, const std::string& key,
                            const std::string& value);
    // Removes a key (an empty section stays).
    static bool DeleteKey(const std::string& section, const std::string& key);
    // Writes "0" over a key's value in place, padded with blanks to its length: a change that
    // takes no room and no new file (a full disk, a folder that refuses new files). False
    // when the key is missing or the file cannot be written.
    static bool ClearInPlace(const std::string& section, const std::string& key);

    // The file used; empty returns to SettingsFile(".ini").
    static void SetPath(const std::string& path);
    static std::string Path();
};

} // namespace vnk
