// Crash recovery as a new user meets it: the program on the settings it makes at its first
// start runs a CV and is killed in the middle of it. The next start ends the run, takes the
// points up in its first window, all but the last second at most, and the windows opened
// after it start empty.
#include "GuiSession.h"
#include "ProgramProcess.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

class CrashRecovery : public vnk::test::ScreenTest {};

using vnk::test::GuiSession;
using vnk::test::ProgramProcess;

// Ten segments of 1 V at 0.1 V/s, a point each 2 mV: far longer than the test waits.
const char* const kKilledCv = "tech: cv\r\nei: 0\r\neh: 0.5\r\nel: -0.5\r\nef: 0\r\nv: 0.1\r\n"
                              "si: 0.002\r\ncl: 10\r\npn: p\r\nsens: 1e-5\r\nqt: 0\r\nrun\r\n";

TEST_F(CrashRecovery, ARunKilledMidCvIsTakenUpOnceInTheFirstWindowAfterTheRestart)
{
    using Clock = std::chrono::steady_clock;
    size_t recordsSecondBefore = 0;
    std::string killed = "the program never started";
    GuiSession s({"--redox", "--speed", "2"}, {}, [&] {
        // The first start makes a new user's settings; its macro runs the CV on COM3.
        const std::string macro = vnk::ProgramFolder() + "/cv.mac";
        std::ofstream(macro, std::ios::binary) << kKilledCv;
        ProgramProcess first({"/runmacro:" + macro});
        if (!first.Started()) return;
        const std::string retrieve = vnk::SettingsFile(".tmp");
        std::vector<std::pair<Clock::time_point, off_t>> seen;
        const auto t0 = Clock::now();
        // Killed once the file has held a hundred points for over a second, and grown past
        // two hundred.
        Clock::time_point hundred{};
        killed = "the run wrote no retrieve file";
        while (Clock::now() - t0 < std::chrono::seconds(60)) {
            struct stat st {};
            const off_t size = ::stat(retrieve.c_str(), &st) == 0 ? st.st_size : 0;
            seen.emplace_back(Clock::now(), size);
            if (size > off_t(kRetrieveHeaderBytes) + 8 * 100 && hundred == Clock::time_point{})
                hundred = seen.back().first;
            if (size > off_t(kRetrieveHeaderBytes) + 8 * 200 && hundred != Clock::time_point{} &&
                seen.back().first - hundred > std::chrono::milliseconds(1200)) {
                killed.clear();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const auto killedAt = Clock::now();
        first.Kill();
        for (const auto& p : seen)
            if (killedAt - p.first >= std::chrono::seconds(1) &&
                p.second > off_t(kRetrieveHeaderBytes))
                recordsSecondBefore = size_t(p.second - off_t(kRetrieveHeaderBytes)) / 8;
    });
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_EQ(killed, "");

    CRoDoc& first = s.Doc();
    EXPECT_EQ(first.m_strDataTitle, "Retrieval Unsaved");
    EXPECT_GE(size_t(first.m_nPoints), recordsSecondBefore) << "more than a second of the run lost";
    EXPECT_GT(recordsSecondBefore, 100u);

    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(s.ChooseMenu("File", "New"));
        ASSERT_NE(&s.Doc(), &first);
        EXPECT_EQ(s.Doc().m_nPoints, 0);
        EXPECT_NE(s.Doc().m_strDataTitle, "Retrieval Unsaved");
    }
    // The command takes it up where it is asked for.
    ASSERT_TRUE(s.ChooseMenu("File", "Retrieve"));
    EXPECT_EQ(s.Doc().m_nPoints, first.m_nPoints);
    EXPECT_EQ(s.Doc().m_strDataTitle, "Retrieval Unsaved");
}

} // namespace
