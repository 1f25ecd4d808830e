#pragma once
// The probe sessions of the menu tests: vnk-instrument's probe over a conducting disk, the
// stage as the probe panels leave it, the probe's potential and range, and SECM chosen with its
// imaging dialog filled.
#include "GuiSession.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CProbeControlDlg730;

namespace vnk::test {

// The probe 5 um over a conducting disk, the instrument's clock 25 times faster.
std::vector<std::string> DiskProbe();
// The probe at 0.5 V on the current range of `sensitivity` A/V (list entry sensIndex), after a
// quiet time of quietTime s.
void ProbeAt(CRoDoc& doc, float sensitivity, int sensIndex, float quietTime);
// The stage as the probe panels leave it: stepper positions read, the piezo mid-travel.
void StageAtMidTravel();
// The stage at mid-travel, then Setup > Technique... "SECM" and Setup > Parameters... with the
// imaging dialog filled by `fill`, which confirms it.
void ChooseSecm(GuiSession& s, const std::function<void(QWidget&)>& fill);
// The same with the stage as a fresh program has it: no probe panel opened, so the stepper
// positions are not known to be valid.
void ChooseSecmAsStarted(GuiSession& s, const std::function<void(QWidget&)>& fill);
// Acts on the SECM Probe Control panel w once its opening has asked for any reset and no
// stepper action runs (at once when that is so already).
void WhenProbePanelIdle(QWidget& w, const std::function<void(CProbeControlDlg730&)>& act);
// The amperometric image of the disk: 0.5 um pixels over 50 x 40 um at 4 ms a pixel, 1 s of
// quiet time, the ninth sensitivity; confirmed.
void DiskImage(QWidget& w);

} // namespace vnk::test
