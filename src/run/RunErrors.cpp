/*
 * Turns the numeric codes of a run into the messages the user sees, and shows them in modal boxes.
 * Three constant tables hold the wording, with the code itself as the row index, and one
 * bounds-checked lookup serves them all, so a number outside a table gives an empty string. The
 * failed link is the one code handled apart, because advice is appended to its row. The box
 * functions fetch their text through the same lookups. Since position is meaning here, a row added
 * or removed in the middle of a table shifts every later message to another code; the size check
 * on the first table catches a changed count but not a changed order.
 */
#include "run/RunErrors.h"

#include "link/LinkAdvice.h"
#include "platform/Prompt.h"

#include <iterator>
#include <string>

namespace {

// Indexed by code; index 0 and 28..32 are empty.
// clang-format off
const char* const kRunErrorTexts[] = {
    "",
    "Link failed.",
    "High E and Low E should be at least 0.010V apart.",
    "High E - Low E should be less than 13.1 V.",
    "Final E - Init E should be less than 13.1 V.",
    "Not enough memory for data.",
    "Init E and Final E should be at least 0.010V apart.",
    "Not enough client size, please resize the window.",
    "Rotation rate exceeds maximum.\nPlease check rotation rate and modulation amplitude.",
    "High E Limit and Low E Limit should be at least 0.02V apart.",
    "Deposition E and Final E should be at least 0.010V apart.",
    "Init Current and Final Current should be at least 1e-9A apart.",
    "Less than 10 points will be sampled. Reduce the current scan rate.",
    "The difference between all potentials should be less than 13.1 V.",
    "E3 and Final E should be at least 0.010V apart when potential increment is non-zero.",
    "Output overflowed. Check the bias circuitry for IMP.",
    "High E Limit and Low E Limit should be at least 0.001V apart.",
    "All steps are empty (contain no sampling points). Please reduce the sampling interval or "
    "number of cycles.",
    "The difference between all potentials (Init E, Final E, and Step E) should be less than "
    "13.1 V.",
    "All steps are zero time.",
    "All sample width are zero.",
    "Final E - Init E should be less than 13.1 V.",
    "Sample width should be at least 0.001 sec for dual channel measurements.",
    "Step period should be at least 0.005 sec for dual channel measurements.",
    "Step period - sample width should be at least 0.001 sec for dual channel measurements.",
    "Frequency should be lower than 60 Hz for dual channel measurements.",
    // 26: a zero divisor from a macro or a file, refused before anything is sent.
    "Scan rate, potential increment and frequency should not be zero.",
    // 27: a sweep-step sequence of which no segment would run, refused before anything is sent.
    "No segment to run: every sweep's Init E and Final E are less than 0.010V apart, and every "
    "Step Time is shorter than three Step S.I.",
    "", "", "", "", "", // 28..32
    "Piezo stage would exceed its position limit.",
    "Stepper motor would exceed its position limit.",
    "Improper communication with the motor controller, please check if the motor controller "
    "is on.",
    "Minimum 2 points needed for X direction.\nPlease readjust distance or increment.",
    "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment.",
    "Piezo hit its limit of +/-40 um.\nConstant current mode SECM ends.",
    "Closed loop controller does not exist.",
    "X piezo is not calibrated, please calibrate.",
    "Y piezo is not calibrated, please calibrate.",
    "Z piezo is not calibrated, please calibrate.",
    "Piezo can not be controlled Properly. Please check if high power supply is turned on and "
    "the sensor plug is connected.",
    "No time for data transfer. Please select fast Com Port speed.",
    "Insulator is assumed but conductor is observed.\nPlease check the constant current setting.",
    "Conductor is assumed but insulator is observed.\nPlease check the constant current setting.",
    "No constant current probe scan mode for Z axis.",
    "No constant impedance probe scan mode for Z axis.",
    "High E and Low E should be at least 0.001V apart.",
};
// clang-format on
static_assert(std::size(kRunErrorTexts) == 50, "run errors 0..49");

// Row 0 is a placeholder that keeps code 1 on the forward limit; without it each text would answer
// to the code below its own.
const char* const kLimitTexts[] = {
    "",
    "Forward limit hit.",
    "Reverse limit hit.",
    "Zero position reached.",
};

// Rows follow the values of AbortLevelMode, so the two change together: ABORT_CHARGE_ABOVE is 4
// and picks the charge protection text, while ABORT_NONE picks the empty row 0.
const char* const kAbortLevelTexts[] = {
    "",
    "Current overflow. Abort experiment.",
    "Current reached the high limit level. Abort experiment.",
    "Current reached the low limit level. Abort experiment.",
    "Charge reached the protection level. Abort experiment.",
    "signal change rate reached the minimum level. Abort experiment.",
};

// N is deduced from the array passed in, so the bound follows a table as it grows. With the four
// rows of kLimitTexts, code 3 gives the zero position text, and 4 or -1 gives "".
template <size_t N> const char* TextAt(const char* const (&table)[N], int code)
{
    return (code >= 0 && static_cast<size_t>(code) < N) ? table[code] : "";
}

} // namespace

// The pointer returned stays valid after the call: it leads either to a string literal or to the
// static string below, so the caller must not free it.
const char* RunErrorText(int code)
{
    if (code == RUNERR_LINK_FAILED) {
        // Static because the joined text needs storage that outlives the call; a plain local would
        // leave the returned pointer dangling. It is built on the first request and, being const,
        // keeps the same buffer afterwards.
        static const std::string text = std::string(kRunErrorTexts[code]) + kLinkFailedAdvice;
        return text.c_str();
    }
    return TextAt(kRunErrorTexts, code);
}
const char* LimitInfoText(int code) { return TextAt(kLimitTexts, code); }
const char* AbortLevelText(int mode) { return TextAt(kAbortLevelTexts, mode); }

// Suits codes that have a row of their own. RUNERR_PARAMETER_RANGE (28) finds an empty one, so its
// wording has to go through ShowRunErrorText.
void ShowRunError(int code) { ShowRunErrorText(RunErrorText(code)); }

void ShowRunErrorText(const std::string& text)
{
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONSTOP, "Error");
}

// Uses the exclamation icon and "Info" title, which sets a limit notice apart from the stop icon
// of a run error.
void ShowLimitInfo(int code)
{
    vnk::Prompt::BeepAndShow(LimitInfoText(code), vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Info");
}
