#pragma once
// The service side of the stage hardware: three positioners behind the relay command (their
// positions in microsteps and their settings), and the stepper motor controller's DAC
// outputs, DAC coefficients and waveform table, with the faults a test can switch on.
#include <cstdint>
#include <string>
#include <vector>

struct InstrumentState;

struct Positioner {
    int32_t microsteps = 141102;                      // 14 mm in
    int32_t settings[6] = {0, 255, 1, 10, 282204, 0}; // 40 mode .. 45 position (as last set)
};

struct ServiceStage {
    Positioner positioner[3];
    int32_t positionerMax = 282204; // 28 mm of travel
    // Where each positioner axis meets its boundary contact with the piezo drawn in (um); X
    // and Y approach it forward, Z (counted the other way) backward.
    double positionerContactUm[3] = {14100, 14100, 13900};

    // Motor controller: the eight DAC words of 140, the 24 coefficient words of 136 (gain,
    // offset, second gain per DAC), the waveform table of 130 (its words as received).
    std::vector<uint16_t> dacWords = std::vector<uint16_t>(8, 0);
    std::vector<uint16_t> coefficients; // empty: none stored
    std::vector<uint16_t> waveform;

    // Inchworm motors (stepper scanning-probe model): each position in counter steps from
    // its reverse limit, and its forward limit.
    double inchworm[3] = {470000, 470000, 470000};
    double inchwormLimit = 4700000;
    double converterOffsetV = 0.0001; // the inchworm converters' offset

    // Fault switches.
    bool positionerSilent = false; // "positioner-silent": relayed instructions get no reply
    bool motorNoAck = false;       // "motor-no-ack": downloads end without their completion byte
    // "inchworm-offset": the inchworm converters read 0.06 V with nothing applied
};

// The state's service stage, built on first use.
ServiceStage& ServiceStageOf(InstrumentState& state);
// Switches a service-stage fault by name; false for an unknown name.
bool SetServiceStageFault(InstrumentState& state, const std::string& name, bool on);
