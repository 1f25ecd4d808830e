#pragma once
// Dialog 1035 "Axis Options" on one axis: grid and inversion, label expression, electrode
// area, current density and reference electrode, divisions and ticks, freeze and range,
// title and unit, the grid and axis colours with grid style and thickness, the Y title
// rotation on paper and the fonts and colours of the axis labels and titles.
#include "document/AxisOptions.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogTable.h"

enum : int {
    IDC_AX_GRID = 1101,
    IDC_AX_INVERT = 1102,
    IDC_AX_LABEL_FORMAT = 1103, // radio "Scientific" 1103, "Engineering" 1104
    IDC_AX_DENSITY = 1105,
    IDC_AX_AREA = 1106,
    IDC_AX_EVSREF = 1107,
    IDC_AX_REFELECTRODE = 1108,
    IDC_AX_LONG_DIV = 1109,
    IDC_AX_SHORT_TICKS = 1110,
    IDC_AX_FREEZE = 1111,
    IDC_AX_FROM = 1112,
    IDC_AX_TO = 1113,
    IDC_AX_TITLE = 1114,
    IDC_AX_TITLE_TEXT = 1115,
    IDC_AX_UNIT = 1116,
    IDC_AX_GRID_SWATCH = 1117,
    IDC_AX_GRID_CHANGE = 1118,
    IDC_AX_GRID_STYLE = 1119,
    IDC_AX_AXIS_SWATCH = 1120,
    IDC_AX_AXIS_CHANGE = 1121,
    IDC_AX_THICKNESS = 1122,
    IDC_AX_ROTATION = 1123,
    IDC_AX_LABEL_FACE = 1124, // then style, size, swatch, "Change"
    IDC_AX_TITLE_FACE = 1129, // then style, size, swatch, "Change"
};

const vnk::ui::DialogTable<CAxisOptions>& AxisOptionsTable1035();

class CAxisOptionsDlg : public vnk::ui::CTableDialog {
public:
    CAxisOptionsDlg(CAxisOptions& values, QWidget* parent = nullptr);

    void ShowFontTexts();
    void PaintSwatches();

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    CAxisOptions& m_values;
};

// Installs the window side of CAxisOptions::s_editor for the life of the process.
void InstallAxisOptionsDialog();
