// The termios serial device behind SerialPort: raw 8N1, no flow control, with a reader
// thread that drains the device into the input ring.
#include "platform/SerialPort.h"

#include "platform/PortLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace vnk {
namespace {

speed_t BaudConstant(int baud)
{
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

class TermiosPort : public SerialPort {
public:
    explicit TermiosPort(int fd) : m_fd(fd)
    {
        if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_wake[0] = m_wake[1] = -1;
        m_reader = std::thread([this] { Drain(); });
    }

    ~TermiosPort() override
    {
        m_stop = true;
        if (m_wake[1] >= 0) {
            const char c = 0;
            [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
        }
        m_reader.join();
        ::close(m_fd); // also drops the lock
        for (int fd : m_wake)
            if (fd >= 0) ::close(fd);
    }

    PortConfig Configure(int baud) override
    {
        const speed_t speed = BaudConstant(baud);
        termios tio{};
        if (speed == B0 || ::tcgetattr(m_fd, &tio) != 0) return PortConfig::Refused;
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNBRK | BRKINT | PARMRK | ISTRIP);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::cfsetispeed(&tio, speed);
        ::cfsetospeed(&tio, speed);
        if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) return PortConfig::ApplyFailed;
        m_baud = baud;
        return PortConfig::Ok;
    }

    size_t Write(const uint8_t* data, size_t n, uint32_t timeoutMs) override
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        size_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(m_fd, data + done, n - done);
            if (w > 0) {
                done += size_t(w);
                continue;
            }
            if (w < 0 && errno != EAGAIN && errno != EINTR) {
                m_healthy = false;
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) break;
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, int(left));
        }
        return done;
    }

    void Purge() override
    {
        ::tcflush(m_fd, TCIOFLUSH);
        SerialPort::Purge();
    }

    bool Healthy() const override { return m_healthy; }

    bool HoldsDevice(const std::string& path) const override
    {
        struct stat mine {
        }, named{};
        return ::fstat(m_fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 &&
               mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    }
    void HoldReader(bool held) override { m_held = held; }

protected:
    void CollectArrived() const override
    {
        // The reader thread holding the lock is moving bytes already; they are not waited for.
        if (m_held) return;
        std::unique_lock<std::mutex> lock(m_readMutex, std::try_to_lock);
        if (lock.owns_lock()) ReadArrived();
    }

    size_t DeviceWaiting() const override
    {
        int n = 0;
        return ::ioctl(m_fd, FIONREAD, &n) == 0 && n > 0 ? size_t(n) : 0;
    }

private:
    // One read of the device into the ring, under m_readMutex so bytes keep their order.
    // Returns the read's result.
    ssize_t ReadArrived() const
    {
        uint8_t buf[4096];
        // Stamped before the read: a reader held back between the read and the stamp would
        // date the bytes later than they came, closing up a pause on the line.
        const SteadyTime at = std::chrono::steady_clock::now();
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) m_in->Push(buf, size_t(n), at);
        return n;
    }

    void Drain()
    {
        while (!m_stop) {
            if (m_held) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            pollfd p[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            const int r = ::poll(p, m_wake[0] >= 0 ? 2 : 1, 50);
            if (r < 0 && errno != EINTR) break;
            if (r <= 0) continue;
            if (p[0].revents & POLLIN) {
                ssize_t n;
                {
                    std::lock_guard<std::mutex> lock(m_readMutex);
                    n = ReadArrived();
                }
                if (n > 0) continue;
                if (n < 0 && errno != EAGAIN && errno != EINTR) m_healthy = false;
            }
            if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                // The far end went away (an unplugged adapter, a closed pseudo-terminal):
                // keep the port object, report it broken, and do not spin.
                m_healthy = false;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    int m_fd;
    int m_wake[2] = {-1, -1};
    mutable std::mutex m_readMutex;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_healthy{true};
    std::atomic<bool> m_held{false};
    std::thread m_reader;
};

} // namespace

std::unique_ptr<SerialPort> OpenSerialDevice(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TermiosPort>(fd);
}

bool DeviceHeldElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY; // opened exclusively elsewhere
    const bool held = ::isatty(fd) && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // a lock taken here goes with it
    return held;
}

} // namespace vnk
