/*
 * Gives the instrument a pseudo-terminal to talk through, using the master for data and its own
 * slave descriptor to see the host's side. Open must succeed before bytes can move; after that
 * Read and Write return at once, and WaitReadable is where the caller sleeps.
 */
#include "Pty.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

Pty::~Pty()
{
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

bool Pty::Open()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
    const char* name = ::ptsname(m_master);
    if (!name) return false;
    // ptsname returns a buffer that a later call may overwrite, so the path is copied.
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) return false;
    termios tio{};
    // Raw mode stops the terminal layer from echoing, translating or line-buffering the binary
    // protocol bytes.
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    return true;
}

size_t Pty::Read(uint8_t* out, size_t max)
{
    const ssize_t n = ::read(m_master, out, max);
    // The master is non-blocking, so having no data gives -1; that, end of file and errors all
    // become 0.
    return n > 0 ? size_t(n) : 0;
}

size_t Pty::Write(const uint8_t* data, size_t n)
{
    const ssize_t w = ::write(m_master, data, n);
    // The count may be less than n, and the rest has not been sent.
    return w > 0 ? size_t(w) : 0;
}

int Pty::HostBaud() const
{
    // The slave's settings are the host's: the program sets its speed on the port it opens.
    termios tio{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0) return 0;
    switch (::cfgetospeed(&tio)) {
    case B9600: return 9600;
    case B19200: return 19200;
    case B115200: return 115200;
    // 0 stands for any other speed as well as for a failed query.
    default: return 0;
    }
}

size_t Pty::HostUnread() const
{
    // What the host has not read waits in the slave's input queue.
    int n = 0;
    if (m_slave < 0 || ::ioctl(m_slave, FIONREAD, &n) != 0 || n < 0) return 0;
    return size_t(n);
}

void Pty::WaitReadable(int ms)
{
    pollfd p{m_master, POLLIN, 0};
    ::poll(&p, 1, ms);
}
