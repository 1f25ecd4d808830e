/*
 * Defines the link state that every link object shares in this process.
 */
#include "link/LinkState.h"

#include "link/HeldCell.h"

std::unique_ptr<vnk::SerialPort> g_hComPort;
int32_t g_nComPort = 1;
int32_t g_bFastBaud = 1;
int32_t g_bLinkOk = 0;
int32_t g_bRdeOn = 0;

void ResetLinkState()
{
    g_nComPort = 1;
    g_bFastBaud = 1;
    g_bLinkOk = 0;
}

// The held-cell record goes with the port.
void CloseComPort()
{
    g_hComPort.reset();
    ForgetHeldCell();
}
