#include "app/CRecentFileList.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {
const char kSection[] = "Recent File List";
std::string Key(int i) { return "File" + std::to_string(i + 1); }
} // namespace

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty()) return;
    m_items.erase(std::remove(m_items.begin(), m_items.end(), path), m_items.end());
    m_items.insert(m_items.begin(), path);
    if (static_cast<int>(m_items.size()) > m_nSize) m_items.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_items.size()))
        m_items.erase(m_items.begin() + index);
}

void CRecentFileList::ReadList()
{
    m_items.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const std::string p = vnk::Profile::GetString(kSection, Key(i), "");
        if (!p.empty()) m_items.push_back(p);
    }
}

void CRecentFileList::WriteList() const
{
    for (int i = 0; i < m_nSize; ++i) {
        if (i < static_cast<int>(m_items.size()))
            vnk::Profile::WriteString(kSection, Key(i), m_items[static_cast<size_t>(i)]);
        else vnk::Profile::DeleteKey(kSection, Key(i));
    }
}
