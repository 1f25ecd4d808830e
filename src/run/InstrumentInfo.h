#pragma once
// The instrument information the first run of the process reads (command 62): the
// instrument's text and its firmware word, and whether they have been read.
#include <cstdint>
#include <string>

class CSerialLink;

extern int32_t g_bInstrumentInfoRead;
extern std::string g_strInstrumentInfo;
extern int32_t g_nFirmwareWord;

// The reply to command 62 as a run keeps it: the text of its 16 text bytes up to the first
// zero, and the version word (sent high byte first).
struct InstrumentInfoReply {
    std::string text;
    int32_t firmwareWord = 0;
};
// Reads the 26 bytes of the reply (the two check-code bytes with 100 ms time-outs, and not
// required). False when a byte of the first 24 did not come, or the reply is not one an
// instrument sends: a serial text of printable characters up to its first zero (the 16th
// byte is the hardware version), date digits of 0 to 9.
bool ReadInstrumentInfo(CSerialLink& link, InstrumentInfoReply& reply);
