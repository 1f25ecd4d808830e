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
// Reads the reply: the 16 text bytes and the version word, which must come, then the six date
// and two check-code bytes with 100 ms time-outs, taken as they come and not looked at. False
// only when a byte of the first 18 did not come; the text is kept whatever its bytes are.
bool ReadInstrumentInfo(CSerialLink& link, InstrumentInfoReply& reply);
