/*
 * Queues received bytes in a mutex-guarded ring with their arrival times, and chooses the port
 * object behind a COM number. Bytes enter from a port's reader or from the other end of a loopback
 * pair, and leave as the program reads. Pauses are judged from the stored times, not from the
 * moment of asking. Line positions rest on a running total that grows on reads and clears alike,
 * so it never goes back.
 */
#include "platform/SerialPort.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>

namespace vnk {

// At least one byte, because Push and Pop take remainders by the buffer size.
ByteRing::ByteRing(size_t capacity) : m_buf(std::max<size_t>(capacity, 1)) {}

size_t ByteRing::Push(const uint8_t* data, size_t n, SteadyTime at)
{
    size_t taken = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t cap = m_buf.size();
        // With 8 of 10 places filled, an offer of 5 takes 2 and adds 3 to the overrun.
        taken = std::min(n, cap - m_count);
        for (size_t i = 0; i < taken; ++i) m_buf[(m_head + m_count + i) % cap] = data[i];
        // A mark holds the batch's first byte index, counted from the ring's making: with 10 taken
        // and 5 queued it is 15. Marks therefore stay in ascending order, which the search in
        // ArrivalOf needs.
        if (taken > 0) m_marks.emplace_back(m_taken + m_count, at);
        m_count += taken;
        m_overrun += n - taken;
    }
    if (taken > 0) m_cv.notify_all();
    return taken;
}

size_t ByteRing::Pop(uint8_t* out, size_t n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t cap = m_buf.size();
    const size_t given = std::min(n, m_count);
    for (size_t i = 0; i < given; ++i) out[i] = m_buf[(m_head + i) % cap];
    m_head = (m_head + given) % cap;
    m_count -= given;
    if (given == 0) return 0;
    m_taken += given;
    m_hasLast = true;
    // Batches wholly before the last byte read are no longer asked about.
    while (m_marks.size() > 1 && m_marks[1].first <= m_taken - 1) m_marks.pop_front();
    return given;
}

// Finds the last mark at or below the index: with marks at 0 and 15, index 14 belongs to the first
// batch and 15 to the second.
SteadyTime ByteRing::ArrivalOf(uint64_t index) const
{
    auto mark = std::upper_bound(m_marks.begin(), m_marks.end(), index,
                                 [](uint64_t i, const auto& m) { return i < m.first; });
    return mark == m_marks.begin() ? SteadyTime{} : std::prev(mark)->second;
}

ByteRing::ReadEdge ByteRing::EdgeAtRead() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ReadEdge edge;
    edge.hasLast = m_hasLast;
    if (m_hasLast) edge.lastAt = ArrivalOf(m_taken - 1);
    edge.hasNext = m_count > 0;
    if (m_count > 0) edge.nextAt = ArrivalOf(m_taken);
    return edge;
}

size_t ByteRing::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void ByteRing::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Discarded bytes count as taken, so ReadPast can still reach a position noted while they were
    // queued.
    m_taken += m_count;
    m_head = 0;
    m_count = 0;
    m_hasLast = false;
    m_marks.clear();
}

void ByteRing::Resize(size_t capacity)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_buf.assign(std::max<size_t>(capacity, 1), 0);
    m_taken += m_count;
    m_head = 0;
    m_count = 0;
    m_hasLast = false;
    m_marks.clear();
}

size_t ByteRing::Capacity() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buf.size();
}

uint64_t ByteRing::Taken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_taken;
}

size_t ByteRing::TakeOverrun()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t lost = m_overrun;
    m_overrun = 0;
    return lost;
}

bool ByteRing::WaitForData(uint32_t ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The condition is tested before sleeping and after each wake, so bytes already queued return
    // at once and a spurious wake does not end the wait.
    return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_count > 0; });
}

SerialPort::SerialPort() : m_in(std::make_shared<ByteRing>()) {}
SerialPort::~SerialPort() = default;

bool SerialPort::SetQueueSizes(size_t input, size_t /*output*/)
{
    // Zero leaves the ring untouched; an accepted size drops whatever is queued, even when the
    // capacity stays the same.
    if (input == 0) return false;
    // The ring never shrinks below the size the program relies on.
    m_in->Resize(std::max<size_t>(input, 131072));
    return true;
}

