#pragma once
// The lines of the Hardware Test Results window: the digital part, every analog result
// judged against its tolerance, and the verdict. One beep when everything passed, two
// otherwise.
#include <cstdint>
#include <string>
#include <vector>

struct SHwTestResults {
    int32_t bHasChannel2 = 0;
    int32_t bHasGalvanostat = 0;
    int32_t bDigitalOk = 1;
    int32_t bDetailed = 0;
    int32_t nYear = 1980, nMonth = 1, nDay = 1;
    int32_t anCheckCode[2] = {0, 0};
    float fRomVersion = 0;      // hundredths
    float fEOffset = 0;         // V
    float afSensFactor[6] = {}; // 1e-1 .. 1e-6 A/V
    float afGainFactor[3] = {};
    float fGalvanostat = 0;  // V, 2.0 nominal
    float afOffset[14] = {}; // 1..6 channel 1, 7..12 channel 2
};

struct SHwTestReport {
    std::vector<std::string> lines;
    bool analogOk = true;
    int beeps = 1;
};

SHwTestReport BuildHwTestReport(const SHwTestResults& r);
