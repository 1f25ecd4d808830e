#pragma once
// The settings System Setup (dialog 701) edits, moved between the process-wide settings and
// the dialog, which maps them to its radio buttons, list and check boxes itself.
#include <cstdint>
#include <functional>

struct SSystemSetupValues {
    int32_t nComPortIndex = 2;          // the port number minus 1 ("Com &1" .. "Com 12")
    int32_t bFastBaud = 0;              // 0 "Standard", 1 "Fast"
    int32_t nLineFrequency = 60;        // 60 or 50 Hz
    int32_t bPotentialPositiveLeft = 1; // "Positive &Left" / "Positive &Right"
    int32_t bCurrentPositiveUp = 1;     // "Positive &Up" / "Positive &Down"
    int32_t bCathodicPositive = 1;      // "&Cathodic Positive" / "&Anodic Positive"
    int32_t bOrientalWindows = 0;       // 0 "English", 1 "Oriental"
    int32_t nDataLengthIndex = 0;       // "256K" .. "16384K"
    int32_t bRetrieveEnabled = 0;
    int32_t bWarnUnsavedData = 0;
    int32_t bSaveTextToo = 0;
    int32_t bCheckPortWhileIdle = 0;
    int32_t bAutoDetect = 1;
    int32_t nModel = 0; // for the dialog's own use; never written back
    // "&Set Com Port": the port detection with a handshake (true when the instrument
    // answered), and the switch to a chosen port (index) and speed, opened at once.
    std::function<bool()> detectAndTest;
    std::function<bool(int32_t portIndex, int32_t fast)> openPort;
};
