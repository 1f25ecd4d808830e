#pragma once
// What both probe control panels do with a piezo stage's calibration besides measuring it:
// keep the three blocks in a ".pz" file and put a file's blocks back into the controller,
// and the 100 s drive-voltage scan of the three axes. The panels differ only in how they
// drive an axis and how long a load waits before each position read.
#include "stage/ClosedLoopPiezo.h"

#include <cstdint>
#include <functional>

class CSerialLink;

namespace vnk::stage {

// Reads the three stored blocks (with the positions when the closed loop is on) and, when
// all three axes are calibrated, asks for a file and writes them with the panel's ranges.
void SavePiezoCalibrationFile(CClosedLoopPiezo& piezo, const float* range, bool closedLoop);
// Asks for a file; a sound one goes into the controller, refresh shows what it set and the
// outcome box follows. Damaged files are refused before anything is sent.
void LoadPiezoCalibrationFile(CClosedLoopPiezo& piezo, uint32_t waitMs,
                              const std::function<void()>& refresh);
// After the handshake and the confirmation, every axis driven from 0 V to 9.5 V and back in
// 500 steps each; drive(axis, volts) is false when the instrument stopped taking it.
void ScanPiezoVoltage(CSerialLink& link, int32_t model,
                      const std::function<bool(int, float)>& drive,
                      const std::function<void()>& refresh);

} // namespace vnk::stage
