#pragma once
// Dialog 142 "Color Selection": per curve a colour with "Change", legend symbol, size and
// interval; the grid colour and style, background colour, axis colour and thickness, and the
// colour bar of image plots; "&Default" and "&Monochrome".
#include "document/ColorSelection.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogTable.h"

enum : int {
    IDC_COLOR_SWATCH = 1100,   // curve c: 1100 + c
    IDC_COLOR_CHANGE = 1110,   // 1110 + c
    IDC_COLOR_LEGEND = 1120,   // 1120 + c
    IDC_COLOR_SIZE = 1130,     // 1130 + c
    IDC_COLOR_INTERVAL = 1140, // 1140 + c
    IDC_COLOR_GRID_SWATCH = 1150,
    IDC_COLOR_GRID_CHANGE = 1151,
    IDC_COLOR_GRID_STYLE = 1152,
    IDC_COLOR_BKGND_SWATCH = 1153,
    IDC_COLOR_BKGND_CHANGE = 1154,
    IDC_COLOR_AXIS_SWATCH = 1155,
    IDC_COLOR_AXIS_CHANGE = 1156,
    IDC_COLOR_THICKNESS = 1157,
    IDC_COLOR_BAR = 1158,
    IDC_COLOR_DEFAULT = 1160,
    IDC_COLOR_MONOCHROME = 1161,
};

const vnk::ui::DialogTable<CColorSelection>& ColorSelectionTable142();

class CColorSelectionDlg : public vnk::ui::CTableDialog {
public:
    CColorSelectionDlg(CColorSelection& values, QWidget* parent = nullptr);

    void PickColor(vnk::COLORREF& colour);
    void PaintSwatches();
    void OnDefault();
    void OnMonochrome();

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    CColorSelection& m_values;
};

// Installs the window side of CColorSelection::s_editor for the life of the process.
void InstallColorSelectionDialog();
