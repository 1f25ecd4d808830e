#pragma once
// The potentials of a sweep between two vertices, as the instrument steps them and as a data
// file rebuilds them: each potential is worked from the steps taken since the sweep's last
// turn, on the interval in whole microvolts (the instrument steps whole DAC ticks, which the
// interval's float, 0.0010000000475 for 1 mV, is not), so no rounding adds up over the
// thousands of steps of a long sweep. A step that passes a vertex by more than 1 uV is
// reflected there and turns the sweep.
#include <cmath>

struct SweepSteps {
    double from = 0;    // the potential the present run of steps began at
    int steps = 0;      // steps taken since
    int direction = -1; // 0 down, 1 up; -1: the next step starts from the potential given

    static double StepOf(float interval)
    {
        const double si = std::fabs(double(interval));
        return si >= 1e-6 ? std::round(si * 1e6) / 1e6 : si;
    }

    // The potential one step on from `at` (where the sweep is now) in `dir`; a direction other
    // than the last step's starts a new run of steps at `at`. True when the step turned at a
    // vertex (`dir` then holds the new direction).
    bool Step(double& at, int& dir, double low, double high, double step)
    {
        if (direction != dir) *this = {at, 0, dir};
        ++steps;
        double x = dir == 0 ? from - steps * step : from + steps * step;
        bool turned = false;
        if (dir == 0 && x < low - 1e-6) {
            x = low + (low - x);
            dir = 1;
            turned = true;
        } else if (dir != 0 && x > high + 1e-6) {
            x = high - (x - high);
            dir = 0;
            turned = true;
        }
        if (turned) *this = {x, 0, dir};
        at = x;
        return turned;
    }
};
