#pragma once
// Diagnostic logging of the macro interpreter and the channel commands. Neither its console
// window nor its log file is ever opened, so a call has no effect.
inline void DebugLog(const char* /*format*/, ...) {}
