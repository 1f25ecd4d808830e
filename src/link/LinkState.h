#pragma once
// Process-wide state of the serial link, shared by every document.
#include <cstdint>

// COM port number 1..12 (kept in the settings file).
extern int32_t g_nComPort;
// 115200 baud when set, else 19200 (kept in the settings file).
extern int32_t g_bFastBaud;
// The last handshake succeeded.
extern int32_t g_bLinkOk;

// The values before any settings file is read.
void ResetLinkState();
