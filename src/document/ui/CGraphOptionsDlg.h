#pragma once
// The Graph Options dialogs "Graph Options" 174 to 179 and 326: one table of the common
// controls (screen and printer elements, grids, inverted axes, freezes, titles, scale,
// cursor lock, electrode area, reference electrode, header and note) with the extras of
// each variant, over the CGraphOptions record.
#include "document/GraphOptions.h"
#include "platform/ui/DialogTable.h"

enum : int {
    IDC_GO_SHOW_HEADER = 1001,  // Screen: 1001 .. 1005 header, axis, baseline, param, result
    IDC_GO_PRINT_HEADER = 1006, // Printer: 1006 .. 1010
    IDC_GO_XGRID = 1011,
    IDC_GO_YGRID = 1012,
    IDC_GO_XINVERT = 1013,
    IDC_GO_YINVERT = 1014,
    IDC_GO_XFREEZE = 1015,
    IDC_GO_XFROM = 1016,
    IDC_GO_XTO = 1017,
    IDC_GO_YFREEZE = 1018,
    IDC_GO_YFROM = 1019,
    IDC_GO_YTO = 1020,
    IDC_GO_YFREEZE_RUN = 1021,
    IDC_GO_XTITLE = 1022,
    IDC_GO_XTITLE_TEXT = 1023,
    IDC_GO_XUNIT = 1024,
    IDC_GO_YTITLE = 1025,
    IDC_GO_YTITLE_TEXT = 1026,
    IDC_GO_YUNIT = 1027,
    IDC_GO_XSCALE = 1028,
    IDC_GO_YSCALE = 1029,
    IDC_GO_LOCK = 1030, // radio "Lock" 1030, "Free" 1031
    IDC_GO_AREA = 1032,
    IDC_GO_GLOBAL = 1033,
    IDC_GO_DENSITY = 1034,
    IDC_GO_EVSREF = 1035,
    IDC_GO_REFELECTRODE = 1036,
    IDC_GO_HEADER = 1037,
    IDC_GO_NOTE = 1038,
    IDC_GO_SEGMENT_FROM = 1040,
    IDC_GO_SEGMENT_TO = 1041,
    IDC_GO_APPLY_OVERLAY = 1042,
    IDC_GO_CV_TIME = 1043,
    IDC_GO_DATA = 1044,
    IDC_GO_PHASE = 1045,
    IDC_GO_DATA2 = 1046,
    IDC_GO_ZPLOT = 1047, // radio "Nyquist" 1047, "Bode" 1048
    IDC_GO_PROJECTIONS = 1049,
    IDC_GO_ZINVERT = 1050,
    IDC_GO_ZFREEZE = 1051,
    IDC_GO_ZFROM = 1052,
    IDC_GO_ZTO = 1053,
    IDC_GO_OVERLAY_DELAY = 1054,
    IDC_GO_3D_COLOR =
        1055, // 1055 .. 1060 Color, Y Scale, Gridlines, Triangulate, Smoothing, 3D Glasses
    IDC_GO_3D_ZSCALE = 1061,
    IDC_GO_3D_AXES = 1062,
    IDC_GO_3D_MOUSE = 1063,
    IDC_GO_ZDATA = 1064, // radio "Current" 1064, "Distance" 1065
    IDC_GO_PLOT = 1066,
};

// The table of the variant for this record (its lists filled from the record's data).
vnk::ui::DialogTable<CGraphOptions> GraphOptionsTable(const CGraphOptions& o,
                                                      const CGraphOptions::Variant& v);

// Installs the window side of CGraphOptions::s_editor for the life of the process.
void InstallGraphOptionsDialogs();
