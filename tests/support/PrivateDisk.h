#pragma once
// A small file system of the test's own: a tmpfs mounted on a folder in a mount namespace of
// this thread (and whatever it starts later) only, so nothing stays mounted whatever becomes
// of the test. It needs root; Mounted() says whether it could be made.
//   PrivateDisk disk(folder.File("disk"), 64);
//   if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
//   disk.Fill();            // no byte left
//   disk.MakeReadOnly();    // or: writing refused
#include <string>
#include <vector>

namespace vnk::test {

class PrivateDisk {
public:
    PrivateDisk(std::string folder, int sizeKb);
    ~PrivateDisk();
    PrivateDisk(const PrivateDisk&) = delete;
    PrivateDisk& operator=(const PrivateDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Folder() const { return m_folder; }
    std::string File(const std::string& name) const { return m_folder + "/" + name; }

    // Writes filler files until the disk has no byte left.
    void Fill();
    bool MakeReadOnly();
    bool MakeWritable();
    // The names in the folder, sorted.
    std::vector<std::string> Names() const;

private:
    std::string m_folder;
    int m_sizeKb;
    bool m_mounted = false;
};

} // namespace vnk::test
