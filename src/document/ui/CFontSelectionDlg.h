#pragma once
// Dialog 153 "Font Selection": font, style, size and colour of the axis labels, axis titles,
// header, parameter list, results and cursor read-out, the printer rotation of the Y axis
// title, "&Default" and "&Monochrome".
#include "document/FontSelection.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogTable.h"

enum : int {
    IDC_FONT_ROW = 1201, // row r: 1201 + 5 r .. face, style, size, swatch, "Change"
    IDC_FONT_ROTATION = 1231,
    IDC_FONT_DEFAULT = 1232,
    IDC_FONT_MONOCHROME = 1233,
};

const vnk::ui::DialogTable<CFontSelection>& FontSelectionTable153();

class CFontSelectionDlg : public vnk::ui::CTableDialog {
public:
    CFontSelectionDlg(CFontSelection& values, QWidget* parent = nullptr);
    void ShowRowTexts();

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    CFontSelection& m_values;
};

// Installs the window side of CFontSelection::s_editor for the life of the process.
void InstallFontSelectionDialog();
