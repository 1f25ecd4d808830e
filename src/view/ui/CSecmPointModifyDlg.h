#pragma once
// "SECM Data Point Modifying": one cell of an SECM image, its value shown and a new one typed.

// Control ids of the dialog (objectName "ctl_<id>").
enum : int { IDC_SECM_ORIGINAL = 1001, IDC_SECM_CHANGE_TO = 1002 };

struct SSecmPointValues {
    float m_fOriginal = 0; // shown only
    float m_fChangeTo = 0;
};

// Runs the dialog over the values; true on OK (m_fChangeTo then holds the new value).
bool RunSecmPointModifyDlg(SSecmPointValues& values);
