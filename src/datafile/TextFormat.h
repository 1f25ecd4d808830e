#pragma once
// The seventeen settings of "Text File Format" that shape every data listing and text file:
// which sections are written, the special layouts, the separator and the number formats.
// One value object, filled from the process-wide settings by its creator.
#include <cstdint>

struct STextFormat {
    int32_t bMemo = 1, bParameters = 1, bResults = 1, bNumericData = 1;
    int32_t nSigFigures = 4; // 3 to 10
    int32_t bNanoscopeHeader = 0, bExcel3DFormat = 0;
    int32_t nPointInterval = 1; // 1 to 100
    int32_t nSeparator = 0;     // 0 comma, 1 tab, 2 space, 3 line feed
    int32_t bDigiSimFormat = 0, b3ColumnImpedance = 0, bCharge = 0, bSegmentSeparator = 0;
    int32_t bTime = 0, bCpBatteryTest = 0, bChargeResetEverySegment = 0;
    int32_t nComparePoints = 0; // 0 to 500

    // The process-wide settings (kept in the binary settings file) and back.
    static STextFormat Current();
    void Store() const;
};
