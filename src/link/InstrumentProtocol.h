#pragma once
// The values of the instrument's wire protocol that its firmware fixes: handshake bytes,
// model codes and identification bytes, control bytes and the fixed reply bytes. The program
// and the emulated instrument both include this one header.
#include <cstddef>
#include <cstdint>

namespace vnk::protocol {

// Handshake: the host writes kSync, the instrument echoes it; the host writes the ID byte of
// its model, the instrument answers kAck when the ID is its own. kSync is above every command
// code (<= 145) and every count word's low byte (<= 152), so after an acknowledge the
// instrument can tell a new handshake from a command word. Neither is 255, the value a timed
// read returns on time-out.
constexpr uint8_t kSync = 0xA5;
constexpr uint8_t kAck = 0x5A;

// Host-side limits of one handshake step, and the command senders' retries.
constexpr uint32_t kHandshakeStepMs = 110;
constexpr uint32_t kWriteTimeoutMs = 110;
constexpr int kHandshakeRetries = 10;
constexpr uint32_t kHandshakeRetrySpacingMs = 200;

// Model codes of the instrument family (the document core's ModelCode values).
constexpr int32_t kModelLinkDefault = 0; // CSerialLink's default: ID 0, which no instrument takes
constexpr int32_t kModelBuiltIn = 1;
constexpr int32_t kModelClosedLoopProbe =
    2; // closed-loop scanning-probe workstation (this build's model)
constexpr int32_t kModelPiezoProbe = 3;
constexpr int32_t kModelStepperProbe = 4;
constexpr int32_t kModelBattery8 = 5; // 8-channel battery tester
constexpr int32_t kModelAutoRunAnalyser = 6;
constexpr int32_t kModelFixedImpedance = 7;

// The identification byte of a model code: the family's codes 1..214 send their own value;
// any other code (the link default 0 included) sends 0, the unknown model.
constexpr uint8_t kFirstModelCode = 1;
constexpr uint8_t kLastModelCode = 214;
constexpr uint8_t IdByteForModel(int32_t model)
{
    return (model >= kFirstModelCode && model <= kLastModelCode) ? uint8_t(model) : uint8_t(0);
}

// Raw run-control bytes, written outside any frame while a run streams data.
enum RunControlByte : uint8_t {
    kAbort = 27,
    kPause = 19,
    kResume = 17,
    kReverse = 18,
    kZeroCurrent = 2,
};

// Fixed reply bytes.
constexpr uint8_t kReplyAck = 0x06;            // acks of table downloads, 14, 78, 114
constexpr uint8_t kMuxPresent = 1;             // 108/109 with a multiplexer (0 = none)
constexpr uint8_t kNoAccessory = 0;            // 63: raw accessory code "none"
constexpr uint8_t kTriggerArrived = 0;         // the byte that ends a 101 wait
constexpr uint16_t kNoStoredWaveform = 0xFFFF; // 67 before any table download

// Information reply of command 62.
constexpr int kInfoTextBytes = 16;
constexpr uint8_t kInfoCheck1 = 0x12;
constexpr uint8_t kInfoCheck2 = 0x34;

// Firmware loader (command 110). After the command the host writes the four entry bytes,
// each echoed by the loader; the loader then sends the go-ahead byte and takes the Intel HEX
// text unchanged, byte by byte, until its end-of-file record. None equals kSync.
constexpr uint8_t kLoaderEntry[4] = {0x4C, 0x4F, 0x41, 0x44};
constexpr uint8_t kLoaderGoAhead = 0x67;
constexpr uint32_t kLoaderFirstEchoMs = 10000;
constexpr uint32_t kLoaderEchoMs = 1000;
constexpr uint32_t kLoaderGoAheadMs = 10000;
constexpr size_t kLoaderMaxImageBytes = 196608;
constexpr int kLoaderBaud = 19200;

// Converter and DAC scales. A bipolar DAC word is offset binary: 32768 is 0 V and the word
// of V is V * 32767 / 10 + 32768 (the engine's setters and the rotation word also divide by
// the output stage's gain kDacOutputGain times the reference calibration). A converter code
// is 32768 + V * 32768 / full scale (10 V or 2.5 V); sums are sums of codes.
constexpr int32_t kDacZeroWord = 32768;
constexpr double kDacFullScaleVolts = 10.0;
constexpr double kDacOutputGain = 1.02564;
constexpr int32_t kAdcZeroCode = 32768;

// Sign conventions the instrument follows, so that the program's formulas come out right:
// - applied potential E = E(scan word) + E(bias word): positive is oxidising;
// - the current output (channel 1 in its current role, channel 2 with i2) is
//   +I_anodic / sensitivity, plus the offsets injected after the first x10 stage;
// - every potential input (the reference input 9, channel 1 after command 48, channel 2 in
//   its potential role, the probe potential) reads -gain * E plus its offset;
// - the galvanostat's cathodic current is +control voltage * 10^-range (command 68 runs its
//   ramp with the opposite polarity);
// - electrode 2 holds minus the potential its DAC word decodes to;
// - the auxiliary voltage input (channel 2 in its voltage role, start-block word 35 = 2)
//   reads +V of the external signal.
// The host negates accordingly: a displayed current is -v * S ("Cathodic Positive"), a
// measured potential -v / gain.
//
// The cell switch: with the cell off (command 1 or 37, or switch 93 at 0, and no 2, 36 or
// 93 at 1 since) the working-electrode output drives the internal dummy cell, 1 kOhm to
// ground, so the current output reads +E / 1 kOhm / sensitivity and the external cell
// carries no current (its potential inputs read its rest potential); with the cell on (2,
// 36, or the cell-connection relay 93 at 1) the external cell.
// Impedance paths (commands 23/67, 98, 99, 100, 54), chosen so that a resistor reads +R:
// - the generator (words of 98, 99, 100) adds peak sin(w t) to the applied potential;
// - a waveform table played by 54 adds -(word - 32768) x the scan step of the range of
//   command 74, so a table of 32768 - peak sin plays +peak sin;
// - channel 1 is the current output above (+I_anodic / S), channel 2 the potential input
//   read -G (E - E2) with G = 10^(switch words of 123) and E2 the potential the second
//   converter holds in its direct mode (command 5, second word 1), 0 otherwise;
//   the host forms I = -v1 S and E = v2 / G, whose ratio is +Z;
// - both are sampled at the real instants: 99 every divider word / 50 MHz, 100 and 54 every
//   timer period, so a frequency above half the sampling rate aliases.
// Fields the protocol leaves open, as this instrument answers them:
// - 99 with acquisition-mode word (word 12) 0 or 1 is an impedance record; other values are
//   the sampling scheme's form of 99;
// - 99/100 mode 0: channel 1's largest code, smallest code, the 32-bit sum of its N codes;
//   mode 1: 24-bit sums of A codes each (A = the conversions-per-sample word), 99 all of
//   channel 1 then all of channel 2, 100 in pairs;
// - 54: each quarter sum holds one code per sample, summed over the cycles word's periods
//   (the settling word's periods go first and are not summed); the reply comes when the
//   periods have passed on the instrument's clock; words 23 and 67 as the AC techniques use them;
// - the band, record-mode and kept words of 99/100 and the word of 43 do not change the data.
// The Fourier-transform mode (52, 55, 56: the 37-word start block) and the galvanostatic
// mode (58, 59: ten words), as this instrument takes them:
// - block words (0-based) 9-12 the timer (one table point per period), 13 the table's start
//   address, 14 table points per sample (56) or samples per quarter period (55), 15-16 the
//   record count, 17 samples per period (52, 56) or table points per period (55), 18 the
//   repeat count (56), 20 the table length, 21-22 samples per point and exponent, 23 table
//   points per sample (55), 24 the periods; the other block words are not used;
// - these tables play E_ac = +(word - 32768) x the scan step (opposite to 54), so the
//   mode's sine (32768 - peak sin) plays -peak sin: its single-channel bands, which take Z
//   as (2/pi) peak over the current's quarter sums, then read a resistor as +R; its
//   transform decades take ratios and do not depend on the sign;
// - 52: channel 1's largest and smallest code over the periods (word 24); 55: four 40-bit
//   sums, each a code per sample of its quarter summed over the periods, then the largest
//   and smallest code; 56: per sample position k (table point k x word 14) the 32-bit sum of
//   its code over (periods - 1) x repeat periods, held at 0xFFFFFFFF; every reply comes when
//   its periods have passed on the instrument's clock;
// - 58/59 words: 0 table points per period g, 1 the table's start (58) or samples per
//   quarter (59), 2 the periods summed, 3-4 samples per point and exponent, 5-8 the timer,
//   9 settling periods (not summed, first); 59 plays the table at 0;
// - 58 and 59 drive (the instrument is a galvanostat for them) the anodic current
//   -(word - 32768) x the scan step x 10^-range (the latest of 0, 40, 120) through the cell,
//   or through the internal 1 kOhm reference while the cell is off; channel 1 after 48 reads
//   -G x E (G of command 8), so a resistor's potential is in phase with +sin and reads +R;
// - 58: four 40-bit sums of `samples per point` codes spread evenly over each quarter, times
//   the periods (no extremes); 59: four 40-bit sums of every code of each quarter times the
//   periods, then the largest and smallest code.

} // namespace vnk::protocol

