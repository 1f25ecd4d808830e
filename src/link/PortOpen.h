#pragma once
// The one sequence that opens and configures the instrument port g_nComPort: close the old
// handle, open, input queue of 128 KB, purge, 8N1 at the g_bFastBaud rate, mark the link up.
// CSerialLink::OpenPort and the document's port opening differ only in their error codes.
#include <cstddef>
#include <functional>

struct PortErrorCodes {
    int openFailed;            // the device did not open: return 0
    int queueRefused;          // the queue sizes were refused: report and go on
    int definitionRefusedCom1; // the line settings were refused on COM1: return 0, device stays
                               // open; also COM1 held by another program: return 0
    int definitionRefused;     // ... on any other port
    int applyFailed;           // applying the settings failed: report and go on
};

// Returns 1 when the port is open (and sets g_bLinkOk), 0 otherwise.
int OpenLinkPort(const PortErrorCodes& codes, const std::function<void(int code)>& report);

// The open port has had no handshake yet: its first one, whatever asks for it, clears a stream
// that a killed program may have left running (set by every open, cleared by that handshake).
bool PortStreamUnchecked();
void SetPortStreamUnchecked(bool unchecked);

// An instrument switched off and on again comes back on a new device under the port's name (a
// pseudo-terminal, a USB adapter plugged in again): a port whose device has gone is opened
// again here, without a word, once its name has been made anew, until an opening succeeds;
// the handshake that follows tells whether the instrument answers. A working port, one never
// opened or closed on purpose, or one whose name still leads where the lost device was, is
// left as it is.
void ReopenLostPort();

// The last port opening failed because another program holds the port (a second copy of
// the program, say); cleared by the next opening that finds it free or absent.
bool PortHeldElsewhere();

constexpr size_t kInputQueueBytes = 131072;
constexpr size_t kOutputQueueBytes = 2048;
