#pragma once
// The positioner relay: six-byte positioner instructions (device, instruction, four data
// bytes, least significant first) handed to the instrument inside command 73, and the
// six-byte replies it passes back. The relay test panel, the motor and piezo test panel and
// the positioner probe panel build and read them here.
#include "stage/CStageSender.h"

#include <cstdint>

namespace vnk::stage {

constexpr unsigned kCmdPositionerRelay = 73;
// One microstep of the positioners, in micrometres.
constexpr double kMicrostepUm = 0.09921875;

// The instruction numbers a positioner takes from the program.
bool IsRelayInstruction(int instruction);
// Instructions whose reply carries a position (move absolute and relative, stop, restore,
// set position, return position).
bool ReplyCarriesPosition(int instruction);

// How a value becomes an instruction's 32-bit data: micrometres (else raw counts for the
// instructions that take a distance).
struct RelayInstruction {
    int device = 0;
    int instruction = 0;
    uint8_t data[4] = {};
    // The three words of command 73: instruction x 256 + device, data 1 x 256 + data 0,
    // data 3 x 256 + data 2.
    void Words(int32_t words[3]) const;
};

// Encodes value into the data bytes by the instruction: 20 and 45 the absolute value in
// microsteps (or raw counts when inMicrometres is false), 21 signed microsteps, 22 and 40 the
// signed raw value, 41-43 held within 1..255, 48 within 0..254, 53 within 40..45, the rest 0.
// Renumber (2) goes to device 0.
RelayInstruction EncodeRelayInstruction(int device, int instruction, double value,
                                        bool inMicrometres = true);

// Bytes 2..5 of a reply as a signed 32-bit count.
int32_t ReplyData(const uint8_t reply[6]);

// Sends one instruction through command 73 and reads its reply: the first byte within
// firstByteMs (-1 when none came), the other five within the stage reply limit. Returns 1
// when the reply came, 0 when it did not, -1 when the handshake failed (nothing sent).
// Reset (0) reads no reply and returns 1.
int SendRelayInstruction(CStageSender& sender, int32_t model, const RelayInstruction& ins,
                         uint32_t firstByteMs, uint8_t reply[6]);

// The drive word of a piezo high voltage (0..150 V onto the 0..10 V drive).
int32_t PiezoHighVoltageWord(float volts);

} // namespace vnk::stage
