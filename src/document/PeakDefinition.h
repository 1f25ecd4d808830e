#pragma once
// The peak-definition settings as the Peak Definition command hands them to its dialog, and
// the command's steps that need no window: which dialog serves a technique, the width and
// threshold rules applied after the current-peak dialog, and the threshold list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CPeakDefinition {
    int32_t m_bManualResultsMode = 0;
    int32_t m_bReportPeakArea = 1;
    int32_t m_bReportPeakPotential = 1;
    int32_t m_bReportHalfPeak = 0;
    int32_t m_bReportPeakCurrent = 1;
    int32_t m_nTechnique = 0;
    int32_t m_nPeakShape = 0;
    int32_t m_nDataSelection = 0;
    int32_t m_nThresholdIndex = 18;
    int32_t m_nPeakPolarity = 1;
    float m_fPeakRange = 0.5f;       // search range (V), or the minimum half-peak width (s)
    float m_fMaxHalfPeakWidth = 100; // s
    float m_fPeakThreshold = 1e-9f;  // A
    float m_fPhase = 0;
    float m_fIncrE = 0;

    // The dialog for the record's technique (221 general, 222 amperometric current-time
    // data); on OK the edited values are written back and the current-peak rules applied.
    // 1 on OK, 0 on Cancel (and without a window side installed).
    int Edit();
    // 222 for i-t, DPA, DDPA, IPAD and TPA with Incr E 0; 221 otherwise.
    int DialogId() const;
    // After dialog 222: the widths in order, the maximum at least 1.1 times the minimum, the
    // threshold the list value of its index.
    void ApplyCurrentPeakRules();

    // The window side: runs dialog 221 or 222 on the record, 1 on OK.
    static std::function<int(CPeakDefinition&)> s_editor;
};

// The 28 thresholds, 1e-3 A down to 1e-12 A, three per decade, and their list texts.
float PeakThreshold(int index);
const std::vector<std::string>& PeakThresholdTexts();
