/*
 * Loads and saves macro text, choosing the format by the extension. Both directions hold the text
 * to the editor's limit, so what is saved here passes the length test when read again. The
 * caller's text is assigned only when a read succeeds.
 */
#include "stage/StageMacro.h"

#include "macro/MacroLine.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"

#include <algorithm>
#include <vector>

namespace {

std::string Extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // Only a dot after the last slash counts: "runs.d/step" has no extension and is saved as
    // "runs.d/step.mcr".
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

} // namespace

int ReadStageMacroFile(const std::string& path, std::string& text)
{
    const std::string ext = Extension(path);
    const bool mcr = macro::SameText(ext, "mcr");
    if (!mcr && !macro::SameText(ext, "txt")) return 7;
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(path, bytes)) return -1;
    if (!mcr) {
        text.assign(bytes.begin(),
                    bytes.begin() + std::min<std::size_t>(bytes.size(), CStageMacro::kTextLimit));
        return 0;
    }
    // Tested before the subtraction below, which is unsigned and would wrap to a huge size for a
    // shorter file.
    if (bytes.size() < 4) return 7;
    // Bytes 5, 1, 0, 0 give a length of 5 + 256 = 261.
    const uint32_t n = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
    // A length the file does not hold, or more than the editor takes, is no macro file.
    if (n > bytes.size() - 4 || n > CStageMacro::kTextLimit) return 7;
    text.assign(bytes.begin() + 4, bytes.begin() + 4 + n);
    return 0;
}

int SaveStageMacroFile(std::string path, const std::string& editorText, int* error)
{
    const std::string text = editorText.substr(0, CStageMacro::kTextLimit);
    const std::string ext = Extension(path);
    if (ext.empty()) {
        path += ".mcr";
        // Only a name completed here is tested; a path that already ends in .mcr goes straight to
        // the write.
        if (vnk::FileExists(path)) return 9;
    } else if (!macro::SameText(ext, "mcr")) {
        return 8;
    }
    vnk::LeWriter w;
    // The length is that of the cut text, so it matches the bytes appended after it.
    w.U32(uint32_t(text.size()));
    std::vector<uint8_t> bytes = w.Data();
    bytes.insert(bytes.end(), text.begin(), text.end());
    return vnk::WriteFileBytes(path, bytes, error) ? 0 : -1;
}
