#pragma once
// The run's numbered error boxes, the stage limit boxes and the abort-at-level modes.

#include <string>

// Run errors 1 to 49; codes 27 to 32 have no text.
enum RunError : int {
    RUNERR_LINK_FAILED = 1,
    RUNERR_HIGH_LOW_APART = 2,
    RUNERR_HIGH_LOW_RANGE = 3,
    RUNERR_FINAL_INIT_RANGE = 4,
    RUNERR_NO_MEMORY = 5,
    RUNERR_INIT_FINAL_APART = 6,
    RUNERR_CLIENT_SIZE = 7,
    RUNERR_ROTATION_RATE = 8,
    RUNERR_LIMITS_APART_002 = 9,
    RUNERR_DEPOSITION_FINAL_APART = 10,
    RUNERR_CURRENTS_APART = 11,
    RUNERR_TOO_FEW_POINTS = 12,
    RUNERR_ALL_POTENTIALS_RANGE = 13,
    RUNERR_E3_FINAL_APART = 14,
    RUNERR_IMP_OVERFLOW = 15,
    RUNERR_LIMITS_APART_0001 = 16,
    RUNERR_STEPS_EMPTY = 17,
    RUNERR_STEP_POTENTIALS_RANGE = 18,
    RUNERR_STEPS_ZERO_TIME = 19,
    RUNERR_SAMPLE_WIDTHS_ZERO = 20,
    RUNERR_FINAL_INIT_RANGE2 = 21,
    RUNERR_DUAL_SAMPLE_WIDTH = 22,
    RUNERR_DUAL_STEP_PERIOD = 23,
    RUNERR_DUAL_PERIOD_MINUS_WIDTH = 24,
    RUNERR_DUAL_FREQUENCY = 25,
    RUNERR_ZERO_DIVISOR = 26,
    RUNERR_SSF_NO_SEGMENT = 27,
    // A field that leaves the run no reading or no end, shown with the field and its range
    // (the text is the run's own, not of this table).
    RUNERR_PARAMETER_RANGE = 28,
    RUNERR_PIEZO_LIMIT = 33,
    RUNERR_STEPPER_LIMIT = 34,
    RUNERR_MOTOR_CONTROLLER = 35,
    RUNERR_X_POINTS = 36,
    RUNERR_Y_POINTS = 37,
    RUNERR_PIEZO_HIT_LIMIT = 38,
    RUNERR_NO_CLOSED_LOOP = 39,
    RUNERR_X_PIEZO_UNCALIBRATED = 40,
    RUNERR_Y_PIEZO_UNCALIBRATED = 41,
    RUNERR_Z_PIEZO_UNCALIBRATED = 42,
    RUNERR_PIEZO_CONTROL = 43,
    RUNERR_NO_TRANSFER_TIME = 44,
    RUNERR_INSULATOR_EXPECTED = 45,
    RUNERR_CONDUCTOR_EXPECTED = 46,
    RUNERR_NO_CC_Z_SCAN = 47,
    RUNERR_NO_CI_Z_SCAN = 48,
    RUNERR_HIGH_LOW_APART_0001 = 49,
};

// Abort-at-level modes of the run (the run parameters' "Abort at level" radio group).
enum AbortLevelMode : int {
    ABORT_NONE = 0,
    ABORT_CURRENT_OVERFLOW = 1,
    ABORT_CURRENT_ABOVE = 2,
    ABORT_CURRENT_BELOW = 3,
    ABORT_CHARGE_ABOVE = 4,
    ABORT_CHANGE_BELOW = 5,
};

// The text of a run error (a failed link's with what to check after it); empty for the codes
// without one and for numbers outside 1..49.
const char* RunErrorText(int code);
// The text of a stage limit box: 1 forward limit, 2 reverse limit, 3 zero position.
const char* LimitInfoText(int code);
// The text of the box shown when a run stops at its abort level; empty outside 1..5.
const char* AbortLevelText(int mode);

// The run refused because the converter calibration stored in the instrument could not be
// read (its reply lost or damaged twice): currents measured without it would pass for
// calibrated ones.
inline constexpr const char* kCalibrationUnreadText =
    "The converter calibration stored in the instrument could not be read (its reply was lost "
    "or damaged twice), so the currents would not be calibrated: the run is not started.\n\n"
    "Check that the instrument's cable is connected, then try again. The data shown are kept.";
// The same for the open-circuit potential of the Control menu: a potential measured without
// the calibration would pass for a calibrated one.
inline constexpr const char* kCalibrationUnreadOcpText =
    "The converter calibration stored in the instrument could not be read (its reply was lost "
    "or damaged twice), so the potential would not be calibrated: it is not measured.\n\n"
    "Check that the instrument's cable is connected, then try again.";

// Beep, then a modal box "Error" (OK, stop icon) with the run error's text.
void ShowRunError(int code);
// The same box with a text of its own.
void ShowRunErrorText(const std::string& text);
// Beep, then a modal box "Info" (OK, exclamation icon) with the limit text.
void ShowLimitInfo(int code);
