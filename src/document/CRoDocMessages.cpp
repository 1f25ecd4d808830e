/*
 * Turns numeric error and warning codes into the texts the user reads, shows them in message
 * boxes, and clears the document's result and plot flags. Callers pass only a code; a lookup in
 * one of two constant tables finds the text, and the error path then adds a file path or advice
 * where the code calls for it. Errors can be held back by a document flag or during start-up,
 * while warnings have no such gate. Showing a message does not stop the caller, which has to
 * return by itself.
 */
#include "document/CRoDoc.h"

#include "link/LinkAdvice.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <iterator>

namespace {

// One table row. The text points to a string literal, so it stays valid for the whole program and
// nobody frees it.
struct CodeText {
    int code;
    const char* text;
};

// Searched from the top, so the order of rows has no meaning unless a code appears twice, when the
// first row wins. The two texts that begin with a colon are endings: ErrorText puts the file path
// in front of them.
const CodeText kErrors[] = {
    {ERR_DIVIDE_BY_ZERO, "Cannot divide by zero."},
    {ERR_CANNOT_OPEN_PORT,
     "Cannot open com port.\n\nMake sure the instrument is connected and powered on."},
    {ERR_COM1_IN_USE, "Cannot open com1. It may be in use."},
    {ERR_PORT_IN_USE, "Cannot open the specified com port. It may be in use."},
    {ERR_CLIPBOARD, "Cannot copy to the clipboard."},
    {ERR_INTERPOLATION_POINTS, "Too many data points for interpolation."},
    {ERR_NOT_BINARY, "Not a binary file."},
    {ERR_DIFFERENT_TECHNIQUE, "Not the same type of experiment."},
    {ERR_DIFFERENT_LENGTH, "Different data length."},
    {ERR_DIFFERENT_X, "Different X data array."},
    {ERR_FILE_DIFFERENT_TECHNIQUE, ": different type of experiment."},
    {ERR_FILE_DIFFERENT_LENGTH, ": different data length."},
    {ERR_LINK_FAILED, "rodoc: Link failed."},
    {ERR_REMOVE_HALF, "No more than 1/2 data points can be removed at a time."},
    {ERR_X_EQUAL, "Plot will not work if all the X points are equal."},
    {ERR_Y_EQUAL, "Plot will not work if all the Y points are equal."},
    {ERR_ZERO_WINDOW, "Plot will not work if the potential window is zero."},
    {ERR_THREE_FILES, "At least three CV or LSV data files are needed to make a plot."},
    {ERR_THREE_PEAKS, "At least three CV or LSV peaks are needed to make a plot."},
    {ERR_NO_SIGMOID, "Sigmoidal wave is not found in the given potential window."},
    {ERR_NO_ZERO_FILE,
     "Zero correction file does not exist.\nPlease run impendance with three cell leads "
     "shorted.\nSave the data as impzero.bin in the VNK directory.\nQuit and restart the "
     "program again."},
    {ERR_SETUPCOMM, "SetupComm function failed. The system may still work."},
    {ERR_SETCOMMSTATE, "SetCommState function failed. The system may still work."},
    {ERR_INVALID_WINDOW, "Invalid potential window."},
    {ERR_THREE_POINTS, "At least three points are needed in the given potential window."},
    {ERR_NO_ZERO_CURRENT, "Potential at zero current not found."},
    {ERR_ONE_LOOP_LEVEL,
     "Only one layer of For...Next loop is allowed.\nMacro command is terminated."},
    {ERR_NOTHING_RETRIEVED, "No experimental data retrieved."},
    {ERR_TECHNIQUE_NOT_OFFERED, "Invalid technique for this model."},
    {ERR_NO_MULTIPLEXER, "No multiplexer found."},
    {ERR_CANNOT_WRITE, "Can not open file for write."},
    {ERR_NO_CHANNEL_DATA, "No data available for this channel."},
    {ERR_CHANNEL_NOT_ASSIGNED, "Channel number is not assigned. Please assign channel number."},
    {ERR_CHANNEL_RUNNING, "This channel is running. Please change to an unused channel number."},
    {ERR_NO_DATA, "No data available."},
    {ERR_FIT_FITTED, "Can not fit fitted data."},
    {ERR_FIT_NOT_Z, "Can not fit non-Z direction data."},
    {ERR_CP_INTERNAL_DUMMY,
     "Can not run CP with internal dummy cell. Please use external dummy cell."},
};

// Kept apart from the errors, so a warning may share its number with an error without the texts
// being mixed up.
const CodeText kWarnings[] = {
    {WARN_X_115V, "X piezo voltage is greater than 115V for 10 minutes. Please move X piezo to "
                  "lower position."},
    {WARN_X_75V, "X piezo voltage is greater than 75V for 20 minutes. Please move X piezo to "
                 "lower position."},
    {WARN_X_45V, "X piezo voltage is greater than 45V for 40 minutes. Please move X piezo to "
                 "lower position."},
    {WARN_Y_115V, "Y piezo voltage is greater than 115V for 10 minutes. Please move Y piezo to "
                  "lower position."},
    {WARN_Y_75V, "Y piezo voltage is greater than 75V for 20 minutes. Please move Y piezo to "
                 "lower position."},
    {WARN_Y_45V, "Y piezo voltage is greater than 45V for 40 minutes. Please move Y piezo to "
                 "lower position."},
    {WARN_Z_115V, "Z piezo voltage is greater than 115V for 10 minutes. Please move Z piezo to "
                  "lower position."},
    {WARN_Z_75V, "Z piezo voltage is greater than 75V for 20 minutes. Please move Z piezo to "
                 "lower position."},
    {WARN_Z_45V, "Z piezo voltage is greater than 45V for 40 minutes. Please move Z piezo to "
                 "lower position."},
    {WARN_BOOSTER_NEEDED, "Current can not exceed 0.25A without Amp Booster."},
};

// The table size is deduced from the array, so a new row needs no count to be updated. An unknown
// code gives an empty string, never null, which lets the callers build a std::string from the
// result directly.
template <size_t N> const char* Lookup(const CodeText (&table)[N], int code)
{
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [code](const CodeText& e) { return e.code == code; });
    return it == std::end(table) ? "" : it->text;
}

