#pragma once
// The instrument's end of a pseudo-terminal. The program opens the slave side as its serial
// device; the instrument keeps its own slave descriptor open so the program may close and
// reopen the port without a hang-up on the master.
#include "InstrumentRunner.h"

#include <string>

class Pty : public InstrumentTransport {
public:
    Pty() = default;
    ~Pty() override;
    bool Open();
    const std::string& SlavePath() const { return m_slavePath; }

    size_t Read(uint8_t* out, size_t max) override;
    size_t Write(const uint8_t* data, size_t n) override;
    void WaitReadable(int ms) override;
    int HostBaud() const override;
    size_t HostUnread() const override;

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};
