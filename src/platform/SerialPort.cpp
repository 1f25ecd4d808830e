#include "platform/SerialPort.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace vnk {

ByteRing::ByteRing(size_t capacity) : m_buf(std::max<size_t>(capacity, 1)) {}

size_t ByteRing::Push(const uint8_t* data, size_t n)
{
    size_t taken = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t cap = m_buf.size();
        taken = std::min(n, cap - m_count);
        for (size_t i = 0; i < taken; ++i) m_buf[(m_head + m_count + i) % cap] = data[i];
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
    return given;
}

size_t ByteRing::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void ByteRing::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_head = 0;
    m_count = 0;
}

void ByteRing::Resize(size_t capacity)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_buf.assign(std::max<size_t>(capacity, 1), 0);
    m_head = 0;
    m_count = 0;
}

size_t ByteRing::Capacity() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buf.size();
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
    return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_count > 0; });
}

SerialPort::SerialPort() : m_in(std::make_shared<ByteRing>()) {}
SerialPort::~SerialPort() = default;

bool SerialPort::SetQueueSizes(size_t input, size_t /*output*/)
{
    if (input == 0) return false;
    // The ring never shrinks below the size the program relies on.
    m_in->Resize(std::max<size_t>(input, 131072));
    return true;
}

void SerialPort::Purge() { m_in->Clear(); }

int SerialPort::ReadByte()
{
    uint8_t b = 0;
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
    size_t Write(const uint8_t* data, size_t n, uint32_t) override
    {
        auto out = m_out.lock();
        return out ? out->Push(data, n) : 0;
    }

private:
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

ComPathHook SetComPathHook(ComPathHook hook)
{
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
