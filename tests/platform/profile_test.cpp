#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vnk {
namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Profile, KeysLandInReadableSectionsAndReadBackWithoutRegardToCase)
{
    test::TempFolder folder;
    EXPECT_EQ(Profile::GetInt("CRoApp", "ProgramVersion", 7), 7);
    Profile::WriteInt("CRoApp", "ProgramVersion", 100);
    Profile::WriteString("Recent File List", "File1", "/data/a b.bin");
    Profile::WriteInt("CRoApp", "InstrumentModel", -3);
    Profile::WriteInt("CRoApp", "ProgramVersion", 101);
    EXPECT_EQ(FileText(folder.File("vnk.ini")),
              "[CRoApp]\nProgramVersion=101\nInstrumentModel=-3\n\n"
              "[Recent File List]\nFile1=/data/a b.bin\n");
    EXPECT_EQ(Profile::GetInt("croapp", "INSTRUMENTMODEL", 0), -3);
    EXPECT_EQ(Profile::GetString("Recent File List", "File1", ""), "/data/a b.bin");
    EXPECT_EQ(Profile::GetInt("Recent File List", "File1", 5), 5); // no digits
    Profile::DeleteKey("Recent File List", "File1");
    EXPECT_EQ(Profile::GetString("Recent File List", "File1", "none"), "none");
}

