#pragma once
// The iR compensation test: a small potential step on the cell, the resistance and the RC
// constant from the current transient, then the compensation level raised step by step, up
// to the level allowed, while the compensated response does not overshoot by more than the
// allowed percentage. It talks to the instrument through a link of its own and reports its
// display updates through `show` (control id, text) and `pump`.
#include "link/CSerialLink.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SIrTestSetup {
    int32_t model = 0;
    int32_t accessoryClass = 0;
    int32_t range = 0;       // the document's main current range
    float testE = 0;         // V
    float stepAmplitude = 0; // V
    float compLevel = 0;     // % allowed
    float overshoot = 0;     // % allowed
};

struct SIrTestResult {
    float r = 0;           // ohm
    float rc = 0;          // microseconds
    float compLevel = 0;   // % reached
    float compR = 0;       // ohm compensated
    float uncompR = 0;     // ohm left
    int32_t scale = 0;     // x10 compensation scale
    int32_t testStage = 0; // command 38 in force at the end
};

class CIrCompTest {
public:
    enum class Outcome {
        Done,
        LinkFailed,  // no answer: to the first handshake (nothing sent) or in the middle
        NoTransient, // the transient could not be fitted (no decay measured)
        BadRange,    // the document's range has no feedback resistance to compensate with
        Overloaded,  // the step drives the document's range to the converter's end
    };

    // Control ids of the results the test shows as it goes.
    enum : int { kShowR = 370, kShowRC = 371, kShowLevel = 353, kShowUncompR = 354 };

    Outcome Run(const SIrTestSetup& setup, SIrTestResult& result);

    std::function<void(int id, const std::string& text)> show;
    std::function<void()> pump;
    // Shown when the level is limited by the feedback resistance.
    std::function<void()> limitedByFeedback;

    // The reading r as volts, and the sensitivity of a range (A/V, 0 outside 0..8).
    static double Volts(double reading) { return (reading - 32768) / 32768 * kAdcFullScale; }
    static double RangeSensitivity(int range, int accessoryClass);
    // A range's sensitivity as the parameter dialogs write it ("1e-6 A/V"), 8 and 9 alike.
    static std::string RangeText(int range, int accessoryClass);
    // ln x against t over [p, q): slope and intercept; false when the fit has no slope.
    static bool FitLogTransient(const std::vector<double>& t, const std::vector<double>& lnx, int p,
                                int q, double& slope, double& intercept);
    // Formats with "%.1f"; the RC constant shows ">10000" above 10000 when `capped`.
    static std::string OneDecimal(double v);
    static std::string RcText(double rc, bool capped);

    static constexpr double kAdcFullScale = 10.0;

private:
    bool Send(int code);
    bool ReadValue(int bytes, double& value);
    void Wait(uint32_t ms);
    void Show(int id, const std::string& text);
    void SetRange(int b);
    int ConverterWord(int rangeWord) const;
    // Captures one step transient: 24-bit sums of `samples` readings each.
    bool Capture(int reload, int count, int samples, int baseline, int transient,
                 std::vector<double>& values);

    CSerialLink m_link;
    bool m_bLinkOk = false;
    bool m_bBroken = false; // a reply stopped in the middle
    int32_t m_wStepLow = 0, m_wStepHigh = 0, m_wTestHigh = 0, m_wComp = 0, m_wRange = 0,
            m_wScale = 0;
    int32_t m_wGain[3] = {0, 0, 0};
    int32_t m_wFilter[3] = {1, 0, 1};
    int32_t m_wBlock[5] = {0, 0, 0, 0, 0};
};
