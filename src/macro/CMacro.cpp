/*
 * Loads, saves and syntax-checks macro text. Files pass through an in-memory buffer, m_file, which
 * Transfer reads or appends to according to m_bReading. The check takes m_strCheckText apart line
 * by line, and CheckMacroLine cleans each line with the macro:: helpers, looks its keyword up in
 * the shared table and tests the value as the entry demands. State carries over from line to line:
 * the folder and the override flag affect later file names, and an open "for" is remembered until
 * a "next". The first failure shows a message and ends the check.
 */
#include "macro/CMacro.h"

#include "macro/MacroKeywords.h"
#include "macro/MacroLine.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "settings/CProfileSection.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int32_t CMacro::s_bRunOnOK = 0;

namespace {

const CProfileSection& Section()
{
    static const CProfileSection section("CMacro");
    return section;
}

// The rule is built on first call, so it can be installed at any point of start-up. It begins
// empty, and callers must test it before invoking it.
CMacro::TechniqueRule& Rule()
{
    static CMacro::TechniqueRule rule;
    return rule;
}

// Returns the extension without its dot. A dot that belongs to a folder does not count: "v1.2/run"
// has no extension.
std::string Extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

// "%f": fixed point with six decimals, whatever the locale.
std::string Fixed6(float v)
{
    // Even the largest float fits: 39 digits, a sign, the point and six decimals make 47
    // characters.
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 6);
    if (r.ec != std::errc()) return std::string("inf");
    return std::string(buf, r.ptr);
}

void ErrorBox(const char* text) { vnk::Prompt::MessageBox(text, "Error", vnk::MB_OK); }

enum class Probe { Created, Exists, Failed };

// Whether a file of the path exists, or could be created: a probe file made for the test
// (created exclusively, so an existing file is never touched) is deleted again at once.
Probe ProbeFile(const std::string& path)
{
    if (vnk::FileExists(path)) return Probe::Exists;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // EEXIST means the file appeared after the test above, so it counts as existing, not as a
    // failure.
    if (fd < 0) return errno == EEXIST ? Probe::Exists : Probe::Failed;
    ::close(fd);
    ::unlink(path.c_str());
    return Probe::Created;
}

} // namespace

// ---- files ----------------------------------------------------------------------------

void CMacro::Transfer(void* buffer, std::size_t nCount)
{
    // A read past the end supplies what is left and fills the rest with zeros, so callers always
    // get nCount defined bytes. The inner min keeps the subtraction from wrapping below zero.
    if (m_bReading) {
        const std::size_t n =
            std::min(nCount, m_file.bytes.size() - std::min(m_file.pos, m_file.bytes.size()));
        if (n) std::memcpy(buffer, m_file.bytes.data() + m_file.pos, n);
        if (n < nCount) std::memset(static_cast<char*>(buffer) + n, 0, nCount - n);
        m_file.pos += n;
    } else {
        m_file.bytes.append(static_cast<const char*>(buffer), nCount);
    }
}

