/*
 * Works out where the program lives, what it is called and which folder holds its settings, and
 * answers questions about paths. Folder and name come from an override, then the environment, then
 * the running executable; the settings functions build on them and fall back to a folder of the
 * user's. Nothing is cached except the overrides, so answers follow changes on disk and in the
 * environment.
 */
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnk {
namespace {

std::string g_folderOverride;
std::string g_nameOverride;

std::string ExePath()
{
    char buf[4096];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::string ProgramFolder()
{
    if (!g_folderOverride.empty()) return g_folderOverride;
    std::string env = Env("VNK_PROGRAM_DIR");
    if (!env.empty()) return env;
    std::string exe = ExePath();
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

std::string ProgramName()
{
    if (!g_nameOverride.empty()) return g_nameOverride;
    std::string env = Env("VNK_PROGRAM_NAME");
    if (!env.empty()) return env;
    std::string exe = ExePath();
    const auto slash = exe.rfind('/');
    std::string name = slash == std::string::npos ? exe : exe.substr(slash + 1);
    const auto dot = name.rfind('.');
    // Only the last extension goes: "vnk.bin" gives "vnk", while a leading dot stays, as in
    // ".vnk".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string("vnk") : name;
}

// An empty string turns that override off again.
void SetProgramPath(const std::string& folder, const std::string& name)
{
    g_folderOverride = folder;
    g_nameOverride = name;
}

std::string AfterLastSeparator(const std::string& path)
{
    // Both separators count, whichever system wrote the path; a path ending in one gives an empty
    // name.
    const size_t pos = path.find_last_of("\\/");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns 0 for a regular file that opens for reading, otherwise an errno or one of the kErrName
// codes for the kind of object found.
int RegularFileError(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno ? errno : ENOENT;
    if (S_ISREG(st.st_mode)) {
        // A file the user may not read says so here, not at the read.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno ? errno : EACCES;
        ::close(fd);
        return 0;
    }
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISFIFO(st.st_mode)) return kErrNamePipe;
    if (S_ISSOCK(st.st_mode)) return kErrNameSocket;
    return kErrNameDevice;
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// A folder, pipe or device already holding the name gives false; a name that stat fails on counts
// as free.
bool SettingsWritable(const std::string& path) { return FileExists(path) || !PathExists(path); }

bool FolderWritable(const std::string& folder)
{
    // Creating a file in a folder takes both write and search permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 passes over a leading slash: "/a/b" makes "/a", then "/a/b". The
        // results of mkdir are ignored, since existing parents fail too; the stat at the end
        // decides.
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        if (partial.empty()) continue;
        ::mkdir(partial.c_str(), 0755);
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Only composes the name. UserFolder also creates the folder, which SettingsFolders avoids for its
// extra candidates by calling this.
std::string UserFolderName()
{
    std::string base = Env("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = Env("HOME");
        base = (home.empty() ? std::string("/tmp") : home) + "/.config";
    }
    return base + "/vnk";
}
} // namespace

std::string UserFolder()
{
    std::string folder = UserFolderName();
    MakeFolders(folder);
    return folder;
}

std::string SettingsFolder()
{
    const std::string folder = ProgramFolder();
    // The user's folder is created only when the program's own cannot be written.
    if (FolderWritable(folder)) return folder;
    const std::string user = UserFolder();
    // An existing .cfg keeps a read-only user folder in use, so its settings are still found.
    if (FolderWritable(user) || FileExists(user + "/" + ProgramName() + ".cfg")) return user;
    return folder;
}

std::vector<std::string> SettingsFolders()
{
    // The folder in use comes first; the other candidates follow without duplicates.
    std::vector<std::string> folders{SettingsFolder()};
    for (const std::string& folder : {ProgramFolder(), UserFolderName()})
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    return folders;
}

bool SettingsKept() { return FolderWritable(SettingsFolder()); }

std::string SettingsFile(const std::string& extension)
{
    return SettingsFolder() + "/" + ProgramName() + extension;
}

std::string MapStoredPath(const std::string& path)
{
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string lower = p;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string prefix = "c:/vnk";
    // Compared in lower case but cut from p, so the rest keeps its case: "C:\VNK\Data\a.txt"
    // becomes the user folder plus "/Data/a.txt". The check for a slash or the end keeps "c:/vnk2"
    // from matching.
    if (lower.compare(0, prefix.size(), prefix) == 0 &&
        (lower.size() == prefix.size() || lower[prefix.size()] == '/'))
        return UserFolder() + p.substr(prefix.size());
    return p;
}

std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t sep = path.find_last_of("\\/");
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension, "x.TAR.GZ"
    // gives "gz".
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    std::string e = path.substr(dot + 1);
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

} // namespace vnk
