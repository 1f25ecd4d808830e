#pragma once
// What the program and the instrument agree on for the stage controllers behind the link:
// the memory-write guard, the reply values the program tests, the calibration blocks, the
// closed-loop sub-commands and the time limits of the stage replies.
#include <cstdint>

namespace vnk::stage {

// Commands.
constexpr unsigned kCmdDirectPiezoX = 63; // +1 Y, +2 Z: one drive word (count 1)
constexpr unsigned kCmdPiezoRamp = 78;
constexpr unsigned kCmdBoundaryApproach = 79;
constexpr unsigned kCmdClosedLoop = 90;
constexpr unsigned kCmdMemoryWrite = 111;
constexpr unsigned kCmdMemoryRead = 112;
constexpr unsigned kCmdStepperHome = 131;
constexpr unsigned kCmdStepperMove = 133;
constexpr unsigned kCmdStepperPosition = 134;

// Sub-commands of the closed-loop controller (command 90).
constexpr int kSubPresence = 0;
constexpr int kSubMoveX = 1;          // +1 Y, +2 Z
constexpr int kSubDriveX = 4;         // +1 Y, +2 Z: one drive word, volts x 65535 / 10
constexpr int kSubReadAfterMoveX = 7; // the sensor reading, 3 bytes
constexpr int kSubStartClosedLoop = 10;
constexpr int kSubLoadScales = 11;
constexpr int kSubReadPositionX = 15;
constexpr uint8_t kClosedLoopPresent = 2;

// Memory write (command 111): four guard bytes, each echoed; then the ready byte; the data;
// then the completion byte (the ready value again).
constexpr uint8_t kWriteGuard[4] = {0x47, 0x55, 0x41, 0x52};
constexpr uint8_t kWriteReady = 0x6B;
constexpr uint32_t kGuardFirstEchoMs = 10000;
constexpr uint32_t kGuardEchoMs = 1000;
constexpr uint32_t kWriteReadyMs = 10000;
constexpr uint32_t kWriteDoneMs = 10000;

// Piezo calibration blocks in the controller's memory: 8 bytes per axis (Lo 24 bits, Hi 24
// bits, range in 0.01 um); a block whose first three bytes are 255 is empty.
constexpr int kCalibrationAddress[3] = {80, 88, 96};
constexpr int kCalibrationBlockBytes = 8;

// Stepper replies.
constexpr int kStatusForwardLimit = 1;
constexpr int kStatusReverseLimit = 2;
constexpr int kStatusControllerFault = 33;
// Boundary approach (79): 1 the whole distance went by without contact, 2 the motor does not
// answer, anything else the contact was met.
constexpr int kApproachNoContact = 1;
constexpr int kApproachNoMotor = 2;
constexpr int kNoMotorController = 65534; // position word A: the controller cannot be reached
constexpr int kNoPositionData = 65535;    // position word A: the controller holds no position

// Time limits of replies the controllers give at once, and the slack added to a move's own
// duration before its status byte counts as lost.
constexpr uint32_t kStageReplyMs = 2000;
constexpr uint32_t kMoveSlackMs = 5000;
constexpr uint32_t kPresenceMs = 2000;

} // namespace vnk::stage
