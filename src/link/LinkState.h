#pragma once
// Process-wide state of the serial link, shared by every link object and document.
#include "platform/SerialPort.h"

#include <cstdint>
#include <memory>

// The open serial port (null when none); every open replaces it, closing the old one first.
extern std::unique_ptr<vnk::SerialPort> g_hComPort;
// COM port number 1..12 (kept in the settings file).
extern int32_t g_nComPort;
// 115200 baud when set, else 19200 (kept in the settings file).
extern int32_t g_bFastBaud;
// The port is open and the last handshake succeeded.
extern int32_t g_bLinkOk;
// The rotating-disk output is on (set and cleared by the rotation commands).
extern int32_t g_bRdeOn;

// The values before any settings file is read.
void ResetLinkState();

// Baud rate selected by g_bFastBaud.
inline int LinkBaud() { return g_bFastBaud ? 115200 : 19200; }
// Closes g_hComPort (whatever it holds).
void CloseComPort();
