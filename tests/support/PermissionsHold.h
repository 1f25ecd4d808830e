#pragma once
// While it lives, this thread meets file permissions as any user does, root included: the
// capabilities that pass over them leave the thread's effective set, and come back after.
//   PermissionsHold hold;
//   if (!hold.Holds()) GTEST_SKIP() << "permissions cannot be made to hold here";
#include <cstdint>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vnk::test {

class PermissionsHold {
public:
    PermissionsHold()
    {
        if (::geteuid() != 0) {
            m_holds = true; // they hold already
            return;
        }
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0; // this thread
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct data[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[cap / 32].effective &= ~(uint32_t(1) << (cap % 32));
        m_dropped = ::syscall(SYS_capset, &m_header, data) == 0;
        m_holds = m_dropped;
    }
    ~PermissionsHold()
    {
        if (m_dropped) ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    bool Holds() const { return m_holds; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
    bool m_holds = false;
};

} // namespace vnk::test
