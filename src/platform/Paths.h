#pragma once
// Where the program keeps its files. The profile (".ini"), the binary settings (".cfg") and
// the retrieve file (".tmp") are named after the executable and live beside it; when that
// folder is not writable, in the per-user folder $XDG_CONFIG_HOME/vnk (default ~/.config/vnk).
// The drive folder "c:\vnk" of stored paths maps to that same per-user folder.
#include <string>
#include <vector>

namespace vnk {

// Folder holding the executable (no trailing slash). VNK_PROGRAM_DIR overrides it.
std::string ProgramFolder();
// Executable name without folder and extension ("vnk"). VNK_PROGRAM_NAME overrides it.
std::string ProgramName();
// Tests and tools may pin both; an empty string returns to the defaults.
void SetProgramPath(const std::string& folder, const std::string& name);

// The per-user folder ($XDG_CONFIG_HOME/vnk), created on demand.
std::string UserFolder();
// Folder for the program's own files: the program folder when writable, else UserFolder()
// when writable. When neither is, the one that holds the settings file (UserFolder() first),
// else the program folder: the settings found are read, though none will be kept.
std::string SettingsFolder();
// Every folder SettingsFolder() chooses from, SettingsFolder() first: a start before this one
// may have kept its files in another of them (the program folder, before it turned read-only).
std::vector<std::string> SettingsFolders();
// Whether SettingsFolder() can be written, so that settings changed are kept.
bool SettingsKept();
// SettingsFolder()/ProgramName() + extension, e.g. SettingsFile(".ini").
std::string SettingsFile(const std::string& extension);

// Maps a stored Windows-style path ("c:\vnk\secm.cfg", "C:/VNK/x") to this machine:
// the "c:\vnk" folder becomes UserFolder(), backslashes become slashes. Other paths keep
// their text with slashes.
std::string MapStoredPath(const std::string& path);

// The file name of a path: what follows its last slash or backslash (all of it when none).
std::string AfterLastSeparator(const std::string& path);

bool FileExists(const std::string& path);
// Why a name cannot be read as a file: 0 for a regular file that opens for reading; else the
// errno of the look-up or the open (ENOENT, ELOOP, EACCES ...), EISDIR for a folder, or one of the
// codes below for a name that is something else. ReadFailureReason (platform/SafeWrite.h) puts each
// in words.
enum : int { kErrNamePipe = -1001, kErrNameDevice = -1002, kErrNameSocket = -1003 };
int RegularFileError(const std::string& path);
// Whether anything (a file, a folder, a device) goes by the name, links followed.
bool PathExists(const std::string& path);
// Whether a file of settings may be written under the name: nothing goes by it yet, or a
// regular file does (a device or a pipe a damaged profile points at is not replaced).
bool SettingsWritable(const std::string& path);
bool FolderWritable(const std::string& folder);
bool MakeFolders(const std::string& folder);
// The file name's extension in lower case, without the dot ("" when it has none).
std::string LowerExtension(const std::string& path);

} // namespace vnk
