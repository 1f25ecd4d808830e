#pragma once
// The defaults of each technique that replace the common defaults of the present-data
// reset: one row per value, named by the field it writes.
#include <cstdint>

enum class EOverrideWhen {
    Always,          // dValue
    LineFrequency60, // dValue at 60 Hz, dOtherwise at 50 Hz
    Polarographic,   // dValue with the polarographic flag set, else dOtherwise
};

constexpr int kAllElements = -1;

struct STechniqueOverride {
    int32_t nTechnique;
    const char* pszField; // setup field, or a document or process-wide value of the reset
    int nFirst;           // first element written
    int nCount;           // elements written; kAllElements for the whole field
    double dValue;
    double dOtherwise;
    EOverrideWhen when;
};

struct STechniqueOverrides {
    const STechniqueOverride* pBegin;
    const STechniqueOverride* pEnd;
    const STechniqueOverride* begin() const { return pBegin; }
    const STechniqueOverride* end() const { return pEnd; }
};

// The rows of one technique (none for an id without overrides or outside 0..43).
STechniqueOverrides TechniqueOverrides(int32_t nTechnique);
// Every row, in technique order.
STechniqueOverrides AllTechniqueOverrides();
