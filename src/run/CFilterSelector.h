#pragma once
// Automatic filter and gain selection: the potential, i/E converter and signal filters of a
// run, and the current range plus x10 gain stages of both channels, chosen from the
// technique and its time scale. A plain record: the caller fills the inputs, calls an
// operation and reads the outputs.
//
// Filter index scale: 0 automatic, 1 none, 2..8 cut-offs one decade apart (higher index,
// lower cut-off).
#include <cstdint>

// The run settings every loader of a selector takes alike. What a loader does differently
// (which interval is the data interval, a technique's shorter pulse, the channels of surface
// interrogation) it sets on the selector after LoadRunSettings.
struct SFilterRunSettings {
    int32_t technique = 0;
    int32_t sensIndex = 0; // 0..11 = 0.1 .. 1e-12 A/V
    int32_t sensIndex2 = 0;
    float scanRate = 0.1f;
    float pulseWidth = 0.05f;
    float sampleWidth = 0.0167f;
    float pulsePeriod = 0.2f;
    float frequency = 50.0f;
    float sampleInterval = 0.0f;
    float dataInterval = 0.1f;
    float runTime = 400.0f;
    const float* stepTimes = nullptr; // the run's step times: widths 1, 2, 4 and 5 are taken
};

class CFilterSelector {
public:
    CFilterSelector() = default;

    // A fresh selector with the technique, sensitivity and time-scale inputs of another (step
    // times 1, 2, 4 and 5 only), for a filter display.
    static CFilterSelector DisplayCopy(const CFilterSelector& in);
    // Sets the technique, sensitivity and time-scale inputs from a run's settings.
    void LoadRunSettings(const SFilterRunSettings& s);

    // Fills the range and stage outputs of both channels.
    void ComputeGainStages();
    // Decimal exponent of the technique's time scale.
    int TimeScaleExponent() const;
    int AutoPotentialFilter() const; // 1..8
    int AutoSignalFilter() const;    // 0..8, channel 1
    int AutoSignalFilter2() const;   // 0..8, channel 2
    int AutoIEFilter();              // 1..8; sets m_nGainStage
    int AutoIEFilter2();             // 1..8; sets m_nGainStage2
    int IEFilterWithGain();          // the user's choice, adjusted; sets m_nGainStage
    int IEFilter2WithGain();         // the same for channel 2; sets m_nGainStage2
    // A second filter stage of the channel-1 converter ("None" while the stage count the
    // last channel-1 converter operation left is 0); the manual one from m_nSignalFilterChoice.
    int AutoIEFilterStage2();       // 1..8
    int IEFilterStage2WithGain();   // 1..8
    int AutoLowRangeFilter() const; // 1..4, the low-range converter filters

    // Inputs.
    int32_t m_bAutoSens = 0;
    int32_t m_bProbeOption = 0;
    int32_t m_nTechnique = 0;
    int32_t m_nSensIndex = 0; // 0..11 = 0.1 .. 1e-12 A/V
    int32_t m_nSensIndex2 = 0;
    int32_t m_nSiMode2 = 0;
    int32_t m_nSiMode1 = 0;
    int32_t m_nIEFilterChoice = 0;
    int32_t m_nSignalFilterChoice = 0;
    int32_t m_nIEFilter2Choice = 0;
    // Outputs (gain stage indices 0..6).
    int32_t m_nGainStage = 0;
    int32_t m_nGainStage2 = 0;
    int32_t m_nAccessory = 0; // input: 1, 2 range accessories, 3 current booster
    int32_t m_nRange = 0;
    int32_t m_nStage1 = 0;
    int32_t m_nStage2 = 0;
    int32_t m_nStage3 = 0;
    int32_t m_nAccRange1 = 1;
    int32_t m_nAccRange2 = 0;
    int32_t m_nRange2 = 0;
    int32_t m_nStage2A = 0;
    int32_t m_nStage2B = 0;
    int32_t m_nStage2C = 0;
    // Time-scale inputs.
    float m_fScanRate = 0.1f;
    float m_fScanRate2 = 0.1f;
    float m_fPulseWidth = 0.05f;
    float m_fPulseWidth2 = 0.05f;
    float m_fSampleWidth = 0.0167f;
    float m_fPulsePeriod = 0.2f;
    float m_fFrequency = 50.0f;
    float m_fDataInterval = 0.1f;
    float m_fDataInterval2 = 0.1f;
    float m_fSampleInterval = 0.0f;
    float m_fRunTime = 400.0f;
    float m_fProbeTime = 0.01f;
    float m_fWidth[6] = {0, 0, 0, 0, 0, 0};

private:
    int StageOfFirstConverter(int b);
    int SignalFilterFor(int siMode, float scanRate, float dataInterval) const;
    int IEFilterStart(bool secondChannel) const;
    int FinishIEFilter(int f);
    int FinishIEFilter2(int f);
    double PulseWidthOf1819() const;
    double PulseWidthOf33() const;
    double SmallestWidthOf20() const;
};
