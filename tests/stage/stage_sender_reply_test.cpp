// The stage sender's bounded reply read against a port whose reply comes while the program is
// held back past the limit.
#include "stage/CStageSender.h"

#include "link/CSerialLink.h"
#include "link/LinkState.h"
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The first look at the input takes `stallMs` and finds nothing, as when the machine holds
// the program back; the reply byte is there at the next look.
class HeldBackPort : public vnk::SerialPort {
public:
    explicit HeldBackPort(uint32_t stallMs) : m_stallMs(stallMs) {}
    vnk::PortConfig Configure(int) override { return vnk::PortConfig::Ok; }
    size_t Write(const uint8_t*, size_t n, uint32_t) override { return n; }

protected:
    void CollectArrived() const override
    {
        if (m_looks++ == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_stallMs));
            return;
        }
        const uint8_t reply = 0x42;
        m_in->Push(&reply, 1);
    }

private:
    uint32_t m_stallMs;
    mutable int m_looks = 0;
};

TEST(StageSenderReply, AByteThatCameWhileTheProgramWasHeldBackIsTaken)
{
    g_hComPort = std::make_unique<HeldBackPort>(60);
    CSerialLink link;
    CStageSender sender(link);
    EXPECT_EQ(sender.ReadStatus(20), 0x42) << "the late look after the limit was not taken";
    CloseComPort();
}

} // namespace
