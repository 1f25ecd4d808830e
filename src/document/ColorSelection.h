#pragma once
// The colours and legends the Color and Legend command hands to its dialog: ten curves with
// colour, legend symbol, size and interval position, the grid, background and axis colours,
// grid style, axis thickness, image colour ramp and the custom colours of the colour picker.
#include "platform/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CColorSelection {
    int32_t m_anSymbol[10] = {};
    int32_t m_anSize[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t m_anInterval[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    vnk::COLORREF m_acrCurve[10] = {};
    vnk::COLORREF m_crBackground = 0, m_crGrid = 0, m_crAxis = 0;
    int32_t m_nGridStyle = 0;
    int32_t m_nAxisThickness = 1;
    int32_t m_nColorBar = 0;
    vnk::COLORREF m_acrCustom[16] = {};

    // "&Default": the default curve, background, grid and axis colours, every legend solid
    // line of size 1 on every point, grid style 0, thickness 1; colour bar and custom
    // colours stay.
    void SetDefault();
    // "&Monochrome": white background, black grid, axis and curves; legends stay.
    void SetMonochrome();

    // The window side: runs the dialog on the record, 1 on OK.
    static std::function<int(CColorSelection&)> s_editor;
};

// List texts of the dialog.
const std::vector<std::string>& LegendSymbolTexts();
const std::vector<std::string>& GridStyleTexts();
const std::vector<std::string>& ColorBarTexts();
// "1" .. "n".
std::vector<std::string> NumberTexts(int n);
// The interval list 1, 2, 4, 5, 8, ... 512 as text.
const std::vector<std::string>& LegendIntervalTexts();
