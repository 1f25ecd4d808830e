#pragma once
// The CV fitting engine embedded in each document. The fit itself comes with the
// simulation; the document and the run controls use these flags.
#include <cstdint>

namespace vnk {
class DrawSurface;
}

class CCvFitter {
public:
    CCvFitter();
    ~CCvFitter();

    int32_t m_bFitting = 0; // a fit is running
    int32_t m_bStopFit = 0; // the fit's stop request (Stop Run sets it during a fit)

    // ---- Marks in the view (CCvFitterView.cpp) ----
    void DrawFitWindow(vnk::DrawSurface* pDC);
    void DrawElapsedTime(vnk::DrawSurface* pDC, bool running);
    // In-place compaction of number texts: "0.250" -> "0.25", "1.5e-005" -> "1.5e-5".
    static void TrimZeros(char* text);
    static void TrimExponent(char* text);
};
