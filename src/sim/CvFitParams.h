#pragma once
// The values of the "CV Fitting Parameter" dialog: per mechanism line the three start values
// with their Fix flags, the capacitance, the error at which the fit stops, the fit window and
// the point skip. Lines are numbered from 1 to 14; cell 0 is never used.
#include <cstdint>

namespace vnk::sim {

constexpr int kFitDialogLines = 14;

struct CvFitParams {
    int32_t nSystem = 0;    // 0 diffusive, 1 surface
    int32_t nReactions = 1; // lines shown
    int32_t nSpecies = 2;
    int32_t nDetermined = 0;
    int32_t anDetermined[kFitDialogLines] = {}; // line numbers, 1-based list
    int32_t abDetermined[kFitDialogLines + 1] = {};
    int32_t nSkipChoice = 1; // 0-based position in the skip list
    float fTolerance = 1e-6f;
    float fFitLowE = 0, fLowLimit = -10, fFitHighE = 0, fHighLimit = 10;
    int32_t bDimensionless = 0;
    int32_t bFixCapacitance = 0;
    int32_t abFixKoKf[kFitDialogLines + 1] = {};
    int32_t abFixEoKb[kFitDialogLines + 1] = {};
    int32_t abFixAlpha[kFitDialogLines + 1] = {};
    float fCapacitance = 1.0f; // uF
    float afKoKf[kFitDialogLines + 1] = {};
    float afEoKb[kFitDialogLines + 1] = {};
    float afAlpha[kFitDialogLines + 1] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                          0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    int32_t nSkipMax = 4;
    int32_t nHeight = 420;
    char szSpecies[11] = {0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
    char acReactions[kFitDialogLines + 1][8] = {};
};

// A compact line text with a blank after each character ("A+e=B" -> "A + e = B").
inline void SpacedLineText(const char* compact, int maxChars, char* out, int outSize)
{
    int n = 0;
    for (int k = 0; k < maxChars && compact[k] && n + 3 < outSize; ++k) {
        if (n > 0) out[n++] = ' ';
        out[n++] = compact[k];
    }
    out[n] = '\0';
}

// An electron-transfer line: the character after the first species and its sign is e or E.
inline bool IsElectronLineText(const char* compact)
{
    return compact[0] && compact[1] && (compact[2] == 'e' || compact[2] == 'E');
}

} // namespace vnk::sim
