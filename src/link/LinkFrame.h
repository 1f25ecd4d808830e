#pragma once
// The command frame shared by every sender: handshake (with the senders' retries), the
// 16-bit code word, the count word and the parameter words, each low byte first.
#include <cstdint>
#include <initializer_list>

class CSerialLink;

// Pump messages, sleep, pump messages: the wait that keeps the window alive.
void LinkWait(uint32_t ms);

// Copies the model into the link and hand-shakes; on failure waits 200 ms and tries again,
// up to `retries` more times, each on an input cleared of the failed attempt's late answer.
// Returns the last handshake's result. `wait` spends the 200 ms: LinkWait keeps the window
// alive; a caller whose actions never dispatch window messages passes vnk::Sleep.
int HandshakeWithRetries(CSerialLink& link, int32_t model, int retries,
                         void (*wait)(uint32_t ms) = LinkWait);
// The senders' handshake and its retries for an action that never dispatches window messages
// (a dialog's button, a calibration step, a macro's command): the 200 ms between tries are
// slept. A late answer on a loaded computer is ridden out instead of losing the command.
int HandshakeRetrying(CSerialLink& link, int32_t model);

// The low 16 bits of a word: low byte, then bits 8 to 15.
void SendWord(CSerialLink& link, int32_t word);

// Code word, then (when count >= 0) the count word and `count` words; a frame the cell's
// gate refuses goes out as the cell-off frame (link/CellGate.h).
void SendFrameBody(CSerialLink& link, uint16_t code, const int32_t* words, int count);
void SendFrameBody(CSerialLink& link, uint16_t code, std::initializer_list<int32_t> words);
