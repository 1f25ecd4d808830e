#pragma once
// Zero Current of the i-t runs: the current nulled by an offset on the aux converter while
// the run streams. The control byte 2 goes out raw; the instrument answers 254 254 (readings
// in flight before them are dropped) and takes the next raw word as its aux converter word.
// The offset starts at 0 for each run and is kept across Zero Time.
#include "run/CRunEngine.h"

class ZeroCurrentOffset {
public:
    explicit ZeroCurrentOffset(CRunEngine& e) : m_e(e) {}
    // The channel-1 voltage of the latest reading (before scaling to current).
    void SetLastReading(float volts) { m_u = volts; }
    // Serves the request: the offset moves by minus the last reading (divided by 10 for each
    // x10 gain stage in use), within +-9.99 V, and goes to the instrument. False when the
    // instrument did not answer in time: the run then ends as on a lost link.
    bool Apply(CRunEngine::DC* dc);
    float Offset() const { return m_offset; }

private:
    CRunEngine& m_e;
    float m_u = 0;
    float m_offset = 0;
};
