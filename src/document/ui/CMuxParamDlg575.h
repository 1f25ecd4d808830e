#pragma once
// Dialog 575 "Experimental Parameters for Multiplexer": on and scan flags, sensitivity and
// potential of the eight electrodes of one group.
#include "platform/ui/CTableDialog.h"

#include <cstdint>

struct SMuxGroupParams {
    int32_t on[8] = {};
    int32_t scan[8] = {}; // electrode 1 has no scan box
    int32_t sensIndex[8] = {};
    float potential[8] = {};
};

class CMuxParamDlg575 : public vnk::ui::CTableDialog {
public:
    explicit CMuxParamDlg575(QWidget* parent = nullptr);
    SMuxGroupParams m_values;
};

// Control ids of electrode e (0..7).
int MuxOnId(int e);
int MuxScanId(int e); // 0 for electrode 1
int MuxSensitivityId(int e);
int MuxPotentialId(int e);
