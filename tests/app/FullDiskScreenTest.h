#pragma once
// A screen test whose program runs beside a small file system of its own (64 KB, mounted
// before the program starts, so the program and its instrument both see it): what a full disk
// does to a command is then tested through the menus. Skipped where no file system can be
// mounted (the test is not root).
#include "ScreenHelpers.h"

#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <memory>

namespace vnk::test {

class FullDiskScreenTest : public SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        disk = std::make_unique<PrivateDisk>(folder.File("disk"), 64);
        if (!disk->Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
        StartSession({"--redox", "--speed", "20"});
    }

    TempFolder folder;
    std::unique_ptr<PrivateDisk> disk;
};

} // namespace vnk::test
