/*
 * Turns numeric stage codes into fixed texts and shows them, after a beep, in a warning box. The
 * text lookups have no side effects, so another panel can borrow a wording for a box of its own,
 * while the Show functions add the box on top of the same lookup. A link error is held back when
 * the cell gate has already told the user why nothing answers.
 */
#include "stage/StageMessages.h"

#include "link/CellGate.h"
#include "platform/Prompt.h"

#include <iterator>

namespace vnk::stage {

namespace {
// The position in the array is the code, so a new text belongs at the end; inserting one would
// renumber those after it. Neighbouring literals without a comma between them form one entry.
const char* const kErrorTexts[] = {
    "",
    "Link failed.",
    "No position data is available. Please reset the motor.",
    "Piezo stage reaches its position limit.",
    "Stepper motor does not respond.\nPlease check if the stepper motor is powered and connected "
    "properly.\nIf so, you may need to reset the motor. ",
    "Stepper motor would exceed its position limit.\nPlease enter a new value.",
    "",
    "Stepper motor would exceed its position limit.",
    "Travel exceeds 5 mm but not hit the boundary.",
    "Closed loop controller does not exist.",
    "X piezo is not calibrated, please calibrate.",
    "Y piezo is not calibrated, please calibrate.",
    "Z piezo is not calibrated, please calibrate.",
    "Piezo can not be controlled Properly. Please check if high power supply is turned on and the "
    "sensor plug is connected.",
    "Improper communication with the motor controller, please check if the motor controller is on.",
    "No response for 60 seconds.",
    "Stepper back 100 um and forward 200 um but can not hit the boundary.",
    "Piezo back and stepper forward 200 um but can not hit the boundary.",
    "File exists, please select from list directory.",
    "File must have a .pz extension.",
    "Not a piezo file.",
    "ADC does not work properly.",
    "Motor is moving. Please stop the motor before execute new action.",
};
const char* const kInfoTexts[] = {"", "Forward limit hit.", "Reverse limit hit.",
                                  "Zero position reached."};
} // namespace

const char* StageErrorText(int code)
{
    // The cast keeps the comparison signed, and zero or negative codes stop at the first test.
    // With 23 entries, code 22 gives the last text and 23 gives the empty string, never null.
    return code > 0 && code < int(std::size(kErrorTexts)) ? kErrorTexts[code] : "";
}

const char* StageInfoText(int code)
{
    return code > 0 && code < int(std::size(kInfoTexts)) ? kInfoTexts[code] : "";
}

void ShowStageError(int code)
{
    if (code == 1 && CellGateStopped()) return; // the gate's box said why nothing answers
    Prompt::BeepAndShow(StageErrorText(code), MB_OK | MB_ICONWARNING, "Error");
}

void ShowStageInfo(int code)
{
    Prompt::BeepAndShow(StageInfoText(code), MB_OK | MB_ICONWARNING, "Info");
}

} // namespace vnk::stage
