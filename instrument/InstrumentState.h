#pragma once
// What the emulated instrument knows about itself and what the host has set: its identity,
// the fault switches, the words of the last setting commands, and the values its replies
// report. Handlers read and write it; the cell model reads the settings from it.
#include "StageModel.h"
#include "link/InstrumentProtocol.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CellModel;

struct InstrumentState {
    // Identity and options.
    int32_t model = vnk::protocol::kModelClosedLoopProbe; // its ID byte is the one acknowledged
    bool ackAnyId = false;                                // acknowledge whatever ID the host sends
    bool inchworm = false; // an inchworm probe head: its model answers the inchworm frames
    bool muted = false;    // answer nothing at all
    // "lag MS": the next host byte and all after it reach the instrument MS ms late, once,
    // as when a loaded machine keeps the instrument from running or a slow adapter holds them.
    double lagMs = 0;
    // "late CODE MS": every reply to command CODE leaves MS ms after its frame came (MS 0:
    // at once again), as from an instrument a loaded machine keeps from answering in time.
    int lateReplyCode = -1;
    double lateReplyMs = 0;
    // "tail HEX,HEX,...": the next stream the host ends by its abort leaves these bytes on the
    // line behind what its transmit FIFO held, once, as readings made before the abort came.
    std::vector<uint8_t> abortTail;
    double abortTailMs = 0; // "tail ... MS": the tail goes out MS ms after the abort
    int dropSyncEvery = 0;  // leave every Nth handshake sync unanswered (0 none)
    int syncsSeen = 0;
    bool garble = false; // corrupt the replies that follow frames
    uint32_t garbleSeed = 1;
    int garbleCode = -1; // with garble: only the replies to this command (-1 all)
    double speed = 1.0;  // the instrument's clock runs this much faster than real time
    int baud = 19200;

    // Reply values.
    uint8_t accessoryCode = 0;        // command 63
    bool multiplexer = true;          // commands 108 and 109
    uint16_t storedWaveform = 0xFFFF; // command 67
    std::string serialText = "SIM00001";
    uint8_t hardwareVersion = 1;
    uint16_t romVersion = 100;   // 1.00
    uint16_t adcOffsetCodes = 2; // the converter's true offset, in codes
    bool triggerPending = false; // an external trigger arrived (ends a 101 wait)

    // The parameter words of the latest frame of each setting command, by code.
    std::map<uint16_t, std::vector<uint16_t>> lastWords;
    bool cellOn = false;
    // The instrument clock (s) when the cell switch or the potential the setting words hold
    // on the working electrode last changed (InstrumentSession::NoteCell).
    double cellHeldSinceS = 0;

    std::shared_ptr<CellModel> cell; // the electrochemistry behind the converter (may be null)
    double clockS = 0;               // the instrument clock: seconds since start, scaled by --speed
    // The clock an open-circuit relaxation runs on: clockS less the time the control "ocp
    // hold" held it ("ocp release" lets it go on from there).
    double RelaxClock() const
    {
        return clockS - relaxHeldS - (relaxHoldFromS >= 0 ? clockS - relaxHoldFromS : 0);
    }
    double relaxHeldS = 0;      // relaxation time held so far
    double relaxHoldFromS = -1; // clockS the current hold began at (-1: not held)

    // ---- Memory, converter ranges and frame order (run engine) ----
    uint64_t frames = 0;                     // frames received so far
    std::map<uint16_t, uint64_t> frameOrder; // number of the latest frame of each code
    // True when code a's latest frame came after code b's (or b never came).
    bool Later(uint16_t a, uint16_t b) const;
    std::vector<uint8_t> memory;    // the 65536-byte memory; built on first use
    bool erasedCalibration = false; // the memory holds no calibration record
    double currentOffsetFault = 0;  // V: a fault offset on the current channel's output
    bool referenceShorted = false;  // fault: the internal 1 kOhm reference reads 0 ohm
    bool electrodesOpen = false;    // fault: the cell's reference or counter lead is off
    // Full scale (V) of the converter channel an input is read on (command 9).
    double AdcFullScale(int input) const;

    // ---- Stored tables (AC and hydrodynamic modulation voltammetry) ----
    std::vector<uint16_t>
        waveform; // the 65536-word waveform memory (command 23); built on first use
    std::vector<uint16_t> rotationTable; // the 200 rotation words of command 50

    // ---- Deposit on the working electrode (potentiometric stripping) ----
    double depositC = 0;          // charge of the metal plated on the electrode (C)
    double depositUpdatedMs = -1; // when the deposit was last brought up to date
    double heldE = 0;             // the potential the cell was last held at while on
    bool heldSinceStream = false; // the cell was on since the last stream started
    // Plates metal for the time since the last update while the cell is on below the metal's
    // potential, dissolves it while the cell holds it above (CmdChronopotStrip.cpp), and notes
    // the potential held; the session calls it before each frame takes effect.
    void UpdateDeposit(double nowMs);

    // ---- Positioners (piezo stage, stepper motors) ----
    StageModel stage;
    // The service side: positioner relay and motor controller (ServiceStage.h); built on first use.
    std::shared_ptr<struct ServiceStage> serviceStage;

    // The converter code a channel reads now (0 V plus the true offset when no cell model).
    uint16_t AdcCode(int channel) const;
    // The converter code of a voltage on a channel (true offset, full scale, clipped).
    uint16_t CodeOfVolts(int channel, double volts) const;
};

// Word i of the latest frame of a setting command (fallback when it never came or was shorter).
uint16_t LastWord(const InstrumentState& st, uint16_t code, size_t i, uint16_t fallback = 0);
