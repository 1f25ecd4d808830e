// The instrument information reply as instruments send it: the serial text, the sixteen bytes up
// to their first zero, and the firmware word are kept as they came, whatever follows them; only a
// reply cut short refuses it.
#include "run/InstrumentInfo.h"

#include "link/CSerialLink.h"
#include "link/LinkState.h"
#include "platform/SerialPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sixteen serial bytes as given (the rest zeros, the sixteenth the hardware version 1), the
// firmware word 0x0164 high byte first, then `tail` in place of the date and check bytes.
std::vector<uint8_t> Reply(const std::vector<uint8_t>& serial, const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> r(16, 0);
    std::copy(serial.begin(), serial.end(), r.begin());
    r[15] = 1;
    r.push_back(0x01);
    r.push_back(0x64);
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t n)
{
    bytes.resize(n);
    return bytes;
}

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

const std::vector<uint8_t> kBinaryDate = {2, 6, 1, 2, 2, 9, 0x12, 0x34};

TEST(InstrumentInfoReply, TheSerialIsTheSixteenBytesToTheFirstZeroAndOnlyAShortReplyRefuses)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
        std::string text;
    };
    std::vector<uint8_t> ffFill = Text("SIM00001");
    ffFill.resize(15, 0xFF);
    std::vector<uint8_t> spaceFill = Text("SIM00001");
    spaceFill.resize(15, ' ');
    const std::string ff(7, char(0xFF)), spaces(7, ' ');
    const Case cases[] = {
        {"binary date digits", Reply(Text("SIM00001"), kBinaryDate), true, "SIM00001"},
        {"ASCII date digits", Reply(Text("SIM00001"), Text("261229\x12\x34")), true, "SIM00001"},
        {"0xFF date and check bytes", Reply(Text("SIM00001"), std::vector<uint8_t>(8, 0xFF)), true,
         "SIM00001"},
        {"zero date and check bytes", Reply(Text("SIM00001"), std::vector<uint8_t>(8, 0)), true,
         "SIM00001"},
        {"no check bytes", Reply(Text("SIM00001"), {2, 6, 1, 2, 2, 9}), true, "SIM00001"},
        {"nothing after the firmware word", Reply(Text("SIM00001"), {}), true, "SIM00001"},
        {"a name padded with 0xFF", Reply(ffFill, kBinaryDate), true, "SIM00001" + ff + "\x01"},
        {"a name padded with spaces", Reply(spaceFill, kBinaryDate), true,
         "SIM00001" + spaces + "\x01"},
        {"a name with a space inside", Reply(Text("SIM 01"), kBinaryDate), true, "SIM 01"},
        {"a serial of zeros", Reply({}, kBinaryDate), true, ""},
        {"control bytes are kept as they came", Reply({'S', 0x07, 'M', 0x1B}, kBinaryDate), true,
         "S\x07M\x1B"},
        {"noise past the zero is not looked at", Reply({'S', 'I', 'M', 0, 0x07, 0x9C}, kBinaryDate),
         true, "SIM"},
        {"a garbled serial", Reply({0x9C, 0x3A, 0xE1, 0x41}, kBinaryDate), true,
         "\x9C:\xE1"
         "A"},
        {"0xFF inside a name", Reply({'S', 0xFF, 'M'}, kBinaryDate), true, "S\xFFM"},
        {"the firmware word cut short", Cut(Reply(Text("SIM00001"), {}), 17), false, ""},
        {"the serial cut short", Cut(Reply(Text("SIM00001"), {}), 9), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vnk::LoopbackPair pair = vnk::MakeLoopbackPair();
        g_hComPort = std::move(pair.a);
        std::unique_ptr<vnk::SerialPort> instrument = std::move(pair.b);
        instrument->Write(c.bytes.data(), c.bytes.size(), 0);
        CSerialLink link;
        InstrumentInfoReply reply;
        EXPECT_EQ(ReadInstrumentInfo(link, reply), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(reply.text, c.text);
            EXPECT_EQ(reply.firmwareWord, 0x0164);
        }
        CloseComPort();
    }
}

TEST(InstrumentInfoReply, ASerialOfSixteenBytesKeepsTheSixteenth)
{
    std::vector<uint8_t> bytes = Text("SIM0000000000001");
    bytes.push_back(0x01);
    bytes.push_back(0x64);
    vnk::LoopbackPair pair = vnk::MakeLoopbackPair();
    g_hComPort = std::move(pair.a);
    std::unique_ptr<vnk::SerialPort> instrument = std::move(pair.b);
    instrument->Write(bytes.data(), bytes.size(), 0);
    CSerialLink link;
    InstrumentInfoReply reply;
    EXPECT_TRUE(ReadInstrumentInfo(link, reply));
    EXPECT_EQ(reply.text, "SIM0000000000001");
    EXPECT_EQ(reply.firmwareWord, 0x0164);
    CloseComPort();
}

} // namespace