// Lists the codes ShowError keeps quiet until the host has started. A code left out of this list
// is shown even during start-up.
bool IsPortOpeningError(int code)
{
    return code == ERR_CANNOT_OPEN_PORT || code == ERR_COM1_IN_USE || code == ERR_SETUPCOMM ||
           code == ERR_SETCOMMSTATE;
}

} // namespace

std::string CRoDoc::ErrorText(int code, const std::string& filePath)
{
    const std::string text = Lookup(kErrors, code);
    // With the path C:\data\a.bin the result reads "C:\data\a.bin: different data length." Other
    // codes ignore the path, which is why MacroSave can pass an empty one.
    if (code == ERR_FILE_DIFFERENT_TECHNIQUE || code == ERR_FILE_DIFFERENT_LENGTH)
        return filePath + text;
    if (code == ERR_LINK_FAILED) return text + kLinkFailedAdvice;
    return text;
}

std::string CRoDoc::WarningText(int code) { return Lookup(kWarnings, code); }

// Two gates come before the box: the document's own switch silences every error, and the start-up
// test silences only port opening errors.
void CRoDoc::ShowError(int code)
{
    if (!m_bShowErrors) return;
    // The port scan and the first port opening at start-up fail silently.
    if (!CRoDocHost::Get().IsStarted() && IsPortOpeningError(code)) return;
    // The path comes from m_strFilePath, so a caller reporting a file mismatch must have set that
    // member to the file concerned beforehand.
    vnk::Prompt::BeepAndShow(ErrorText(code, m_strFilePath), vnk::MB_OK | vnk::MB_ICONEXCLAMATION,
                             "Error");
}

// Neither m_bShowErrors nor the start-up state is consulted, so a warning appears even in a
// document whose errors are switched off.
void CRoDoc::ShowWarning(int code)
{
    vnk::Prompt::BeepAndShow(WarningText(code), vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}

// Returns the document to its plain data plot by ending mouse modes, manual results, zoom and
// derived plots together. It changes flags only and draws nothing, so a caller updates the views
// afterwards, as the image branch of OnMathematicalOperation does.
void CRoDoc::ResetResultFlags()
{
    m_abMouseMode[0] = 0;
    m_abMouseMode[1] = m_abMouseMode[2] = m_abMouseMode[3] = 0;
    m_bManualResults = 0;
    // With the mode at 0, the next Manual Results command switches measuring on, because that
    // command flips this flag.
    m_bManualResultsMode = m_bBaselineCorrMode = m_bPointModifyMode = 0;
    m_nBaselineCurveStart = 0;
    m_bZoomed = 0;
    // The one flag here that is set instead of cleared.
    m_bPlotEnabled = 1;
    m_bXYPlotShown = 0;
    m_bCalibrationPlotShown = 0;
    m_bStdAdditionPlotShown = 0;
    m_bTimeDependencePlotShown = 0;
    m_bPeakParameterPlotShown = 0;
    m_bSemilogPlotShown = 0;
    m_bSpecialPlotShown = 0;
    m_bSpecialAnalysisShown = 0;
    m_nPlotType = 0;
    // The derived x-y plots end with their flags.
    m_bParamPlot = m_bParamPlotResults = 0;
    m_bCalibrationPlot = m_bStdAdditionPlot = 0;
    m_bPeakParamPlot = m_bSemilogPlot = m_bSpecialPlot = 0;
    m_bTafelResults = 0;
}
