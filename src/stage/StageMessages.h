#pragma once
// The numbered stage error box ("Error") and the stage information box ("Info") that the
// stage driver, the probe panels and the piezo calibration share.
namespace vnk::stage {

// The text of stage error 1..22; empty for 6 and for any other number.
const char* StageErrorText(int code);
// The text of stage information 1..3; empty otherwise.
const char* StageInfoText(int code);

// Beep, then the box with the code's text (warning icon, OK).
void ShowStageError(int code);
void ShowStageInfo(int code);

} // namespace vnk::stage
