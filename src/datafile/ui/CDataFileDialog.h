#pragma once
// The file dialogs of the data-file commands on Qt: the open dialog with the "Override" check
// box (CDataFileDialog, and its multiple-selection twin), a plain ".bin" open dialog with a
// check flag, and dialog 804 "Data File Channel Assignment". InstallQtDataFileDialogs makes
// the core's file-dialog service show them.
#include "datafile/DataFileDialogs.h"
#include "platform/ui/CTableDialog.h"

#include <QFileDialog>

#include <cstdint>

class QCheckBox;

class CDataFileDialog : public QFileDialog {
public:
    // The caller sets the filter, folder and title, and m_bOverride before showing it.
    explicit CDataFileDialog(QWidget* parent = nullptr, bool bMultiSelect = false);
    ~CDataFileDialog() override;

    // Creates the "Override" box (control 172) and sets its check mark from m_bOverride.
    void OnInitDialog();
    // Click of the box: m_bOverride toggles and the check mark follows.
    void OnOverride();

    QCheckBox* m_btnOverride = nullptr;
    int32_t m_bOverride = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_bMultiLayout;
};

// The same dialog with multiple selection; files must exist.
class CDataFileMultiDialog : public CDataFileDialog {
public:
    explicit CDataFileMultiDialog(QWidget* parent = nullptr);
};

// A plain open dialog of ".bin" files that must exist.
class CDataFileCheckDialog : public QFileDialog {
public:
    explicit CDataFileCheckDialog(QWidget* parent = nullptr);
    int32_t m_bCheck = 0;
};

// Dialog 804 "Data File Channel Assignment": eight radio buttons, the channel 0..7.
struct SChannelAssign {
    int32_t m_nChannel = 0;
};
class CChannelAssignDlg : public vnk::ui::CTableDialog {
public:
    explicit CChannelAssignDlg(QWidget* parent = nullptr);
    int32_t& m_nChannel = m_values.m_nChannel;

private:
    SChannelAssign m_values;
};

// Shows the dialog a request asks for (the core's file-dialog service).
SFileDialogResult ShowQtFileDialog(const SFileDialogRequest& request, QWidget* parent = nullptr);
void InstallQtDataFileDialogs();