bool CMacro::LoadMacroFile(const std::string& path, const std::string& type)
{
    // Only a regular file is read, and no more of it than a macro keeps (with the count of a
    // binary macro): a pipe or a device would be read until a writer comes or memory runs out.
    std::vector<uint8_t> bytes;
    int error = vnk::RegularFileError(path);
    // A read that fails without giving a reason is reported as EIO; otherwise error would stay 0
    // and the failure would pass for success.
    if (!error && !vnk::ReadFileBytesUpTo(path, bytes, kMaxMacroText + 4, &error) && !error)
        error = EIO;
    if (error) {
        vnk::Prompt::MessageBox(vnk::CannotReadText(path, error), "Error", vnk::MB_OK);
        return false;
    }
    m_file.bytes.assign(bytes.begin(), bytes.end());
    m_file.pos = 0;
    m_bReading = 1;
    std::size_t n = m_file.bytes.size();
    if (macro::SameText(type, "mcr")) {
        uint8_t count[4];
        Transfer(count, 4);
        // The count is put together byte by byte, low byte first, so the host's byte order does
        // not matter. If it states 5 but only 3 bytes follow, n becomes 3.
        const uint32_t stated = uint32_t(count[0]) | uint32_t(count[1]) << 8 |
                                uint32_t(count[2]) << 16 | uint32_t(count[3]) << 24;
        // The count never reaches past the bytes that follow it.
        n = std::min<std::size_t>(stated, m_file.bytes.size() -
                                              std::min<std::size_t>(4, m_file.bytes.size()));
    }
    n = std::min<std::size_t>(n, kMaxMacroText);
    std::string text(n, '\0');
    Transfer(text.data(), n);
    // The text ends at the first zero byte, even if the count went further.
    text.resize(strnlen(text.c_str(), text.size()));
    // m_strMacro is replaced only here, so a failed load leaves the earlier macro in place.
    m_strMacro = text;
    m_file = MemoryFile();
    return true;
}

bool CMacro::ReadMacro(const std::string& path) { return LoadMacroFile(path, Extension(path)); }

