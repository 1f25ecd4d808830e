// Crash recovery as a new user meets it: the program on the settings it makes at its first
// start runs a CV and is killed in the middle of it. The next start ends the run, takes the
// points up in its first window, all but the last second at most, and the windows opened
// after it start empty. So too where the killed copy ran in a process namespace of its own (a
// container) and the next start is in another one, or in the computer's own.
#include "GuiSession.h"
#include "ProgramProcess.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "platform/Paths.h"
#include "platform/PortLock.h"
#include "platform/Profile.h"
#include "platform/SerialPort.h"
#include "run/RetrieveFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class CrashRecovery : public vnk::test::ScreenTest {};

using vnk::test::GuiSession;
using vnk::test::ProgramProcess;
using vnk::test::TraceEntry;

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

// The process namespace of the mark of a run on COM3 (its fifth word) in the settings the
// copies share; empty where none stands.
std::string MarkedNamespace()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string key = std::string("UnderWay@") + host + ":";
    for (const char c : vnk::ComDevicePath(3)) {
        const auto b = static_cast<unsigned char>(c);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", b);
        key += b <= 0x20 || b >= 0x7F || std::string("%=[];").find(c) != std::string::npos
                   ? std::string(hex)
                   : std::string(1, c);
    }
    std::istringstream words(vnk::Profile::GetString("Run", key, ""));
    std::string word;
    for (int k = 0; k < 5; ++k)
        if (!(words >> word)) return "";
    return word;
}

// Waits until no other process holds the device (the killed copies' processes are gone).
void WaitForDeviceFree(const std::string& device)
{
    for (int k = 0; k < 1500 && vnk::DeviceHeldElsewhere(device); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

std::string OwnNamespace()
{
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    const std::string s = n > 0 ? std::string(link, size_t(n)) : "";
    return s.substr(s.find('[') + 1, s.find(']') - s.find('[') - 1);
}

// Whether the trace from `from` on ends with the cell off; its last CELL line to *last.
bool CellLeftOff(const std::vector<TraceEntry>& trace, size_t from, std::string* last)
{
    bool on = true;
    for (size_t k = from; k < trace.size(); ++k)
        if (trace[k].kind == "CELL") {
            on = trace[k].Int("on") == 1;
            *last = trace[k].line;
        }
    return !on;
}

// A copy in a process namespace of its own is killed a few points into its CV. A restart in
// another namespace, or in the computer's own, cannot see whether that copy's process still
// runs, but it holds the instrument's device now: it ends the run, switches the cell off and
// takes the run up.
TEST_F(CrashRecovery, ARunKilledInAContainerIsEndedByARestartInAnotherNamespace)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs process namespaces of its own (root)";
    for (const bool restartInNamespace : {false, true}) {
        SCOPED_TRACE(restartInNamespace ? "restart in a new namespace" : "restart in the host's");
        std::string killed = "the program never started", markedSpace, restartError;
        std::string lastCell = "no CELL line";
        bool leftOff = false;
        GuiSession s({"--redox", "--speed", "2"}, {}, [&] {
            const std::string macro = vnk::ProgramFolder() + "/cv.mac";
            std::ofstream(macro, std::ios::binary) << kKilledCv;
            ProgramProcess first({"/runmacro:" + macro}, {}, ProgramProcess::InOwnNamespace());
            if (!first.Started()) return;
            const std::string retrieve = vnk::SettingsFile(".tmp");
            const auto t0 = std::chrono::steady_clock::now();
            killed = "the run wrote no eight records";
            while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
                struct stat st {};
                if (::stat(retrieve.c_str(), &st) == 0 &&
                    st.st_size >= off_t(kRetrieveHeaderBytes) + 8 * 8) {
                    killed.clear();
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            markedSpace = MarkedNamespace();
            first.Kill();
            WaitForDeviceFree(vnk::ComDevicePath(3));
            if (!restartInNamespace) return;
            // The restart in a namespace of its own ends the run (its box then waits for
            // ever); this session's start then finds nothing left.
            ProgramProcess restart({}, {}, ProgramProcess::InOwnNamespace());
            if (!restart.Started()) {
                restartError = "the restart never started";
                return;
            }
            const auto t1 = std::chrono::steady_clock::now();
            while (!MarkedNamespace().empty() &&
                   std::chrono::steady_clock::now() - t1 < std::chrono::seconds(30))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            restart.Kill();
            WaitForDeviceFree(vnk::ComDevicePath(3));
        });
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_EQ(killed, "");
        ASSERT_EQ(restartError, "");
        EXPECT_NE(markedSpace, OwnNamespace()) << "the killed copy ran in this namespace";
        EXPECT_NE(markedSpace, "");
        leftOff = CellLeftOff(s.Instrument().Trace(), 0, &lastCell);
        EXPECT_TRUE(leftOff) << "the last CELL line: " << lastCell;
        EXPECT_EQ(MarkedNamespace(), "") << "the mark stays";
        if (!restartInNamespace) {
            bool said = false;
            for (const std::string& t : s.Boxes().Texts())
                said = said || t.find("did not reach its end") != std::string::npos;
            EXPECT_TRUE(said) << testing::PrintToString(s.Boxes().Texts());
            EXPECT_EQ(s.Doc().m_strDataTitle, "Retrieval Unsaved");
            EXPECT_GE(s.Doc().m_nPoints, 8);
        }
        std::printf("%s: last CELL line %s, %d points taken up\n",
                    restartInNamespace ? "new namespace" : "host namespace", lastCell.c_str(),
                    restartInNamespace ? -1 : s.Doc().m_nPoints);
    }
}

} // namespace
