#pragma once
// What the program last told the instrument about its working electrode, whoever sent it (a
// run, a cell panel, a service test): whether the cell is connected, and the words of the
// potential range, the scan converter and the bias converter, whose sum the cell carries. A
// port opened anew knows none of them. Every sender that sets the working electrode's
// potential or connects the cell first says what its user asked the cell to carry
// (AskCellPotentials), and every change of the potential (a run's start, its procedure and
// pre-run phases, its end, the cell panel, the Step Functions output) asks PlanCellMove how a
// connected cell goes from what it holds to the new setting: directly, or on the internal
// dummy while the words change, connected again only at a potential that was asked for.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

struct HeldCell {
    enum class Switch { Unknown, Off, On };
    Switch cell = Switch::Unknown;
    int range = -1;           // the potential range code (-1: not known)
    int scanWord = -1;        // the scan converter's word
    int biasWord = -1;        // the bias converter's word
    bool direct = false;      // the offset was set by the direct cell-on command, on its own scale
    bool galvanostat = false; // the words set the current (galvanostat mode), not the potential
    bool WordsKnown() const { return range >= 0 && scanWord >= 0 && biasWord >= 0; }
};

// One setting of the working electrode's potential: the range code and the two converters'
// words (`direct`: the offset word is the direct cell-on command's).
struct PotentialWords {
    int range, scan, bias;
    bool direct = false;
};
// The potential of a setting's offset word: the bias converter's scale (10 V times the
// converters' calibrated gain over 32767 steps) or the direct cell-on command's (10 V).
double OffsetWordVolts(const PotentialWords& w, double dacGain);
// The scan converter's step (V) in potential range `range`: 0.2 mV in range 0, 0.1 mV in 1,
// ranges 2 to 5 on their calibrations `rangeCal` (null: not known, NaN); `otherStep` for any
// other code.
float RangeStepVolts(int range, const float* rangeCal, float otherStep);
// The potential a setting holds on the working electrode: the scan converter's word on its
// range's step (RangeStepVolts) plus the offset word on the converters' calibrated gain
// `dacGain` (OffsetWordVolts). By default NaN in a range of its own calibration.
double SettingVolts(const PotentialWords& w, double dacGain, const float* rangeCal = nullptr,
                    float otherStep = std::numeric_limits<float>::quiet_NaN());
// The settings the frames from `from` to `to` leave the cell at in turn: the range frame
// goes first, then the scan converter's, then the bias converter's.
std::vector<PotentialWords> FramePath(const PotentialWords& from, const PotentialWords& to);
// Whether frames that take the cell through the settings of `path` (where it was, what each
// frame leaves, where it goes) keep every potential between the first and the last; `volts`
// gives a setting's potential, NaN where it is not known (then not).
bool StaysWithinSpan(const std::vector<PotentialWords>& path,
                     const std::function<double(const PotentialWords&)>& volts);

// Whether the scan converter may hold a word other than mid-scale (0 V), known or not: a
// sender that sets the cell's potential with the offset alone (the direct cell-on command, a
// bias held for a probe's approaches) puts it at 0 V first, as a run's word (or one a crashed
// program left, not known after a restart) would ride under the offset.
inline bool ScanWordLeftOver(const PotentialWords& held) { return held.scan != 0x8000; }

// The record as the frames sent so far leave it.
const HeldCell& HeldCellState();
// The settings' words as the record holds them.
PotentialWords HeldWords();
// Takes a frame on its way to the instrument (every sender's frames pass here).
void NoteHeldCellFrame(uint16_t code, const int32_t* words, int count);
// Nothing known: the port was closed or opened anew.
void ForgetHeldCell();

// What a sender's user asked the cell to carry from now on: a run's potentials (its window,
// levels and pre-run phases; none for a run that holds no potential), a panel's potential.
// `ownLayout`: the sender writes the converters in the layout of a model of its own (a panel
// whose second converter drives electrode 2, a scan converter on a +-10 V scale), so the
// potential the working electrode's words make in this one is not what they mean.
void AskCellPotentials(std::vector<double> potentials, bool ownLayout = false);
// One ask: the frames sent before it, the words the cell held then, and what was asked.
struct CellAsk {
    uint64_t frame = 0;
    PotentialWords held{-1, -1, -1};
    std::vector<double> potentials;
    bool ownLayout = false;
};
// The latest ask since the port was opened; none when no ask was made since.
std::optional<CellAsk> LastCellAsk();
// The frames noted since the program started.
uint64_t HeldCellFrames();
// The asks made once `frame` frames had been noted, in order (the record keeps the latest).
std::vector<CellAsk> CellAsksSince(uint64_t frame);

// How a cell goes through the settings of `path` (where the words are, what each frame
// leaves, where they go): when it is connected (or not known to be off: a port opened anew
// may find a cell still kept on) and the frames would take it beyond the two ends, or it holds
// words not known, or the last setting is neither what it held at the last ask nor a potential
// asked for, it waits on the internal dummy while the words change; it is connected again only
// where it was on and the new potential was asked for. A path that leaves every potential as it is
// (the words already held) moves nothing: the cell stays as it is. `volts` gives a setting's
// potential (NaN: not known).
struct CellMove {
    bool onDummy = false;
    bool connectAfter = false;
};
CellMove PlanCellMove(const std::vector<PotentialWords>& path,
                      const std::function<double(const PotentialWords&)>& volts);
