// The program itself starts without a display and creates its settings files.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ProgramStart, StartsHeadlessAndCreatesTheSettingsFiles)
{
    // Two levels up from the instrument, then src/vnk: /b/tools/instrument gives /b/src/vnk.
    const fs::path exe = fs::path(VNK_INSTRUMENT_PATH).parent_path().parent_path() / "src" / "vnk";
    if (!fs::exists(exe)) GTEST_SKIP() << "program not built: " << exe;
    vnk::test::TempFolder folder;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must not return into the test runner: if execl fails, _exit ends it with 127,
    // which the parent's loop sees as an early exit.
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("VNK_PROGRAM_DIR", folder.Path().c_str(), 1);
        ::setenv("VNK_PROGRAM_NAME", "vnk", 1);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const fs::path cfg = folder.File("vnk.cfg");
    const fs::path secm = fs::path(folder.Path()) / "user" / "vnk" / "secm.cfg";
    bool created = false;
    int status = 0;
    bool exited = false;
    // At most 100 waits of 50 ms, about 5 s, cut short by success or by the program's end.
    for (int i = 0; i < 100 && !created && !exited; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The size check keeps a secm.cfg still being written from counting as created.
        created = fs::exists(cfg) && fs::exists(secm) && fs::file_size(secm) == 228;
        // WNOHANG gives 0 while the program runs; its pid means it has ended and is now reaped.
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    EXPECT_TRUE(created);
    EXPECT_FALSE(exited) << "the program ended at start-up";
    // A reaped pid may belong to another process, so only a running program is signalled and
    // waited for.
    if (!exited) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
    }
}

} // namespace
