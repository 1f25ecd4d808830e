#pragma once
// The instrument's trace: one line per handshake, frame, stray byte, stream event or control
// change, each with the time in ms since start and every byte received (rx) and sent (tx):
//   12.5 HANDSHAKE id=101 ack rx=A5,65 tx=A5,5A
//   13.1 CMD code=63 count=0 words= rx=3F,00,00,00 tx=00 name=accessory-query
//   40.0 BYTE rx=1B
//   52.0 STREAM end name=trigger-wait by=host bytes=0
//   60.2 CELL on=1 e=-1.723400
// (a CELL line follows each frame that moved the cell switch or the potential the setting
// words hold on the working electrode: scan converter in its range plus bias converter; the
// flag galvanostat where those words control the current instead).
// Tests read it to see exactly what the program sent.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return m_file != nullptr; }
    void Line(double nowMs, const std::string& text);

    static std::string Hex(const std::vector<uint8_t>& bytes);
    static std::string Decimal(const std::vector<uint16_t>& words);

private:
    std::FILE* m_file = nullptr;
};
