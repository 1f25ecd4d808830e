#pragma once
// The height regulator of the constant-current and constant-impedance probe runs: an
// incremental PID on the ratio r = reading / set point, fed the newest ratio after each
// reading. Its correction (um) is
//   c = g x [(r0 - r1) x 2M + (r0 - 1) x M + (r0 - 2 r1 + r2) x M / 50]
// with M the largest Z correction ("Max Z Incr") and g the gain of the procedure: 1 for the
// constant-current scan curve and images, 1/2 for the Z-probe control, 2 for the
// constant-impedance forms. Pure arithmetic; the procedures apply its sign and limit.
namespace probe {

struct Regulator {
    double r0 = 0, r1 = 0, r2 = 0;
    void Reset(double r) { r0 = r1 = r2 = r; }
    void Push(double r)
    {
        r2 = r1;
        r1 = r0;
        r0 = r;
    }
    double Correction(double M, double gain) const
    {
        return gain * ((r0 - r1) * 2 * M + (r0 - 1) * M + (r0 - 2 * r1 + r2) * M / 50);
    }
};

// v cut to +/- limit with its sign (0 stays 0).
inline double Limit(double v, double limit)
{
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}

// The Z correction of the constant-current forms: away from a conductor when the current
// is too high, towards an insulator; at most M either way.
inline double CurrentCorrection(const Regulator& r, double M, double gain, bool insulating,
                                double limit)
{
    const double c = r.Correction(M, gain);
    return Limit(insulating ? c : -c, limit);
}

// The reading contradicts the assumed substrate: 46 (a conductor assumed, the current fell
// below 75 % of i0) or 45 (an insulator assumed, it rose above 125 % of i0); with setPoint
// above 0 the set point must be crossed the same way too. 0 when it agrees.
inline int ContradictedSubstrate(bool insulating, double i, double i0, double setPoint = 0)
{
    if (!insulating && i < 0.75 * i0 && (setPoint <= 0 || i < 0.75 * setPoint)) return 46;
    if (insulating && i > 1.25 * i0 && (setPoint <= 0 || i > 1.25 * setPoint)) return 45;
    return 0;
}

} // namespace probe
