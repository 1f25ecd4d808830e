#pragma once
// The instrument's non-volatile memory: 65536 bytes, erased = 255. A factory image holds
// the converter calibration record at 0 (18 groups of 4 bytes) and the DAC reference
// factor at 136, consistent with the emulated converters (their true offset, unit gain).
#include <cstdint>
#include <vector>

struct InstrumentState;

constexpr size_t kMemoryBytes = 65536;
constexpr int kCalibrationSamples = 50000;

// The memory, built on first use (erased when state.erasedCalibration is set).
std::vector<uint8_t>& InstrumentMemory(InstrumentState& state);
// The 72-byte calibration record the factory image holds for the given converter offset.
std::vector<uint8_t> FactoryCalibrationRecord(int offsetCodes);