// A value written over in place keeps every other byte where it was, whatever the lines end
// with, and the key reads back as 0.
TEST(Profile, AValueClearedInPlaceKeepsTheRestOfTheFile)
{
    test::TempFolder folder;
    const std::string path = folder.File("vnk.ini");
    const struct {
        const char* text;
        const char* after;
    } cases[] = {
        {"[CRoApp]\nUnderWay3=1\n[Run]\nA=1\nUnderWay3= 4242 917 \nB=2\n",
         "[CRoApp]\nUnderWay3=1\n[Run]\nA=1\nUnderWay3=0         \nB=2\n"},
        {"[Run]\r\nA=12\r\nunderway3=4242 917\r\n", "[Run]\r\nA=12\r\nunderway3=0       \r\n"},
        {"[Run]\nUnderWay3=4242 917", "[Run]\nUnderWay3=0       "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_TRUE(Profile::ClearInPlace("Run", "UnderWay3"));
        EXPECT_EQ(FileText(path), c.after);
        EXPECT_EQ(Profile::GetString("Run", "UnderWay3", ""), "0");
        EXPECT_FALSE(Profile::ClearInPlace("Run", "Missing"));
        EXPECT_FALSE(Profile::ClearInPlace("Other", "UnderWay3"));
    }
}

// On a disk with no byte left, where no rewrite can be made, a key still goes into the file
// itself as long as the file's last block has room for it: a new key in the middle of the
// file, a longer value, a shorter one (padded); the other lines stay as they were. A file
// whose last block is full takes nothing and stays as it was.
TEST(Profile, AKeyIsWrittenInPlaceWhereTheDiskHasNoRoomForARewrite)
{
    test::TempFolder folder;
    test::PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    const std::string path = disk.File("vnk.ini");
    Profile::SetPath(path);
    std::ofstream(path, std::ios::binary) << "[CRoApp]\nProgramVersion=100\n\n[Run]\nA=1\n\n"
                                             "[Recent File List]\nFile1=/data/a.bin\n";
    disk.Fill();
    EXPECT_FALSE(Profile::WriteString("Run", "UnderWay@lab:/dev/ttyS2", "4242 917"));
    EXPECT_TRUE(Profile::WriteInPlace("Run", "UnderWay@lab:/dev/ttyS2", "4242 917"));
    EXPECT_EQ(FileText(path), "[CRoApp]\nProgramVersion=100\n\n[Run]\nA=1\n"
                              "UnderWay@lab:/dev/ttyS2=4242 917\n\n"
                              "[Recent File List]\nFile1=/data/a.bin\n");
    EXPECT_TRUE(Profile::WriteInPlace("Run", "UnderWay@lab:/dev/ttyS2", "4242 917 taken"));
    EXPECT_TRUE(Profile::WriteInPlace("Run", "A", "0"));
    EXPECT_TRUE(Profile::WriteInPlace("Other", "B", "2"));
    EXPECT_EQ(FileText(path), "[CRoApp]\nProgramVersion=100\n\n[Run]\nA=0\n"
                              "UnderWay@lab:/dev/ttyS2=4242 917 taken\n\n"
                              "[Recent File List]\nFile1=/data/a.bin\n\n[Other]\nB=2\n");
    EXPECT_TRUE(Profile::WriteInPlace("Run", "UnderWay@lab:/dev/ttyS2", "0"));
    EXPECT_EQ(Profile::GetString("Run", "UnderWay@lab:/dev/ttyS2", ""), "0");
    EXPECT_EQ(Profile::GetString("Recent File List", "File1", ""), "/data/a.bin");

    // The file filled up to the end of its block (a tmpfs block is a page of 4096 bytes).
    const std::string full = "[Run]\nPad=" + std::string(4096 - 11 - 4, 'x') + "\nA=1\n";
    ASSERT_EQ(full.size(), 4096u);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << full;
    disk.Fill();
    EXPECT_FALSE(Profile::WriteInPlace("Run", "UnderWay@lab:/dev/ttyS2", "4242 917"));
    EXPECT_FALSE(Profile::WriteInPlace("Run", "A", "12"));
    EXPECT_EQ(FileText(path), full);
    EXPECT_TRUE(Profile::WriteInPlace("Run", "A", "2")); // no room needed
    Profile::SetPath("");
}

// A profile that is no file of ours (a link to a device that never ends, a pipe that nobody
// writes, a folder, a file far longer than any profile) is read as empty at once, and not
// written over: its keys keep their defaults, a write says it failed, the name stays what it
// was. Each read runs in a thread of its own, so that one that would wait for ever fails the
// test instead (the pipe is then opened for writing once to let it go).
TEST(Profile, ANameThatIsNoProfileGivesTheDefaultsAtOnceAndIsNotWritten)
{
    test::TempFolder folder;
    const std::string link = folder.File("zero.ini"), pipe = folder.File("pipe.ini"),
                      dir = folder.File("dir.ini"), big = folder.File("big.ini");
    // A device of the folder's own that reads as zeros for ever: a writer that replaced what
    // the link points at would replace this one, not the system's.
    // Without root there is none, and that case is left out.
    const std::string zero = folder.File("zero");
    const bool device = ::mknod(zero.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    if (device) {
        ASSERT_EQ(::symlink(zero.c_str(), link.c_str()), 0);
    }
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    {
        std::ofstream out(big, std::ios::binary);
        out << "[CRoApp]\nProgramVersion=5\n";
        out << std::string(size_t(2) << 20, ' ') << '\n';
    }
    const off_t bigSize = off_t(FileText(big).size());
    std::vector<std::string> names = {pipe, dir, big};
    if (device) names.push_back(link);
    for (const std::string& path : names) {
        SCOPED_TRACE(path);
        Profile::SetPath(path);
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int value = 0;
        bool written = true;
        std::thread reader([&] {
            value = Profile::GetInt("CRoApp", "ProgramVersion", 7);
            written = Profile::WriteInt("CRoApp", "ProgramVersion", 8);
            std::lock_guard<std::mutex> lock(m);
            done = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(m);
        const bool inTime = cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; });
        lock.unlock();
        EXPECT_TRUE(inTime) << "the read waited";
        if (!inTime && path == pipe) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        if (inTime || path == pipe) reader.join();
        else reader.detach(); // a device read for ever: the test program ends with it
        EXPECT_EQ(value, 7);
        EXPECT_FALSE(written);
    }
    Profile::SetPath("");
    struct stat st {};
    if (device) {
        ASSERT_EQ(::lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(::lstat(zero.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(big.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, bigSize);
}

TEST(LittleEndian, FieldsAreWrittenLowByteFirstAndShortReadsLeaveTargets)
{
    LeWriter w;
    w.I32(-2);
    w.U16(0x1234);
    w.F32(1.0f);
    w.F64(-2.5);
    const std::vector<uint8_t> expect = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0x80,
                                         0x3F, 0,    0,    0,    0,    0,    0,    0x04, 0xC0};
    EXPECT_EQ(w.Data(), expect);
    LeReader r(expect.data(), expect.size() - 1);
    int32_t i = 0;
    uint16_t u = 0;
    float f = 0;
    double d = 7.0;
    EXPECT_TRUE(r.I32(i) && r.U16(u) && r.F32(f));
    EXPECT_FALSE(r.F64(d));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x1234);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(r.Remaining(), 7u);
}

// A data file is decoded through a window of a few megabytes: fields that straddle its
// edges, blocks taken in place, skips past it and a file shorter than it claims read as
// they would from memory.
TEST(LittleEndian, AFileReadThroughTheWindowGivesWhatMemoryGives)
{
    test::TempFolder folder;
    const std::string path = folder.File("fields.bin");
    // Records of 10 bytes: the 4 MiB window edges fall inside records.
    constexpr int kRecords = 1000003;
    LeWriter w;
    for (int k = 0; k < kRecords; ++k) {
        w.U16(uint16_t(k * 7));
        w.I32(-k);
        w.F32(float(k) * 0.5f);
    }
    const std::vector<uint8_t> bytes = w.Data();
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    LeReader r(fd, bytes.size());
    bool same = true;
    for (int k = 0; k < kRecords / 2 && same; ++k) {
        uint16_t u = 0;
        int32_t i = 0;
        float f = 0;
        same = r.U16(u) && r.I32(i) && r.F32(f) && u == uint16_t(k * 7) && i == -k &&
               f == float(k) * 0.5f;
    }
    EXPECT_TRUE(same);
    // A megabyte in place, across the next window edge.
    const size_t at = r.Pos();
    const uint8_t* block = r.Take(size_t(1) << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::equal(block, block + (size_t(1) << 20), bytes.begin() + long(at)));
    EXPECT_FALSE(r.Skip(bytes.size()));
    ::close(fd);

    // From the first window's start to a record far past its end.
    const int skip_fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(skip_fd, 0);
    LeReader far(skip_fd, bytes.size());
    uint16_t first = 1;
    ASSERT_TRUE(far.U16(first));
    EXPECT_EQ(first, 0);
    int32_t i = 0;
    ASSERT_TRUE(far.Skip(10 * 700000) && far.I32(i));
    EXPECT_EQ(i, -700000);
    ::close(skip_fd);

    // A file that ends before the size it was said to have: the field past its end fails
    // and leaves its target.
    const int short_fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(short_fd, 0);
    LeReader longer(short_fd, bytes.size() + 2);
    ASSERT_TRUE(longer.Skip(bytes.size() - 4));
    float last = 0;
    EXPECT_TRUE(longer.F32(last));
    EXPECT_EQ(last, float(kRecords - 1) * 0.5f);
    uint16_t past = 9;
    EXPECT_FALSE(longer.U16(past));
    EXPECT_EQ(past, 9);
    ::close(short_fd);
}

// Records are handed over in runs that together cover each record once, with its bytes;
// from a file of tens of megabytes the runs come from several threads, and the reads after
// the records go on where they end. A file shorter than it was said to be fails the whole
// read and leaves the position where it was.
TEST(LittleEndian, RecordsComeInDisjointRunsCoveringEachRecordOnce)
{
    test::TempFolder folder;
    const std::string path = folder.File("records.bin");
    constexpr size_t kSize = 12, kCount = 4000037; // 48 MB, runs end inside no record
    LeWriter w;
    w.U16(0xBEEF);
    w.I32(-5);
    for (size_t k = 0; k < kCount; ++k) {
        w.I32(int32_t(k));
        w.F32(float(k) * 0.25f);
        w.U32(uint32_t(k) * 2654435761u);
    }
    w.I32(0x0DDBA11);
    const std::vector<uint8_t> bytes = w.Data();
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    const size_t head = 6;

    struct Seen {
        std::mutex lock;
        std::vector<std::pair<size_t, size_t>> runs;
        std::set<std::thread::id> threads;
        std::vector<uint8_t> copy;
        // The first thread in holds its run until a second thread has taken one, however
        // late a loaded machine lets that one start.
        bool awaitSecond = false;
        std::condition_variable joined;
    };
    auto readAll = [&](LeReader& r, Seen& seen) {
        seen.copy.assign(kSize * kCount, 0);
        return r.Records(kSize, kCount, [&](const uint8_t* b, size_t first, size_t n) {
            std::copy_n(b, n * kSize, seen.copy.begin() + long(first * kSize));
            std::unique_lock<std::mutex> hold(seen.lock);
            seen.runs.emplace_back(first, n);
            seen.threads.insert(std::this_thread::get_id());
            seen.joined.notify_all();
            if (std::exchange(seen.awaitSecond, false))
                seen.joined.wait_for(hold, std::chrono::seconds(20),
                                     [&] { return seen.threads.size() > 1; });
        });
    };
    auto expectCovered = [&](Seen& seen) {
        std::sort(seen.runs.begin(), seen.runs.end());
        size_t next = 0;
        for (const auto& [first, n] : seen.runs) {
            EXPECT_EQ(first, next);
            EXPECT_GT(n, 0u);
            next = first + n;
        }
        EXPECT_EQ(next, kCount);
        EXPECT_TRUE(std::equal(seen.copy.begin(), seen.copy.end(), bytes.begin() + long(head)));
    };

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    LeReader r(fd, bytes.size());
    uint16_t u = 0;
    int32_t i = 0;
    ASSERT_TRUE(r.U16(u) && r.I32(i)); // the window now holds bytes of the records too
    cpu_set_t set;
    CPU_ZERO(&set);
    const bool processors = ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
    Seen fromFile;
    fromFile.awaitSecond = processors;
    ASSERT_TRUE(readAll(r, fromFile));
    expectCovered(fromFile);
    if (processors) {
        EXPECT_GT(fromFile.threads.size(), 1u);
    }
    int32_t tail = 0;
    EXPECT_TRUE(r.I32(tail));
    EXPECT_EQ(tail, 0x0DDBA11);
    EXPECT_TRUE(r.AtEnd());
    ::close(fd);

    LeReader memory(bytes);
    ASSERT_TRUE(memory.Skip(head));
    Seen fromMemory;
    ASSERT_TRUE(readAll(memory, fromMemory));
    expectCovered(fromMemory);
    EXPECT_TRUE(memory.I32(tail));
    EXPECT_EQ(tail, 0x0DDBA11);
    EXPECT_FALSE(memory.Records(kSize, 1, [](const uint8_t*, size_t, size_t) {}));

    // Said to be a megabyte longer than it is: the last pieces are not there.
    const int short_fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(short_fd, 0);
    LeReader longer(short_fd, bytes.size() + (size_t(1) << 20));
    ASSERT_TRUE(longer.Skip(head));
    Seen cut;
    EXPECT_FALSE(longer.Records(kSize, kCount + 80000, [&](const uint8_t*, size_t, size_t) {}));
    EXPECT_EQ(longer.Pos(), head);
    ASSERT_TRUE(readAll(longer, cut));
    expectCovered(cut);
    EXPECT_TRUE(longer.I32(tail));
    EXPECT_EQ(tail, 0x0DDBA11);
    ::close(short_fd);

    // Through a pipe, which cannot tell its offset: the same records in order, then the
    // tail; a pipe that closes early fails the read.
    for (const size_t sent : {bytes.size(), head + kSize * 1000}) {
        SCOPED_TRACE(sent);
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&] {
            size_t done = 0;
            while (done < sent) {
                const ssize_t n = ::write(ends[1], bytes.data() + done, sent - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            ::close(ends[1]);
        });
        LeReader piped(ends[0], bytes.size());
        ASSERT_TRUE(piped.U16(u) && piped.I32(i));
        Seen fromPipe;
        const bool whole = readAll(piped, fromPipe);
        EXPECT_EQ(whole, sent == bytes.size());
        if (whole) {
            expectCovered(fromPipe);
            EXPECT_TRUE(piped.I32(tail));
            EXPECT_EQ(tail, 0x0DDBA11);
        } else {
            EXPECT_FALSE(piped.I32(tail));
        }
        uint8_t rest[4096]; // whatever the reader left, so the writer is never stuck
        while (::read(ends[0], rest, sizeof rest) > 0) {
        }
        writer.join();
        ::close(ends[0]);
    }
}

} // namespace
} // namespace vnk