bool CMacro::SaveMacro(std::string path, int filterIndex, const std::string& editorText)
{
    // Text beyond the limit is cut off without a message, which keeps the file within what
    // LoadMacroFile accepts.
    const std::string text = editorText.substr(0, kMaxMacroText);
    std::string ext = Extension(path);
    if (ext.empty()) {
        ext = filterIndex == 1 ? "txt" : "mcr";
        path += "." + ext;
        // Adding the extension produced a name the caller did not pass in, so an existing file is
        // refused. A path that came with its own extension gets no such test.
        if (vnk::FileExists(path)) {
            ShowMacroError(MACRO_ERR_SAVE_EXISTS);
            return false;
        }
    } else if (!macro::SameText(ext, "mcr") && !macro::SameText(ext, "txt")) {
        ShowMacroError(MACRO_ERR_EXTENSION);
        return false;
    }
    m_file = MemoryFile();
    m_bReading = 0;
    if (macro::SameText(ext, "mcr")) {
        const uint32_t n = static_cast<uint32_t>(text.size());
        // Low byte first, as LoadMacroFile expects: a text of 300 bytes is preceded by 2C 01 00
        // 00.
        const uint8_t count[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        Transfer(const_cast<uint8_t*>(count), 4);
    }
    Transfer(const_cast<char*>(text.data()), text.size());
    const std::vector<uint8_t> bytes(m_file.bytes.begin(), m_file.bytes.end());
    m_file = MemoryFile();
    int error = 0;
    if (!vnk::WriteFileBytes(path, bytes, &error)) {
        ErrorBox(vnk::CannotWriteText(error).c_str());
        return false;
    }
    return true;
}

// ---- the check ------------------------------------------------------------------------

void CMacro::SetTechniqueRule(TechniqueRule rule) { Rule() = std::move(rule); }

// Messages about a macro line are prefixed with its number and text, while those about the file
// itself clear the line flag and stand alone. The file messages use m_strFileName, so it must be
// set before they are shown. An unknown code gives an empty string.
std::string CMacro::MacroErrorText(int code, float low, float high) const
{
    std::string detail;
    bool line = true;
    switch (code) {
    case MACRO_ERR_RANGE:
        detail = "Parameter range between " + Fixed6(low) + " and " + Fixed6(high) + ".";
        break;
    case MACRO_ERR_PN: detail = "Parameter should be <p> or <n>."; break;
    case MACRO_ERR_INVALID: detail = "Invalid command."; break;
    case MACRO_ERR_NO_FILENAME: detail = "Filename has to be provided."; break;
    case MACRO_ERR_FILE_EXISTS: detail = "File " + m_strFileName + " already exists."; break;
    case MACRO_ERR_TECHNIQUE: detail = "Invalid technique for this model."; break;
    case MACRO_ERR_NOT_MACRO_FILE:
        detail = "Not a macro file.";
        line = false;
        break;
    case MACRO_ERR_EXTENSION:
        detail = "File must have the extension .mcr or .txt";
        line = false;
        break;
    case MACRO_ERR_SAVE_EXISTS:
        detail = "File exists, please select from list directory.";
        line = false;
        break;
    case MACRO_ERR_XYZ: detail = "Parameter should be <x>, <y> or <z>."; break;
    case MACRO_ERR_IE: detail = "Parameter should be <i> or <E>."; break;
    case MACRO_ERR_CANNOT_CREATE:
        detail = "File " + m_strFileName +
                 " can not be created, please check if the file folder is valid.";
        break;
    case MACRO_ERR_NOT_NUMBER: detail = "Parameter should be a number."; break;
    case MACRO_ERR_FOR_WITHOUT_NEXT: detail = "For without Next."; break;
    default: return std::string();
    }
    if (!line) return detail;
    return "Error in line " + std::to_string(m_nLine) + ": " + m_strLine + "\n" + detail;
}

void CMacro::ShowMacroError(int code, float low, float high)
{
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox(MacroErrorText(code, low, high), "Macro Error",
                            vnk::MB_OK | vnk::MB_ICONWARNING);
}

bool CMacro::CheckRange(float low, float high)
{
    // Both limits are allowed. Written this way round, the test also refuses a NaN, for which each
    // comparison is false.
    if (low <= m_fValue && m_fValue <= high) return true;
    ShowMacroError(MACRO_ERR_RANGE, low, high);
    return false;
}

// Uses up m_strCheckText as it goes: each line is erased once copied to m_strLine, so the caller
// must fill it again before another check. Text that ends in a line feed has one more, empty line:
// "a\nb\n" is checked as three lines.
bool CMacro::CheckMacro()
{
    m_nLine = 0;
    m_nForLine = 0;
    for (;;) {
        ++m_nLine;
        const std::size_t lf = m_strCheckText.find('\n');
        const bool last = lf == std::string::npos;
        m_strLine = last ? m_strCheckText : m_strCheckText.substr(0, lf);
        if (!last) m_strCheckText.erase(0, lf + 1);
        if (!CheckMacroLine()) return false;
        if (!last) continue;
        if (!m_nForLine) return true;
        // A loop that is never closed would run its lines once: named by its "for" line.
        m_nLine = m_nForLine;
        m_strLine = m_strForLine;
        ShowMacroError(MACRO_ERR_FOR_WITHOUT_NEXT);
        return false;
    }
}

// Builds the full name from the folder in force and the line's value. With folder "C:\data", value
// "run1.dat" and extension ".bin", it tests "C:\data\run1.bin" after MapStoredPath.
bool CMacro::CheckFile(const std::string& extension)
{
    const std::string base = macro::SaveFileBase(m_strFolder, m_strValue, &m_strFileName);
    if (m_strFileName.empty()) {
        ShowMacroError(MACRO_ERR_NO_FILENAME);
        return false;
    }
    // Until here m_strFileName held only the bare name, for the test on empty. Now it becomes the
    // full path, which the messages below quote.
    m_strFileName = vnk::MapStoredPath(base + extension);
    switch (ProbeFile(m_strFileName)) {
    case Probe::Created: return true;
    case Probe::Exists:
        // The override excuses only an existing file; one that cannot be created still fails.
        if (m_bFileOverride) return true;
        ShowMacroError(MACRO_ERR_FILE_EXISTS);
        return false;
    case Probe::Failed: break;
    }
    ShowMacroError(MACRO_ERR_CANNOT_CREATE);
    return false;
}

bool CMacro::CheckMacroLine()
{
    m_strKeyword.clear();
    m_strValue.clear();
    m_strLine = macro::CutComments(m_strLine);
    std::string keyword;
    macro::SplitLine(m_strLine, keyword, m_strValue);
    // A line from a file with CR LF endings still carries its CR. It is removed here because file
    // and folder values skip FilterValue, which would drop it; the keyword loses its own in
    // FilterKeyword.
    if (!m_strValue.empty() && m_strValue.back() == '\r') m_strValue.pop_back();
    m_strKeyword = macro::FilterKeyword(keyword);

    const SMacroKeyword* k = FindMacroKeyword(m_strKeyword);
    // Folder and file values are handled before FilterValue, which would strip the separators and
    // blanks out of a path.
    if (k && k->check == EMacroCheck::Folder) {
        m_strValue = macro::TrimSpaces(m_strValue);
        // SaveFileBase adds a backslash between folder and name, so one at the end is removed to
        // avoid doubling it.
        if (!m_strValue.empty() && m_strValue.back() == '\\') m_strValue.pop_back();
        m_strFolder = m_strValue;
        return true;
    }
    if (k && k->check == EMacroCheck::File) {
        const bool save = macro::SameText(m_strKeyword, "save"),
                   tsave = macro::SameText(m_strKeyword, "tsave");
        if (save || tsave) m_strValue = macro::TrimSpaces(m_strValue);
        return CheckFile(save ? ".bin" : tsave ? ".txt" : "");
    }
    // The range test relies on Note, Header and ReadInfoAgain standing next to each other in
    // EMacroAction. An action inserted between them would skip the value check too.
    if (k && k->check == EMacroCheck::Any && k->action >= EMacroAction::Note &&
        k->action <= EMacroAction::ReadInfoAgain)
        return true; // the text keywords: the value is not looked at
    m_strValue = macro::FilterValue(m_strValue, false);
    m_fValue = macro::ToNumber(m_strValue);
    if (k && macro::SameText(m_strKeyword, "for")) {
        // The line is remembered before its value is checked, and any "next" clears it. Line
        // numbers start at 1, which leaves 0 free to mean that no loop is open.
        m_nForLine = m_nLine;
        m_strForLine = m_strLine;
    } else if (k && macro::SameText(m_strKeyword, "next")) {
        m_nForLine = 0;
    }
    if (!k) {
        // Remarks and empty lines pass; any other word is not a command.
        if (m_strKeyword.empty() || m_strKeyword[0] == '\\' || m_strKeyword[0] == '/' ||
            m_strKeyword[0] == '-')
            return true;
        ShowMacroError(MACRO_ERR_INVALID);
        return false;
    }
    switch (k->check) {
    case EMacroCheck::Any: return true;
    case EMacroCheck::Override: m_bFileOverride = 1; return true;
    case EMacroCheck::Range:
        // A value is a number or nothing (an empty value reads as 0); a word is a mistake
        // that would otherwise set the parameter to 0.
        if (!m_strValue.empty() && !macro::StartsWithNumber(m_strValue)) {
            ShowMacroError(MACRO_ERR_NOT_NUMBER);
            return false;
        }
        return CheckRange(k->fLow, k->fHigh);
    case EMacroCheck::Words:
        if (MacroWordIndex(*k, m_strValue) >= 0) return true;
        ShowMacroError(k->nWordError);
        return false;
    case EMacroCheck::Technique:
        // The rule is tested first because calling an empty std::function throws. With none
        // installed the line fails with the technique message.
        if (Rule() && Rule()(m_strValue)) return true;
        ShowMacroError(MACRO_ERR_TECHNIQUE);
        return false;
    // Both kinds have returned above; the cases are listed so that the switch names every check.
    case EMacroCheck::Folder:
    case EMacroCheck::File: break;
    }
    return true;
}

void CMacro::LoadSettings() { s_bRunOnOK = Section().GetInt("RunOnOK", s_bRunOnOK); }

void CMacro::SaveSettings() { Section().WriteInt("RunOnOK", s_bRunOnOK); }
