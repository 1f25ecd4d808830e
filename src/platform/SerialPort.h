#pragma once
// The serial port stand-in: COM1..COM12 mapped to device paths, 8N1 raw, no flow control.
// A reader thread drains the device into an input ring, so the queue count, the reads and
// the purge behave as the program expects of its serial driver (a 128 KB input queue) even
// though a Linux tty buffers only a few KB. An in-memory pair serves the link's unit tests.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vnk {

using SteadyTime = std::chrono::steady_clock::time_point;

// Fixed-capacity byte queue shared by the reader side and the program side. It remembers
// when each batch arrived, so the program can tell where the line fell quiet between the
// bytes it has read and the next, however late it looks.
class ByteRing {
public:
    explicit ByteRing(size_t capacity = 131072);
    // Appends what fits, as arrived at `at`; bytes that do not fit are dropped and counted as
    // overrun.
    size_t Push(const uint8_t* data, size_t n, SteadyTime at = std::chrono::steady_clock::now());
    size_t Pop(uint8_t* out, size_t n);
    size_t Count() const;
    void Clear();
    void Resize(size_t capacity); // clears the contents
    size_t Capacity() const;
    size_t TakeOverrun();   // bytes dropped since the last call
    uint64_t Taken() const; // bytes popped or cleared since the ring was made
    // Waits until at least one byte is queued or the time passes; true when a byte is there.
    bool WaitForData(uint32_t ms) const;
    // Arrival times around the read position: of the last byte read (none before the first
    // read, or after a clear) and of the next byte queued (none while the queue is empty).
    struct ReadEdge {
        bool hasLast = false, hasNext = false;
        SteadyTime lastAt, nextAt;
    };
    ReadEdge EdgeAtRead() const;

private:
    SteadyTime ArrivalOf(uint64_t index) const; // under m_mutex; index still marked
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    std::vector<uint8_t> m_buf;
    size_t m_head = 0;
    size_t m_count = 0;
    size_t m_overrun = 0;
    uint64_t m_taken = 0;                                // bytes popped or cleared, ever
    bool m_hasLast = false;                              // a byte was read since the last clear
    std::deque<std::pair<uint64_t, SteadyTime>> m_marks; // first byte index of a batch, its time
};

// Outcome of configuring the line: the text of the settings may be refused, or applying
// them may fail (which the program reports and then goes on).
enum class PortConfig { Ok, Refused, ApplyFailed };

class SerialPort {
public:
    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Input queue size; the output side writes straight through. False when refused.
    virtual bool SetQueueSizes(size_t input, size_t output);
    // 8 data bits, no parity, one stop bit, binary, no flow control, at the given baud.
    virtual PortConfig Configure(int baud) = 0;
    // Writes what the device takes within the time; returns the bytes written.
    virtual size_t Write(const uint8_t* data, size_t n, uint32_t timeoutMs) = 0;
    // Discards queued input and any output not yet sent.
    virtual void Purge();
    // True while the device works; a vanished device (hang-up, I/O error) makes it false.
    virtual bool Healthy() const { return true; }
    // Whether this port is the device at `path`, opened here under the device's exclusive lock
    // (which holds across process namespaces): no other process has that device open.
    virtual bool HoldsDevice(const std::string& /*path*/) const { return false; }

    // Bytes queued for reading. With the ring empty it first takes what the device holds,
    // so a byte that has arrived counts even while the reader thread waits for the processor.
    size_t QueuedCount() const
    {
        if (m_in->Count() == 0) CollectArrived();
        return m_in->Count();
    }
    // Non-blocking: -1 when nothing is queued.
    int ReadByte();
    size_t Read(uint8_t* out, size_t n) { return m_in->Pop(out, n); }
    // Error clearing: returns and resets the bytes lost to a full input queue.
    size_t ClearError() { return m_in->TakeOverrun(); }
    int Baud() const { return m_baud; }
    bool WaitForData(uint32_t ms) const { return m_in->WaitForData(ms); }
    // True when the line was quiet for at least ms after both `since` and the last byte
    // read: the next byte came that much later, or has not come by then (waited for).
    // Decided from the bytes' arrival, so a program that reads late still sees a pause
    // the instrument made between the bytes it has read and the next.
    bool QuietAfterRead(SteadyTime since, uint32_t ms) const;
    // Position on the line one past the last byte that has reached this side: read, queued,
    // or waiting in the device for the reader. ReadPast tells whether the program has read
    // up to such a position.
    uint64_t ArrivedThrough() const { return m_in->Taken() + m_in->Count() + DeviceWaiting(); }
    bool ReadPast(uint64_t position) const { return m_in->Taken() >= position; }
    // Test hook: while held, the reader leaves the bytes in the device, as a busy machine's
    // reader that gets no processor does.
    virtual void HoldReader(bool /*held*/) {}

protected:
    SerialPort();
    // Moves the bytes the device has received into the ring without waiting.
    virtual void CollectArrived() const {}
    // Bytes the device has received that the reader has not moved into the ring yet.
    virtual size_t DeviceWaiting() const { return 0; }
    std::shared_ptr<ByteRing> m_in;
    int m_baud = 0;
};

// Device path of port COMn: VNK_COM<n> from the environment when set, else the settings
// hook's answer when it gives one, else /dev/ttyS<n-1>.
std::string ComDevicePath(int port);
using ComPathHook = std::function<std::string(int port)>;
ComPathHook SetComPathHook(ComPathHook hook);

// What a device name stands for at a moment: the name's own file (a device node, or a symbolic
// link to one), not what it leads to. A name made anew (a link pointed at a new
// pseudo-terminal, a node created again for an adapter plugged back in) gets another stamp;
// an absent name stamps as absent.
struct DeviceNameStamp {
    bool present = false;
    unsigned long long device = 0, inode = 0, changedSec = 0, changedNsec = 0;
    bool operator==(const DeviceNameStamp& o) const
    {
        return present == o.present && device == o.device && inode == o.inode &&
               changedSec == o.changedSec && changedNsec == o.changedNsec;
    }
    bool operator!=(const DeviceNameStamp& o) const { return !(*this == o); }
};
DeviceNameStamp StampDeviceName(const std::string& path);

// Opens a device by path (exclusive: a second program opening it fails). Null on failure.
std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& path);
// Opens COMn through ComDevicePath.
std::unique_ptr<SerialPort> OpenComPort(int port);

// Two ports joined back to back in memory: what one writes, the other receives.
struct LoopbackPair {
    std::unique_ptr<SerialPort> a;
    std::unique_ptr<SerialPort> b;
};
LoopbackPair MakeLoopbackPair();

// Test hook for OpenComPort: when set, it is asked first and its port (if any) is used.
using PortFactory = std::function<std::unique_ptr<SerialPort>(int port)>;
PortFactory SetPortFactory(PortFactory factory);

} // namespace vnk
