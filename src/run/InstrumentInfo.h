#pragma once
// The instrument information the first run of the process reads (command 62): the
// instrument's text and its firmware word, and whether they have been read.
#include <cstdint>
#include <string>

extern int32_t g_bInstrumentInfoRead;
extern std::string g_strInstrumentInfo;
extern int32_t g_nFirmwareWord;
