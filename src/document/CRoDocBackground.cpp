// Background Subtraction (the Y values of one data file taken from the data) and Signal
// Averaging (the data averaged with any number of data files). A file counts only when its
// technique, its length and its X values match the working data.
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/DocFileTwin.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "platform/IsOneOf.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace {

using vnk::IsOneOf;

// Opens the file only to see whether it can be read; the stream closes on return, before CDataFile
// opens the same path.
bool CanOpen(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (f) return true;
    vnk::Prompt::MessageBox("Can not open file for read.", "Error", vnk::MB_OK);
    return false;
}

// The file's X values lie within two sampling steps of the working ones for i < M.
bool SameX(const float* x, const float* fx, int32_t M)
{
    // Nothing to compare counts as a match. For larger M both arrays must hold M values, which is
    // why the callers test the file's length first.
    if (M < 1) return true;
    // The step comes from the first two working points: 0 and 0.001 allow a difference of 0.002. A
    // single point gives step 0 and must match exactly.
    const double h = M > 1 ? std::fabs(double(x[1]) - double(x[0])) : 0.0;
    for (int32_t i = 0; i < M; ++i)
        if (std::fabs(double(x[i]) - double(fx[i])) > 2 * h) return false;
    return true;
}

} // namespace

// The number of Y curves a technique keeps one after another in the working arrays, each m_nPoints
// long.
int CRoDoc::DataCurves(int32_t t)
{
    if (IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV})) return 3;
    if (IsOneOf(t, {TECH_BE, TECH_IMP, TECH_IMPT, TECH_IMPE})) return 2;
    return 1;
}

int32_t CRoDoc::CombinedPoints() const
{
    // The product is formed in 64 bits so it cannot overflow before it is limited to the arrays.
    // 1000 points of TECH_SWV give 3000.
    const int64_t M = int64_t(m_nPoints) * DataCurves(m_nTechnique);
    return int32_t(std::clamp<int64_t>(M, 0, m_nArrayLength));
}

// Shows the data minus the file's Y values. The working data themselves change only when the
// override option is set, and no array is touched until all checks have passed.
void CRoDoc::OnBackgroundSubtraction()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SFileDialogRequest req;
    req.title = "Background Subtraction";
    req.filter = "Data Files (*.bin)|*.bin||";
    req.initialName = "*.bin";
    req.initialFolder = g_strDataFolder;
    req.bMustExist = true;
    req.nOverride = m_bOverrideBackground;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    // Kept as soon as the dialog is accepted, even if the chosen file is then refused.
    m_bOverrideBackground = res.nOverride;
    const std::string& path = res.paths.front();
    m_strFilePath = path;
    if (vnk::LowerExtension(path) != "bin") {
        ShowError(ERR_NOT_BINARY);
        return;
    }
    if (!CanOpen(path)) return;
    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, true, 0);
    file.m_strPathName = path;
    if (!file.OpenAndRead()) return;

    const int32_t N = m_nPoints, M = CombinedPoints();
    // Technique comes first: M counts curves by the document's technique, so the lengths compare
    // like with like only when the two agree.
    if (file.m_nTechnique != m_nTechnique) {
        ShowError(ERR_DIFFERENT_TECHNIQUE);
        return;
    }
    // A longer file is accepted here and its extra points are ignored.
    if (file.m_nPoints < N || file.m_nDataLength < M) {
        ShowError(ERR_DIFFERENT_LENGTH);
        return;
    }
    if (!SameX(m_pfX, file.m_pfX, M)) {
        ShowError(ERR_DIFFERENT_X);
        return;
    }
    const bool over = m_bOverrideBackground != 0;
    for (int32_t i = 0; i < M; ++i) {
        m_pfDataX[i] = file.m_pfX[i];
        // The difference must be stored before m_pfY is overwritten. A Y of 5 with a background of
        // 1.5 gives 3.5.
        m_pfDataY[i] = m_pfY[i] - file.m_pfY[i];
        if (over) m_pfY[i] = m_pfDataY[i];
    }
    FinishDataProc(over, "BkgndSub Unsaved", 13);
}

// Averages the working data with each chosen file that matches. A file that cannot be read, or
// differs in technique or length, is skipped; one that cannot be opened, or has other X values,
// ends the command.
void CRoDoc::OnSignalAveraging()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    m_strFileFilter = "Data Files (*.bin) |*.bin||";
    m_strFileDialogTitle = "Signal Averaging";
    if (!PromptForFiles()) return;

    const int32_t N = m_nPoints, M = CombinedPoints();
    // The sum builds up in scratch: a file that ends the command leaves the data as they were.
    std::vector<double> sum(m_pfY, m_pfY + M);
    // Starts at 1 because the sum already holds the working data: 2 averaged with files of 4 and 6
    // is 12 / 3 = 4. If every file is skipped, the data come out unchanged.
    int count = 1;
    for (const std::string& path : m_astrSelectedFiles) {
        m_strFilePath = path;
        if (!CanOpen(path)) return;
        CDataFile file(m_nArrayLength);
        PrepareDataFile(file, true, 0);
        file.m_strPathName = path;
        if (!file.OpenAndRead()) continue;
        if (file.m_nTechnique != m_nTechnique) {
            ShowError(ERR_FILE_DIFFERENT_TECHNIQUE);
            continue;
        }
        // Stricter than the subtraction: the number of points must be equal, not just sufficient.
        if (file.m_nPoints != N || file.m_nDataLength < M) {
            ShowError(ERR_FILE_DIFFERENT_LENGTH);
            continue;
        }
        if (!SameX(m_pfX, file.m_pfX, M)) {
            ShowError(ERR_DIFFERENT_X);
            return;
        }
        for (int32_t i = 0; i < M; ++i) sum[size_t(i)] += file.m_pfY[i];
        ++count;
    }
    for (int32_t i = 0; i < M; ++i) {
        m_pfDataX[i] = m_pfX[i];
        m_pfDataY[i] = float(sum[size_t(i)] / count);
        if (m_bOverrideAveraging) m_pfY[i] = m_pfDataY[i];
    }
    FinishDataProc(m_bOverrideAveraging != 0, "Averaging Unsaved", 14);
}
