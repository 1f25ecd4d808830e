#pragma once
// The CV fitting engine embedded in each document. The fit itself comes with the
// simulation; the document and the run controls use these flags.
#include <cstdint>

class CCvFitter {
public:
    CCvFitter();
    ~CCvFitter();

    int32_t m_bFitting = 0; // a fit is running
    int32_t m_bStopFit = 0; // the fit's stop request (Stop Run sets it during a fit)
};
