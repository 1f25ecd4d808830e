#pragma once
// What the program last told the instrument about its working electrode, whoever sent it (a
// run, a cell panel, a service test): whether the cell is connected, and the words of the
// potential range, the scan converter and the bias converter, whose sum the cell carries. A
// port opened anew knows none of them; every change of the potential (a run's start, its
// procedure, its end, the Step Functions output) reads it to carry a cell kept on between
// runs to its new potential without passing potentials nobody asked for.
#include <cstdint>
#include <functional>
#include <vector>

struct HeldCell {
    enum class Switch { Unknown, Off, On };
    Switch cell = Switch::Unknown;
    int range = -1;    // the potential range code (-1: not known)
    int scanWord = -1; // the scan converter's word
    int biasWord = -1; // the bias converter's word
    bool WordsKnown() const { return range >= 0 && scanWord >= 0 && biasWord >= 0; }
};

// One setting of the working electrode's potential: the range code and the two converters'
// words.
struct PotentialWords {
    int range, scan, bias;
};
// Whether frames that take the cell through the settings of `path` (where it was, what each
// frame leaves, where it goes) keep every potential between the first and the last; `volts`
// gives a setting's potential, NaN where it is not known (then not).
bool StaysWithinSpan(const std::vector<PotentialWords>& path,
                     const std::function<double(const PotentialWords&)>& volts);

// The record as the frames sent so far leave it.
const HeldCell& HeldCellState();
// Takes a frame on its way to the instrument (every sender's frames pass here).
void NoteHeldCellFrame(uint16_t code, const int32_t* words, int count);
// Nothing known: the port was closed or opened anew.
void ForgetHeldCell();
