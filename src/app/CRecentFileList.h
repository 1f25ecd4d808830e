#pragma once
// The recent-file list of the File menu: at most eight paths, newest first, kept in the
// profile section "Recent File List" as "File1" .. "File8".
#include <string>
#include <vector>

class CRecentFileList {
public:
    explicit CRecentFileList(int nSize = 8) : m_nSize(nSize) {}

    void Add(const std::string& path);
    void Remove(int index);
    const std::vector<std::string>& Items() const { return m_items; }

    void ReadList();
    void WriteList() const;

private:
    int m_nSize;
    std::vector<std::string> m_items;
};
