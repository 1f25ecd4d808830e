#pragma once
// Corrosion rate of a polarization curve: the equilibrium potential, the linear
// polarization resistance within 10 mV of it, the cathodic and anodic Tafel lines (log10 of
// the absolute current against potential) over two potential ranges, the corrosion current
// and the corrosion rates of the metal.
#include <cstdint>
#include <string>
#include <vector>

struct SCorrosionInputs {
    int32_t segment = 0; // 0 first, 1 second
    float equilibriumE = 0, tafelRange = 0.06f;
    float cathodicStart = 0, cathodicEnd = 0, anodicStart = 0, anodicEnd = 0;
    float area = 1, formulaWeight = 0, electrons = 0, density = 0;
    int32_t bFixCathodic = 0, bFixAnodic = 0;
};

struct SCorrosionResults {
    float cathodicTafel = 0, anodicTafel = 0, cathodicIntercept = 0, anodicIntercept = 0;
    float polarizationR = 0, corrosionCurrent = 0;
    float rateMilYear = 0, rateAngsMin = 0, rateGramHour = 0;
    float cathodicFitSlope = 0, anodicFitSlope = 0;
    int32_t cathodicFirst = 0, cathodicLast = 0, anodicFirst = 0, anodicLast = 0;
    int32_t equilibriumIndex = 0;
    bool bothSides = false;    // both Tafel lines fitted ("%.3f"), else "%.3e"
    bool zeroCrossing = false; // the segment's current changes sign
    // With one line: why the other side's range was not used, the range as typed and the
    // potentials it had to lie in (the data's end and the equilibrium potential).
    enum class Unused : int32_t { None, NoBranch, Outside, Narrow, FewPoints };
    Unused unused = Unused::None;
    float unusedStart = 0, unusedEnd = 0, windowLow = 0, windowHigh = 0;
};

// What a calculation from one Tafel line lacked, in words for the user ("" with both lines).
std::string OneBranchNote(const SCorrosionResults& r);

class CCorrosionRate {
public:
    // The working data (n points) with its segment count, Init E, Final E and interval.
    CCorrosionRate(const float* x, const float* y, int n, float segments, float initE, float finalE,
                   float interval);
    // Sweeps that turn at High E and Low E (cyclic and staircase voltammetry): a data segment
    // is a sweep segment, and its potential range is the range its points cover.
    void UseSweepSegments(float highE, float lowE, float initPolarity);

    int Segments() const { return m_nSegments; }
    // The points [first, last) of the segment.
    void SegmentRange(int segment, int& first, int& last) const;
    // The potential range of a data segment.
    float Emin(int segment) const;
    float Emax(int segment) const;

    // "&Default Setting": equilibrium potential and both ranges (values on whole mV).
    void SetDefaultRanges(SCorrosionInputs& in) const;
    // The segment's potential range in words, "segment 1 (0.000 to -0.500 V)".
    std::string SegmentText(int segment) const;

    // "&Calculate": 0, or the message code (1, 4, 6 or 7: no polarization line, no Tafel
    // line with a slope). Moves the range limits inside the data.
    int Calculate(SCorrosionInputs& in, SCorrosionResults& out) const;
    // "Fit": searches the Tafel windows, then calculates; 0 or the message code (1 to 4).
    int Fit(SCorrosionInputs& in, SCorrosionResults& out) const;
    // The point after the segment's first nearest to the equilibrium potential.
    int EquilibriumIndex(const SCorrosionInputs& in) const;

    struct SLine {
        double slope = 0, intercept = 0, correlation = 0;
        int first = 0, last = 0;
        int count = 0; // points fitted
    };
    // log10 |i| against E over the points of [lower, upper], ends on whole millivolts.
    SLine FitPotentialRange(int segment, float upper, float lower) const;

private:
    void Indexes(int segment, double upper, double lower, int& first, int& last) const;
    SLine FitIndexRange(int first, int last, bool logarithm) const;
    void ClampRanges(SCorrosionInputs& in) const;
    float SmallestCurrentE(int segment) const;

    std::vector<float> m_x, m_y;
    int m_nSegments = 1;
    float m_fLength = 0; // points per segment
    float m_fEmin = 0, m_fEmax = 0;
    bool m_bSweeps = false;
    float m_fInitE = 0, m_fHighE = 0, m_fLowE = 0, m_fInterval = 0, m_fInitPN = 0;
};

// Rounds the results to the digits the dialog shows them with.
void RoundAsShown(SCorrosionResults& r);
