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
    // The calls below work on Path(), or on the profile `file` where one is named (another
    // folder's settings).
    static std::string GetString(const std::string& section, const std::string& key,
                                 const std::string& strDefault, const std::string& file = {});
    static bool WriteString(const std::string& section, const std::string& key,
                            const std::string& value, const std::string& file = {});
    // Removes a key (an empty section stays).
    static bool DeleteKey(const std::string& section, const std::string& key,
                          const std::string& file = {});
    // Writes "0" over a key's value in place, padded with blanks to its length: a change that
    // takes no room and no new file (a full disk, a folder that refuses new files). False
    // when the key is missing or the file cannot be written.
    static bool ClearInPlace(const std::string& section, const std::string& key,
                             const std::string& file = {});
    // Writes the key as WriteString does, into the file itself rather than through a new one:
    // a value no longer than the one it replaces is padded with blanks to its length and takes
    // no room; a longer one, or a new key, takes only what the file's last block of the disk
    // has left. For a disk too full for the rewrite. The room is taken before anything of the
    // file is changed: false, and the file as it was, when there is none.
    static bool WriteInPlace(const std::string& section, const std::string& key,
                             const std::string& value, const std::string& file = {});

    // Whether the file is larger than any profile (LimitText() in words): no profile of this
    // program's. It is neither read nor written; its keys take their defaults.
    static bool TooLarge(const std::string& file = {});
    static std::string LimitText();

    // The file used; empty returns to SettingsFile(".ini").
    static void SetPath(const std::string& path);
    static std::string Path();
};

} // namespace vnk
