#pragma once
// Writing a file so that a failed write never destroys the one on disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vnk {

// Writes the file under a temporary name in its folder, flushes it to the disk and only then
// renames it over `path`: a write that fails (a full disk, no permission, no such folder)
// leaves any file of that name as it was. A name that stands for a device or a pipe is
// written into, never replaced. On failure `error`, when given, gets the errno of the step
// that failed.
bool ReplaceFileBytes(const std::string& path, const void* data, size_t size, int* error = nullptr);
bool ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                      int* error = nullptr);
// The same for bytes made as they are written: `fill` writes them into the open temporary file
// and gives 0, or the errno of the write that failed.
bool ReplaceFileWith(const std::string& path, const std::function<int(int fd)>& fill,
                     int* error = nullptr);
// Removes the temporary files that replacements of `path` left beside it when they were
// killed before their rename: those at least `olderThanSeconds` old that no write going on
// holds.
void RemoveStaleReplacements(const std::string& path, int olderThanSeconds = 60);
// The reason of a failed write in the user's words ("The disk is full." ...).
std::string WriteFailureReason(int error);
// "Can not open file for write." and the reason on the next line.
std::string CannotWriteText(int error);
// The reason a file could not be read, in the user's words ("The file does not exist." ...).
std::string ReadFailureReason(int error);
// "Can not read <path>." and the reason on the next line.
std::string CannotReadText(const std::string& path, int error);
// "Can not open file for read." and the reason on the next line.
std::string CannotOpenForReadText(int error);
// CannotWriteText in a box titled "Error" with an OK button.
void ShowCannotWrite(int error);
// Writes the file as ReplaceFileBytes does; a failure shows CannotWriteText in a box titled
// "Error" and gives false.
bool WriteFileOrTell(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace vnk
