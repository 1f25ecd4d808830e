#pragma once
// The SECM Probe Control panel laid out to fit a 1280 x 800 screen whole: the stepper and
// piezo positions with one row per axis under their column captions, the stored positions one
// row each, the reset, speed and calibration boxes beside them and the panel's own buttons
// along the bottom.
namespace vnk::ui {
class CTableDialog;
}

void ArrangeProbeControl(vnk::ui::CTableDialog& dialog);
