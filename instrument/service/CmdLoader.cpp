// Command 110: the firmware loader. It echoes the four entry bytes, sends the go-ahead and
// then takes the Intel HEX text, checking every record's length and checksum, until the
// end-of-file record; then it goes back to normal operation. Without the first entry byte
// for 15 s, a wrong entry byte, or 15 s of silence inside the image, it gives up.
#include "CommandRegistry.h"
#include "InstrumentSession.h"

#include "link/InstrumentProtocol.h"

#include <string>
#include <vector>

using namespace vnk::protocol;

namespace {

constexpr double kLoaderIdleMs = 15000;

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

class LoaderStream : public InstrumentStream {
public:
    bool Step(InstrumentSession& s, double) override
    {
        if (m_lastMs < 0) m_lastMs = s.NowMs();
        if (s.NowMs() - m_lastMs > kLoaderIdleMs) {
            s.Note("LOADER timeout entry=" + std::to_string(m_entry) +
                   " bytes=" + std::to_string(m_bytes));
            return false;
        }
        return true;
    }

    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        m_lastMs = s.NowMs();
        if (m_entry < 4) {
            if (byte != kLoaderEntry[m_entry]) {
                s.Note("LOADER badentry index=" + std::to_string(m_entry) +
                       " byte=" + std::to_string(byte));
                return false;
            }
            s.Send(byte);
            if (++m_entry == 4) {
                s.Send(kLoaderGoAhead);
                s.Note("LOADER entered");
            }
            return true;
        }
        ++m_bytes;
        if (byte != '\r' && byte != '\n') {
            m_line.push_back(char(byte));
            return true;
        }
        return m_line.empty() || TakeRecord(s);
    }

    const char* Name() const override { return "loader"; }

private:
    // False after the end-of-file record.
    bool TakeRecord(InstrumentSession& s)
    {
        std::vector<int> bytes;
        bool good = m_line.size() >= 11 && m_line[0] == ':' && m_line.size() % 2 == 1;
        for (size_t i = 1; good && i + 1 < m_line.size(); i += 2) {
            const int hi = HexValue(m_line[i]), lo = HexValue(m_line[i + 1]);
            good = hi >= 0 && lo >= 0;
            bytes.push_back(hi * 16 + lo);
        }
        int sum = 0;
        for (int b : bytes) sum += b;
        good = good && size_t(bytes[0]) + 5 == bytes.size() && sum % 256 == 0;
        m_line.clear();
        ++m_records;
        if (!good) {
            ++m_badRecords;
            return true;
        }
        if (bytes[3] == 0) m_dataBytes += bytes[0];
        if (bytes[3] != 1) return true;
        s.Note("LOADER image records=" + std::to_string(m_records) +
               " data=" + std::to_string(m_dataBytes) + " bytes=" + std::to_string(m_bytes) +
               " bad=" + std::to_string(m_badRecords) + (m_badRecords ? " damaged" : " ok"));
        return false;
    }

    int m_entry = 0;
    double m_lastMs = -1;
    size_t m_bytes = 0, m_records = 0, m_badRecords = 0, m_dataBytes = 0;
    std::string m_line;
};

// clang-format off
const CommandRegistrar kEnterLoader(kCmdEnterLoader, 0, "enter loader",
    [](InstrumentSession& s, const CommandFrame&) { s.StartStream(std::make_unique<LoaderStream>()); });
// clang-format on

} // namespace
