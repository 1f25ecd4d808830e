#include "macro/CMacro.h"

#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "settings/CProfileSection.h"

#include <algorithm>
#include <cctype>
#include <cstring>

int32_t CMacro::s_bRunOnOK = 0;

namespace {

const CProfileSection& Section()
{
    static const CProfileSection section("CMacro");
    return section;
}

bool IsMcr(const std::string& type)
{
    if (type.size() != 3) return false;
    std::string t = type;
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "mcr";
}

} // namespace

bool CMacro::LoadMacroFile(const std::string& path, const std::string& type)
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(path, bytes)) {
        vnk::Prompt::BeepAndShow("Can not open file for read.", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
        return false;
    }
    size_t start = 0, n = bytes.size();
    if (IsMcr(type)) {
        vnk::LeReader r(bytes);
        int32_t length = 0;
        r.I32(length);
        start = 4;
        n = length > 0 ? std::min(static_cast<size_t>(length), r.Remaining()) : 0;
    }
    n = std::min<size_t>(n, kMaxMacroText);
    std::string text(reinterpret_cast<const char*>(bytes.data()) + std::min(start, bytes.size()), n);
    text.resize(strnlen(text.c_str(), text.size()));
    m_strMacroText = text;
    return true;
}

bool CMacro::CheckMacro() { return true; }

void CMacro::LoadSettings() { s_bRunOnOK = Section().GetInt("RunOnOK", 0); }

void CMacro::SaveSettings() { Section().WriteInt("RunOnOK", s_bRunOnOK); }