void SerialPort::Purge() { m_in->Clear(); }

// With the last read at 100 ms, `since` at 90 and 20 ms asked, counting starts at 100: a next byte
// at 115 gives false, one at 125 gives true.
bool SerialPort::QuietAfterRead(SteadyTime since, uint32_t ms) const
{
    const auto quiet = std::chrono::milliseconds(ms);
    ByteRing::ReadEdge edge = m_in->EdgeAtRead();
    const SteadyTime from = edge.hasLast ? std::max(edge.lastAt, since) : since;
    if (!edge.hasNext) {
        // Nothing queued: wait for the next byte until the quiet time is over.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            from + quiet - std::chrono::steady_clock::now());
        // The cast rounds down, so 7.6 ms left waits 8 rather than 7.
        if (left.count() > 0) m_in->WaitForData(uint32_t(left.count()) + 1);
        // A byte that ended the wait is judged below by its arrival time, against the same
        // starting point.
        edge = m_in->EdgeAtRead();
        if (!edge.hasNext) return true;
    }
    return edge.nextAt - from >= quiet;
}

int SerialPort::ReadByte()
{
    uint8_t b = 0;
    // A byte of 0xFF comes back as 255, so it cannot be mistaken for the empty answer.
    return m_in->Pop(&b, 1) == 1 ? b : -1;
}

namespace {

ComPathHook& PathHook()
{
    static ComPathHook hook;
    return hook;
}

PortFactory& Factory()
{
    static PortFactory factory;
    return factory;
}

// One end of the in-memory pair: writes land in the peer's input ring.
class LoopbackPort : public SerialPort {
public:
    void Join(const std::shared_ptr<ByteRing>& peerIn) { m_out = peerIn; }
    std::shared_ptr<ByteRing> Input() const { return m_in; }

    bool SetQueueSizes(size_t, size_t) override { return true; } // keeps queued bytes
    PortConfig Configure(int baud) override
    {
        if (baud <= 0) return PortConfig::Refused;
        m_baud = baud;
        return PortConfig::Ok;
    }
    // Never waits, whatever the timeout: bytes beyond the peer's free room are dropped and counted
    // as the peer's overrun.
    size_t Write(const uint8_t* data, size_t n, uint32_t) override
    {
        auto out = m_out.lock();
        return out ? out->Push(data, n) : 0;
    }

private:
    // Weak, so once the peer and its ring are gone, writes return 0.
    std::weak_ptr<ByteRing> m_out;
};

} // namespace

std::string ComDevicePath(int port)
{
    const std::string var = "VNK_COM" + std::to_string(port);
    if (const char* env = std::getenv(var.c_str())) return env;
    if (PathHook()) {
        std::string path = PathHook()(port);
        if (!path.empty()) return path;
    }
    return "/dev/ttyS" + std::to_string(port - 1);
}

DeviceNameStamp StampDeviceName(const std::string& path)
{
    DeviceNameStamp stamp;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return stamp;
    stamp.present = true;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
    // The change time tells a name made anew from the old one even when the file system reuses its
    // inode number.
    stamp.changedSec = static_cast<unsigned long long>(st.st_ctim.tv_sec);
    stamp.changedNsec = static_cast<unsigned long long>(st.st_ctim.tv_nsec);
    return stamp;
}

ComPathHook SetComPathHook(ComPathHook hook)
{
    // The swap leaves the previous hook in the parameter, so the caller gets it back and can
    // restore it.
    std::swap(PathHook(), hook);
    return hook;
}

PortFactory SetPortFactory(PortFactory factory)
{
    std::swap(Factory(), factory);
    return factory;
}

std::unique_ptr<SerialPort> OpenComPort(int port)
{
    // A set factory has the last word: its null is returned as it is, and the port number is not
    // checked first.
    if (Factory()) return Factory()(port);
    if (port < 1) return nullptr;
    return OpenSerialDevice(ComDevicePath(port));
}

LoopbackPair MakeLoopbackPair()
{
    auto a = std::make_unique<LoopbackPort>();
    auto b = std::make_unique<LoopbackPort>();
    a->Join(b->Input());
    b->Join(a->Input());
    LoopbackPair pair;
    pair.a = std::move(a);
    pair.b = std::move(b);
    return pair;
}

} // namespace vnk
