#pragma once
// What the pulse and staircase procedures (differential and normal pulse, staircase and
// square-wave voltammetry, one and two channels) share: the converter-sum words of a
// sampling count, reading one value of the mode's width, the pre-run phases with the cell
// on, the status lines, plotting a point on one plot or on the two halves, and the last
// potential capped at Final E.
#include "run/CRunEngine.h"
#include "run/EngineShared.h"

#include <cstdint>

namespace pulse {

// Sums of n conversions: mode base + 3 (24-bit sums, n truncated into word 22) when small,
// else base + 4 (32-bit), or base + 5 (40-bit, n capped at 16776960) above 65535, with the
// count's low 16 bits in word 22 and the bits above in word 23. m_fSumCount follows the
// words. A count below one reading is taken as one, so no sum is divided by zero.
int SetSumWords(CRunEngine& e, double n, bool small, int base);
// One value of the acquisition mode: a converter word (modes 0, 1, 20, 21), or a 24-, 32-
// or 40-bit sum (modes 3, 4, 5 and 23, 24, 25).
float ReadValue(CRunEngine& e, CRunEngine::DC* dc, int mode);
// The scan-converter word of a potential, with the part the core put on the bias converter
// taken off.
int32_t ScanWord(CRunEngine& e, double potential);
// Knocks, then cell on, preconditioning, deposition and quiet time in a row, the link
// test and the rotation; false when the procedure must return before its start command.
bool RunPreStartCellOn(CRunEngine& e, CRunEngine::DC* dc);
// Status line 1 of one and of two channels.
void Status(CRunEngine& e, CRunEngine::DC* dc, float x, float y);
void Status(CRunEngine& e, CRunEngine::DC* dc, float x, float y1, float y2);
// One channel: the Y range checked, the status line, the point plotted folded.
void ShowPoint(CRunEngine& e, CRunEngine::DC* dc, float x, float y);
// The steps of a staircase from one potential to another by the increment's size: every
// whole increment of the span (0 without an increment).
int StepCount(float from, float to, float increment);
// The last stored potential set to Final E when it lies beyond it in the scan direction.
void CapLastPotential(CRunEngine& e, float initE, float finalE);

class Halves;
// The end of a stored point: the run-control requests when polled, a repaint the view asked
// for, the abort level of each value in turn; true when the run ends here.
bool EndOfPoint(CRunEngine& e, CRunEngine::DC* dc, Halves* halves, bool poll, const float* values,
                int count);

// Two channels on two plots side by side.
class Halves {
public:
    // Lays the plots out (X Low E to High E, Y of each channel's range) and marks the run
    // as a two-channel one for repaints until the object goes.
    Halves(CRunEngine& e, CRunEngine::DC* dc);
    ~Halves();
    Halves(const Halves&) = delete;
    Halves& operator=(const Halves&) = delete;
    // The status line, then channel 1 left and channel 2 right, each in its own range.
    void Show(float x, float y1, float y2);
    // After a repaint both pens start afresh.
    void PenUp();

private:
    CRunEngine& m_e;
    CRunEngine::DC* m_dc;
    int32_t m_second;
    engine::HalfPens m_pens;
};

} // namespace pulse
