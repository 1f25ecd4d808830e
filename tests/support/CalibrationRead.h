// The converter calibration as a run earlier in the session left it. A run reads the record
// once per process, and a stop asked at a run's first pump lands inside that read, which
// refuses the run before its words go out; a test that stops at the first pump to look at
// the run's set-up frames holds this for its runs. The offset stands for a loaded record and
// is far below a converter step.
#pragma once

#include "run/AdcCalibration.h"

namespace vnk::test {

class CalibrationRead {
public:
    CalibrationRead() : m_saved(g_fAdcOffset[0]) { g_fAdcOffset[0] = 1e-7f; }
    ~CalibrationRead() { g_fAdcOffset[0] = m_saved; }
    CalibrationRead(const CalibrationRead&) = delete;
    CalibrationRead& operator=(const CalibrationRead&) = delete;

private:
    float m_saved;
};

} // namespace vnk::test
