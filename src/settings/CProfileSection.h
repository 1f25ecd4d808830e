#pragma once
// One section of the profile file: every read and write names this object's section.
#include <string>

class CProfileSection {
public:
    explicit CProfileSection(std::string section) : m_strSection(std::move(section)) {}

    int GetInt(const std::string& key, int nDefault) const;
    void WriteInt(const std::string& key, int nValue) const;
    std::string GetString(const std::string& key, const std::string& strDefault) const;
    void WriteString(const std::string& key, const std::string& value) const;

    const std::string& Section() const { return m_strSection; }

private:
    std::string m_strSection;
};
