#pragma once
// Graphics "&Font...": the fonts, colours and point sizes of the six kinds of plot text the
// Font Selection dialog edits (axis labels, axis titles, header, parameter list, results,
// cursor read-out) and the printer rotation of the Y axis title.
#include "platform/GdiTypes.h"

#include <cstdint>
#include <functional>

struct CFontSelection {
    static constexpr int kRows = 6;
    // The font table slot of each row, "Axis Label:" to "Numerical:".
    static constexpr int kSlots[kRows] = {7, 6, 5, 4, 3, 1};

    vnk::LOGFONT m_alf[kRows];
    vnk::COLORREF m_acr[kRows] = {};
    int32_t m_anPointSize[kRows] = {10, 10, 10, 10, 10, 10};
    int32_t m_nRotation = 0; // 0 " 90 degree", 1 "270 degree"
    vnk::COLORREF m_acrCustom[16] = {};

    // "&Default": the default fonts, sizes and colours of the six rows; the rotation stays.
    void SetDefault();
    // "&Monochrome": the six colours black.
    void SetMonochrome();

    // The window side: runs dialog 153 on the record, 1 on OK.
    static std::function<int(CFontSelection&)> s_editor;
};
