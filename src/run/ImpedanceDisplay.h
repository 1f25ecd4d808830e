#pragma once
// The Nyquist display's limits: R(v), v scaled into a mantissa m of 0.999999 .. 10.0001
// times a power of ten, becomes (trunc(m) + 1) times that power (37 -> 40, 100 -> 110); a
// value that is not positive and finite gives 1, so the axis keeps a span. Both axes run
// from 0 (or -R(-lower) when the lowest of Z' and -Z'' is negative) to R(highest).
float NyquistRoundUp(float v);
void NyquistLimits(float minZRe, float maxZRe, float minZIm, float maxZIm, float& lo, float& hi);
// log10 |Z| with a magnitude of exactly 0 taken as 1e-20; the plotted phase, minus the angle
// of Z in degrees (-90 when Z' is exactly 0).
float LogMagnitude(double re, double im);
float PlottedPhase(double re, double im);
