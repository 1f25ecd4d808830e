#pragma once
// The data-listing object the run procedures use. This headless form holds nothing yet;
// the text listing and export fill it in.
class CDataListDlg {
public:
    CDataListDlg() = default;
    CDataListDlg(const CDataListDlg&) = delete;
    CDataListDlg& operator=(const CDataListDlg&) = delete;
};
