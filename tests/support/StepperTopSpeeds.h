#pragma once
// The top speed of each stepper motor type as the stage panels enter it (um/s; 3200 for a
// type the panels do not know), one past it, and the most nm/s a move's speed word may then
// carry: type 2 counts every speed doubled.
#include <cstdint>
#include <vector>

namespace vnk::test {

struct StepperTopSpeed {
    int type;
    const char* top;
    const char* above;
    int64_t maxWord;
};

inline const StepperTopSpeed kStepperTopSpeeds[] = {{0, "3000", "3001", 3000000},
                                                    {1, "1500", "1501", 1500000},
                                                    {2, "650", "651", 1300000},
                                                    {3, "3200", "3201", 3200000}};

// The speed of a move's words (axis, distance low and high, speed low and high, control).
inline int64_t MoveSpeedWord(const std::vector<int>& move) { return move[3] + 65536LL * move[4]; }

} // namespace vnk::test
