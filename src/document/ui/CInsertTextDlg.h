#pragma once
// Dialog 501 "Insert Text": the text, its place in data units and rotation, its font, size
// and colour, and whether inserted texts are drawn at all.
#include "document/InsertText.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogTable.h"

enum : int {
    IDC_IT_TEXT = 1301,
    IDC_IT_ERASE = 1302,
    IDC_IT_X = 1303,
    IDC_IT_Y = 1304,
    IDC_IT_ROTATION = 1305,
    IDC_IT_FONT = 1306, // face, style, size, swatch, "&Change"
    IDC_IT_DEFAULT = 1311,
    IDC_IT_MONOCHROME = 1312,
    IDC_IT_SHOW = 1313,
};

const vnk::ui::DialogTable<CInsertText>& InsertTextTable501();

class CInsertTextDlg : public vnk::ui::CTableDialog {
public:
    CInsertTextDlg(CInsertText& values, QWidget* parent = nullptr);
    void ShowFontTexts();

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    CInsertText& m_values;
};

// Installs the window side of CInsertText::s_editor for the life of the process.
void InstallInsertTextDialog();
