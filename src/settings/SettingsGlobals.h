#pragma once
// Process-wide settings kept in the binary settings file (<program>.cfg), shared by every
// document. Each list entry names a global and its default: the value it holds before any
// file is read and the value a new file is created with. The file layout is in
// document/SettingsFile.cpp; the link's port and baud settings are in link/LinkState.h.
// A new file starts with "Present Data Override Warning" (g_bWarnUnsavedData) on, so a new
// user's first run is never dropped without a question, and with "Save retrieve data during
// run" (g_bRetrieveEnabled) on, so a run the program does not live through can be taken up.
#include "platform/GdiTypes.h"

#include <cstdint>
#include <string>

// int32 settings: X(name, default)
#define VNK_SETTINGS_INT32(X)                                                                      \
    X(g_bPrintBaseline, 1)                                                                         \
    X(g_bPrintHeader, 1)                                                                           \
    X(g_bPrintAxis, 1)                                                                             \
    X(g_bPrintParam, 1)                                                                            \
    X(g_bPrintResult, 1)                                                                           \
    X(g_bShowAxis, 1)                                                                              \
    X(g_bShowBaseline, 1)                                                                          \
    X(g_bShowHeader, 1)                                                                            \
    X(g_bShowParam, 1)                                                                             \
    X(g_bShowResult, 1)                                                                            \
    X(g_bTextMemo, 1)                                                                              \
    X(g_bTextParameters, 1)                                                                        \
    X(g_bTextResults, 1)                                                                           \
    X(g_bTextNumericData, 1)                                                                       \
    X(g_bTextSecmHeader, 0)                                                                        \
    X(g_bTextSimFormat, 0)                                                                         \
    X(g_bTextExcel3D, 0)                                                                           \
    X(g_bTextImpedance3Col, 0)                                                                     \
    X(g_bTextCharge, 0)                                                                            \
    X(g_bTextTime, 0)                                                                              \
    X(g_bCathodicPositive, 1)                                                                      \
    X(g_bPotentialPositiveLeft, 1)                                                                 \
    X(g_bCurrentPositiveUp, 1)                                                                     \
    X(g_bWarnUnsavedData, 1)                                                                       \
    X(g_bRetrieveEnabled, 1)                                                                       \
    X(g_bSaveTextToo, 0)                                                                           \
    X(g_bXGrid, 1)                                                                                 \
    X(g_bYGrid, 1)                                                                                 \
    X(g_bPeakArea, 1)                                                                              \
    X(g_bPeakRetentionTime, 1)                                                                     \
    X(g_bPeakHalfWidth, 0)                                                                         \
    X(g_bPeakCurrent, 1)                                                                           \
    X(g_bCursorLock, 0)                                                                            \
    X(g_bSmoothAfterRun, 0)                                                                        \
    X(g_bReturnToOrigin, 1)                                                                        \
    X(g_bTechniqueOption, 1)                                                                       \
    X(g_bRdeDuringDeposition, 1)                                                                   \
    X(g_bRdeDuringQuiet, 0)                                                                        \
    X(g_bRdeDuringRun, 0)                                                                          \
    X(g_bRdeBetweenRuns, 0)                                                                        \
    X(g_bEvsReference, 0)                                                                          \
    X(g_bPurgeBetweenRuns, 1)                                                                      \
    X(g_bStirBetweenRuns, 1)                                                                       \
    X(g_bStirPurgeTogether, 1)                                                                     \
    X(g_bStirActiveHigh, 1)                                                                        \
    X(g_bCalibrateBeforeRun, 0)                                                                    \
    X(g_bCheckConnectionBeforeRun, 0)                                                              \
    X(g_bExtTriggerRun, 0)                                                                         \
    X(g_bCellOnBetweenRuns, 0)                                                                     \
    X(g_bReturnToInitE, 1)                                                                         \
    X(g_bFourElectrode, 0)                                                                         \
    X(g_bElectrodeAreaGlobal, 1)                                                                   \
    X(g_bFanDuringRun, 1)                                                                          \
    X(g_bFanBetweenRuns, 1)                                                                        \
    X(g_bTextSegmentSeparator, 0)                                                                  \
    X(g_bCheckPortWhileIdle, 0)                                                                    \
    X(g_bTextBatteryCp, 0)                                                                         \
    X(g_bTextChargeResetPerSegment, 0)                                                             \
    X(g_nXLabelStyle, 0)                                                                           \
    X(g_nYLabelStyle, 0)                                                                           \
    X(g_nLineFrequency, 60)                                                                        \
    X(g_nDataLengthSetting, 0)                                                                     \
    X(g_nTextSeparator, 0)                                                                         \
    X(g_nTextDigits, 4)                                                                            \
    X(g_nTextPointInterval, 1)                                                                     \
    X(g_nGridStyle, 0)                                                                             \
    X(g_nAxisThickness, 1)                                                                         \
    X(g_nYTitleRotation, 1)                                                                        \
    X(g_nLivePanels, 3)                                                                            \
    X(g_nColorBar, 1)                                                                              \
    X(g_nQuietDisplay, 0)                                                                          \
    X(g_nFanMode, 0)                                                                               \
    X(g_nTriggerMode, 1)                                                                           \
    X(g_bOrientalWindows, 0)                                                                       \
    X(g_nTextCompareLimit, 0)

