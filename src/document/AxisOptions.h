#pragma once
// The Axis Options dialog's values for one axis of the present-data plot: grid, inversion,
// label expression, divisions and ticks, frozen range, title and unit, plus the shared
// fonts, colours, grid style, thickness, Y title rotation, electrode area, current density
// and reference electrode.
#include "platform/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <string>

struct CAxisOptions {
    int32_t m_bCurrentDensity = 0;
    int32_t m_bEvsRef = 0;
    int32_t m_bFreeze = 0;
    int32_t m_bGrid = 0;
    int32_t m_bInvert = 0;
    int32_t m_bTitle = 0;
    std::string m_strRefElectrode;
    float m_fRangeEnd = 0;
    float m_fRangeStart = 0;
    std::string m_strTitle;
    std::string m_strUnit;
    int32_t m_nLabelFormat = 0;   // 0 "Scientific", 1 "Engineering"
    int32_t m_nLongDivisions = 0; // 0 "Auto", else the count
    int32_t m_nShortTicks = 0;
    float m_fElectrodeArea = 1;
    int32_t m_nGridStyle = 0;
    int32_t m_nRotation = 1; // 0 " 90 degree", 1 "270 degree"
    int32_t m_nAxisThickness = 1;
    int32_t m_nLabelPointSize = 10;
    int32_t m_nTitlePointSize = 10;
    vnk::COLORREF m_crGrid = 0, m_crAxis = 0, m_crLabel = 0, m_crTitle = 0;
    vnk::COLORREF m_acrCustom[16] = {};
    vnk::LOGFONT m_lfLabel, m_lfTitle;

    // The window side: runs dialog 1035 on the values for the X (1) or Y (2) axis, 1 on OK.
    static std::function<int(CAxisOptions&, int axis)> s_editor;
};

// The style a font's weight and italic flag describe: "Regular" / "Italic" below medium
// weight, "Demibold" / "Demibold Italic" up to bold, "Bold" / "Bold Italic" from bold on.
std::string FontStyleText(const vnk::LOGFONT& lf);
