#pragma once
// Instrument command codes and the number of parameter words each carries in the run
// engine's frame. The direct-command and auxiliary senders use the same frame with payloads
// of their own for a few codes (CommandWordCount's sender argument).
#include <cstdint>

enum InstrumentCommand : uint16_t {
    kCmdSensitivity = 0,
    kCmdCellOff = 1,
    kCmdCellOn = 2,
    kCmdScanDac = 3,
    kCmdBiasDac = 4,
    kCmdSecondDac = 5,
    kCmdFilters = 6,
    kCmdAdcSum = 7,
    kCmdGainSwitches = 8,
    kCmdAdcRanges = 9,
    kCmdAdcChannel = 10,
    kCmdAuxDac = 11,
    kCmdAveragedRead = 12,
    kCmdSweepSetup = 14,
    kCmdSampleCount = 18,
    kCmdPulseStart = 19,
    kCmdWaveformDownload = 23,
    kCmdTransformerStart = 25,
    kCmdPurgeOn = 31,
    kCmdPurgeOff = 32,
    kCmdStirOn = 33,
    kCmdStirOff = 34,
    kCmdKnock = 35,
    kCmdCellOnAtPotential = 36,
    kCmdCellOffDirect = 37,
    kCmdSensitivityWord = 40,
    kCmdWord43 = 43,
    kCmdIrCompMode = 46,
    kCmdUnipolarDac = 57,
    kCmdInstrumentInfo = 62,
    kCmdAccessoryQuery = 63,
    kCmdAccessoryRange = 64,
    kCmdAccessoryReset = 65,
    kCmdStepFunctions = 66,
    kCmdStoredWaveform = 67,
    kCmdPotentialRange = 74,
    kCmdRde = 84,
    kCmdWaveformWords = 98,
    kCmdWaitTrigger = 101,
    kCmdMuxMode = 108,
    kCmdMuxChannel = 109,
    kCmdEnterLoader = 110,
    kCmdDigitalOutput = 114,
    kCmdFan = 145,
};

// Who frames the command: the payload table differs between senders for some codes.
enum class CommandSender { Engine, Direct, Aux };

// Count word of a code in the given sender's payload table; -1 when the code has no entry
// there (it then goes out as the code word alone).
int CommandWordCount(uint16_t code, CommandSender sender = CommandSender::Engine);
