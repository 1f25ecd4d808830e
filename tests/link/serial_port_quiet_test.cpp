// The serial port's input queue: where the line fell quiet, told from the bytes' arrival.
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Where the line fell quiet is told from when the bytes arrived, not from when the reader
// looks: a pause between two batches counts however late they are read; bytes of one batch
// never do, nor a pause that ended before `since`.
TEST(SerialPortRing, QuietAfterReadGoesByTheBytesArrival)
{
    vnk::LoopbackPair pair = vnk::MakeLoopbackPair();
    const auto send = [&](std::vector<uint8_t> b) { pair.b->Write(b.data(), b.size(), 0); };
    const auto take = [&](size_t n) {
        std::vector<uint8_t> out(n);
        return pair.a->Read(out.data(), n);
    };
    using std::chrono::milliseconds;
    const auto start = std::chrono::steady_clock::now();
    send({1, 2});
    std::this_thread::sleep_for(milliseconds(6));
    send({3, 4});
    // Read late, after both batches came: the 6 ms between them still shows.
    ASSERT_EQ(take(1), 1u);
    EXPECT_FALSE(pair.a->QuietAfterRead(start, 2)) << "inside a batch";
    ASSERT_EQ(take(1), 1u);
    EXPECT_TRUE(pair.a->QuietAfterRead(start, 2)) << "between the batches";
    ASSERT_EQ(take(2), 2u);
    // A pause that ended before `since` is not one after it.
    std::this_thread::sleep_for(milliseconds(6));
    send({5});
    std::this_thread::sleep_for(milliseconds(3));
    EXPECT_FALSE(pair.a->QuietAfterRead(std::chrono::steady_clock::now(), 2));
    ASSERT_EQ(take(1), 1u);
    // Nothing more comes: quiet once the time has passed.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(pair.a->QuietAfterRead(asked, 2));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, milliseconds(2));
}

} // namespace