// float settings: X(name, default)
#define VNK_SETTINGS_FLOAT(X)                                                                      \
    X(g_fXScale, 1.0f)                                                                             \
    X(g_fYScale, 1.0f)

// int32 arrays with one default for every element: X(name, count, default)
#define VNK_SETTINGS_INT32_ARRAY(X)                                                                \
    X(g_anMuxChannels, 64, 0)                                                                      \
    X(g_anLegendSymbol, 10, 0)                                                                     \
    X(g_anLegendSize, 10, 1)

// Counted texts: X(name)
#define VNK_SETTINGS_TEXT(X)                                                                       \
    X(g_strDataFolder)                                                                             \
    X(g_strMacroText)                                                                              \
    X(g_strRefElectrode)                                                                           \
    X(g_strFirmwareFile)

#define VNK_DECLARE_INT32(name, def) extern int32_t name;
#define VNK_DECLARE_FLOAT(name, def) extern float name;
#define VNK_DECLARE_INT32_ARRAY(name, count, def) extern int32_t name[count];
#define VNK_DECLARE_TEXT(name) extern std::string name;
VNK_SETTINGS_INT32(VNK_DECLARE_INT32)
VNK_SETTINGS_FLOAT(VNK_DECLARE_FLOAT)
VNK_SETTINGS_INT32_ARRAY(VNK_DECLARE_INT32_ARRAY)
VNK_SETTINGS_TEXT(VNK_DECLARE_TEXT)
#undef VNK_DECLARE_INT32
#undef VNK_DECLARE_FLOAT
#undef VNK_DECLARE_INT32_ARRAY
#undef VNK_DECLARE_TEXT

// Identifier and format version of the settings file; a file with other values is ignored.
constexpr int32_t kConfigFileId = 62080;
constexpr int32_t kConfigVersion = 39;
extern int32_t g_nFileId;
extern int32_t g_nConfigVersion;

// Point sizes of "Axis Label:", "Axis Title:", "Header:", "Parameter:", "Results:",
// "Numerical:" and of inserted texts.
constexpr int kFontSizeCount = 7;
extern int32_t g_anFontSize[kFontSizeCount];

// The colour table: ten curve colours, then the named colours, in file order.
constexpr int kCurveColors = 10;
constexpr int kColorTableSize = 20;
constexpr int kCustomColors = 16;
extern vnk::COLORREF g_crColors[kColorTableSize];
extern vnk::COLORREF* const g_crCurve; // g_crColors[0..9]
extern vnk::COLORREF& g_crBackground;
extern vnk::COLORREF& g_crGrid;
extern vnk::COLORREF& g_crAxis;
extern vnk::COLORREF& g_crAxisLabel;
extern vnk::COLORREF& g_crAxisTitle;
extern vnk::COLORREF& g_crHeader;
extern vnk::COLORREF& g_crParameter;
extern vnk::COLORREF& g_crResults;
extern vnk::COLORREF& g_crNumerical;
extern vnk::COLORREF& g_crInsertedText;
extern vnk::COLORREF g_crCustom[kCustomColors];

// The font table: 7 tick labels, 6 axis titles, the others the texts beside the plot.
constexpr int kFontCount = 8;
extern vnk::LOGFONT g_aLogFont[kFontCount];

// Limits of the stored texts and face names.
constexpr int kMaxSettingsText = 262143;
constexpr int kMaxFaceName = vnk::LF_FACESIZE - 1;

// The default colour table and custom colours.
extern const vnk::COLORREF kDefaultColors[kColorTableSize];

// Puts every setting of this file back to its default (the texts become empty, the fonts
// and colours their defaults). For a fresh start in one process, as tests need.
void ResetSettingsToDefaults();

// The default colour table, custom colours, legend symbols and sizes, grid style and axis
// thickness (the document's SetDefaultColors adds its own legend intervals).
void ApplyDefaultColors();
// The default font table and font point sizes.
void ApplyDefaultFonts();
// The default font of a slot of the table (an empty font for others) and the default sizes.
vnk::LOGFONT DefaultLogFont(int slot);
extern const int32_t kDefaultFontSizes[kFontSizeCount];