// Command codes: the first word of every frame the host sends. A stage controller's own codes
// are in stage/StageProtocol.h.
enum InstrumentCommand : uint16_t {
    kCmdSensitivity = 0, // channel 1's current range
    kCmdCellOff = 1,
    kCmdCellOn = 2,
    kCmdScanDac = 3,
    kCmdBiasDac = 4,
    kCmdSecondDac = 5,
    kCmdFilters = 6,      // potential, i/E and signal filters
    kCmdAdcSum = 7,       // converter sum of a channel
    kCmdGainSwitches = 8, // channel 1's three x10 stages
    kCmdAdcRanges = 9,
    kCmdAdcChannel = 10, // the converter input of the next start command
    kCmdAuxDac = 11,
    kCmdAveragedRead = 12,
    kCmdStartSweep = 13, // CV, LSV, Tafel
    kCmdSweepSetup = 14,
    kCmdStartSteps = 16,  // CA
    kCmdStartCharge = 17, // CC
    kCmdSampleCount = 18,
    kCmdPulseStart = 19,     // DPV, NPV
    kCmdStartStaircase = 20, // SCV
    kCmdStartFtacv = 21,
    kCmdStartSquareWave = 22, // SWV
    kCmdWaveformDownload = 23,
    kCmdStartAcv = 24,
    kCmdTransformerStart = 25,
    kCmdStartIt = 26,        // i-t, open circuit potential against time
    kCmdStartBulk = 27,      // bulk electrolysis
    kCmdStartChronopot = 28, // CP, PSA
    kCmdStartNoise = 30,     // electrochemical noise
    kCmdPurgeOn = 31,
    kCmdPurgeOff = 32,
    kCmdStirOn = 33,
    kCmdStirOff = 34,
    kCmdKnock = 35,
    kCmdCellOnAtPotential = 36,
    kCmdCellOffDirect = 37,
    kCmdAuxModeOn = 38, // the stabilising capacitor
    kCmdAuxModeOff = 39,
    kCmdSensitivityWord = 40, // galvanostat mode with its current-range code
    kCmdPotentiostatMode = 41,
    kCmdWord43 = 43,
    kCmdIrStepCapture = 44,
    kCmdIrStepProbe = 45,
    kCmdIrCompMode = 46,
    kCmdChannelCurrent = 47,   // channel 1's converter reads the current
    kCmdChannelPotential = 48, // channel 1's converter reads the potential
    kCmdRotationTable = 50,    // HMV
    kCmdStartHmv = 51,
    kCmdFtQuickCheck = 52,
    kCmdQuadrature = 54,
    kCmdFtQuarterRecord = 55,
    kCmdFtRecord = 56,
    kCmdUnipolarDac = 57,
    kCmdGalvanostaticSums = 58,
    kCmdGalvanostaticQuadrature = 59,
    kCmdInstrumentInfo = 62,
    kCmdAccessoryQuery = 63,
    kCmdAccessoryRange = 64,
    kCmdAccessoryReset = 65,
    kCmdStepFunctions = 66,
    kCmdStoredWaveform = 67,
    kCmdStartCurrentRamp = 68, // CP with a current ramp
    kCmdStartDpa = 69,
    kCmdStartDdpa = 70,
    kCmdStartTpa = 71,
    kCmdStartDnpv = 72,
    kCmdSquareWaveGenerator = 73,
    kCmdPotentialRange = 74,
    kCmdProbeApproach = 75,
    kCmdProbeLine = 76,
    kCmdProbeCondition = 80,
    kCmdSweepStep = 81,      // SSF
    kCmdPotentialSteps = 82, // STEP
    kCmdGeneratorAmplitude = 83,
    kCmdRde = 84,
    kCmdStartIpad = 85,
    kCmdE2FollowsScan = 86,
    kCmdE2DiffScan = 87,
    kCmdStartCurrentSteps = 88, // ISTEP
    kCmdProbeRegulation = 89,
    kCmdSwitch91 = 91,      // brackets every pre-run potential change
    kCmdSwitch92 = 92,      // open circuit potential relay
    kCmdSwitch93 = 93,      // cell connection relay
    kCmdSwitch94 = 94,      // electrode 2 connected
    kCmdSwitch95 = 95,      // four-electrode mode
    kCmdWaveformWords = 98, // the sine generator
    kCmdSamplingScheme = 99,
    kCmdTimerRecord = 100,
    kCmdWaitTrigger = 101,
    kCmdCcTest = 103,
    kCmdMuxMode = 108,
    kCmdMuxChannel = 109,
    kCmdEnterLoader = 110,
    kCmdDigitalOutput = 114,
    kCmdFilterPotential = 116,
    kCmdFilterIE = 117,
    kCmdFilterSignal = 118,
    kCmdInputConfig = 120,
    kCmdSensitivity2 = 121,   // channel 2's current range
    kCmdGainSwitches2 = 122,  // channel 2's current x10 stages
    kCmdPotentialGain2 = 123, // channel 2's potential x10 stages
    kCmdFilters2 = 126,
    kCmdProbeRunEnd = 139,
    kCmdFan = 145,
    kCmdDacTrim = 113,    // a bias DAC's offset and full-scale trims
    kCmdMonostable = 115, // the monostable output
};

// Acquisition modes: how a start command's readings come back (the start block's mode word).
// A dual-channel run adds kAcqDual to the single-channel mode.
enum AcquisitionMode : int32_t {
    kAcqWord = 0,     // one conversion: a converter word
    kAcqAveraged = 1, // an averaged word
    kAcqAveragedLong = 2,
    kAcqSum24 = 3, // 24-, 32- and 40-bit sums of conversions
    kAcqSum32 = 4,
    kAcqSum40 = 5,
    kAcqDual = 20,
};
