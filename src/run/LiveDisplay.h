#pragma once
// Process-wide values of the live display: Graph Options may freeze the Y axis during a
// run; the repaint request and the drawing size live with the other run requests.
#include "control/RunRequests.h"

#include <cstdint>

extern int32_t g_bMacroRunning;
extern int32_t g_bYFreezeDuringRun;

// The next symmetric half range (1, 2, 5 per decade, widened from halfRange) that holds y:
// the quiet-time plot's widening.
float NextLiveRange(float halfRange, float y);
// The half height of a grown live axis for value: |value| = m x 10^k becomes 2, 5 or 10 x
// 10^k (m below 1.99, up to 4.99, above). A zero or non-finite value keeps current.
float LiveHalfHeight(float value, float current);
