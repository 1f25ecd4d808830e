/*
 * Forwards each read and write to vnk::Profile with m_strSection filled in, so callers pass just a
 * key; the writes can be const because they leave this object unchanged.
 */
#include "settings/CProfileSection.h"

#include "platform/Profile.h"

int CProfileSection::GetInt(const std::string& key, int nDefault) const
{
    return vnk::Profile::GetInt(m_strSection, key, nDefault);
}

void CProfileSection::WriteInt(const std::string& key, int nValue) const
{
    vnk::Profile::WriteInt(m_strSection, key, nValue);
}

std::string CProfileSection::GetString(const std::string& key, const std::string& strDefault) const
{
    return vnk::Profile::GetString(m_strSection, key, strDefault);
}

void CProfileSection::WriteString(const std::string& key, const std::string& value) const
{
    vnk::Profile::WriteString(m_strSection, key, value);
}
