#pragma once
// The linear variable differential transformer: command 1 may be followed by the 400-word
// excitation table (raw words, no handshake), which the instrument acknowledges; the next
// command 3 then starts the free-running sampling (CmdLvdt.cpp).
class InstrumentSession;

// After a command-1 frame: take an excitation table if one follows.
void ExpectLvdtTable(InstrumentSession& s);
