// Graphics > Peak Parameter Plot, Semilog Plot and Special Plots: derived x-y tables that
// replace the present data until the next rebuild; the working data stay as they were.
#include "analysis/FilePeakSearch.h"
#include "analysis/SemilogPlot.h"
#include "datafile/CDataFile.h"
#include "document/AnalysisServices.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Counts points kept, not files chosen: a file that cannot be read or gives no peak takes no
// place.
constexpr size_t kMaxPeakParamPoints = 100;

} // namespace

// Puts a derived table in place of the plotted data. The count is the smallest of both vectors and
// the array length, so the copies cannot overrun: 120 pairs with an array length of 100 plot 100,
// and a negative length plots none. Null titles leave the present axis texts. The last point is
// stored as n, one past the last index. Callers set their own plot flags afterwards, because
// ResetResultFlags runs here.
void CRoDoc::ShowDerivedPlot(const std::vector<float>& x, const std::vector<float>& y,
                             const std::string titles[4])
{
    const size_t n = std::min({x.size(), y.size(), size_t(std::max(0, int(m_nArrayLength)))});
    std::copy_n(x.begin(), n, m_pfDataX);
    std::copy_n(y.begin(), n, m_pfDataY);
    if (titles)
        for (int i = 0; i < 4; ++i) m_astrDataPlotText[i] = titles[i];
    m_nDataPoints = int32_t(n);
    m_nDataFirstPoint = 0;
    m_nDataLastPoint = int32_t(n);
    ResetResultFlags();
}

// Builds one x-y point per chosen file: read the file, search its peak, then let the plot type
// pick the two quantities. Each early return comes before ShowDerivedPlot, so a refused command
// leaves the plotted data alone.
void CRoDoc::OnPeakParameterPlot()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CAnalysisDialogs::SPeakParamValues v;
    v.bFit = m_bPeakParamFit;
    v.eFrom = m_fPeakParamEFrom;
    v.eTo = m_fPeakParamETo;
    v.type = m_nPeakParamPlotType;
    v.bTwoEs = m_bPeakParamTwoEs;
    v.files = m_astrPeakParamFiles;
    if (CAnalysisDialogs::Get().RunPeakParameters(v) != vnk::IDOK) return;
    // The choices are stored before they are checked, so after a refusal the dialog opens again
    // with what was entered. Cancel stores nothing.
    m_bPeakParamFit = v.bFit;
    m_fPeakParamEFrom = v.eFrom;
    m_fPeakParamETo = v.eTo;
    m_nPeakParamPlotType = v.type;
    m_bPeakParamTwoEs = v.bTwoEs;
    m_astrPeakParamFiles = v.files;
    m_nSelectedFiles = int32_t(v.files.size());
    if (v.eFrom == v.eTo) {
        ShowError(ERR_ZERO_WINDOW);
        return;
    }
    if (!v.files.empty()) {
        // Both separators count: "data\run1.bin" gives the folder "data". A bare file name leaves
        // the folder as it was.
        const size_t cut = v.files.front().find_last_of("\\/");
        if (cut != std::string::npos) g_strDataFolder = v.files.front().substr(0, cut);
    }
    if (v.files.size() < 3) {
        ShowError(ERR_THREE_FILES);
        return;
    }
    std::vector<float> x, y;
    int32_t segment = 0; // the files' searched segment, -1 when they differ
    for (const std::string& path : v.files) {
        CDataFile f(std::max(1, int(m_nArrayLength)));
        // An unreadable file, or one without a peak, is skipped rather than ending the command;
        // that is why the points are counted again after the loop.
        if (!ReadDataFileAt(path, f, true)) continue;
        SPeakFileResult r;
        if (!ReadPeakParameters(f, v, g_bCathodicPositive, r)) continue;
        // These fields end up describing the last file whose search succeeded, even if it gives no
        // point for this plot type.
        m_fFileScanRate = r.scanRate;
        m_fFileRdeRate = r.rdeRate;
        m_nFileTechnique = r.technique;
        m_fFoundPeakPotential = r.potential;
        m_fFoundPeakCurrent = r.current;
        float px = 0, py = 0;
        if (!PeakParamPoint(r, v.type, px, py)) continue;
        // The table holds 100 points: further files are refused.
        if (x.size() == kMaxPeakParamPoints) {
            // The 101st usable point ends the command with no plot at all, not with a plot of the
            // first 100.
            vnk::Prompt::BeepAndShow("At most 100 data files can be plotted.",
                                     vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
            return;
        }
        // The first point sets the segment and a differing one turns it to -1, which then stays:
        // segments 1, 1, 2, 2 give 1, 1, -1, -1.
        segment = x.empty() || r.segment == segment ? r.segment : -1;
        x.push_back(px);
        y.push_back(py);
    }
    if (x.size() < 3) {
        ShowError(ERR_THREE_PEAKS);
        return;
    }
    // Points sharing a single x have no spread to scale an axis or fit a slope; the same test
    // follows for y.
    if (*std::min_element(x.begin(), x.end()) == *std::max_element(x.begin(), x.end())) {
        ShowError(ERR_X_EQUAL);
        return;
    }
    if (*std::min_element(y.begin(), y.end()) == *std::max_element(y.begin(), y.end())) {
        ShowError(ERR_Y_EQUAL);
        return;
    }
    std::string titles[4];
    PeakParamTitles(v.type, titles);
    ShowDerivedPlot(x, y, titles);
    m_bPeakParamPlot = 1;
    m_bPeakPlotResults = m_bPeakParamFit;
    m_nPeakParamKind = v.type;
    m_nPeakParamSegment = segment;
    m_bPeakParameterPlotShown = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}

// Reads the working arrays m_pfX and m_pfY, not the plotted ones, so the command can be repeated
// after a derived plot has replaced the latter.
void CRoDoc::OnSemilogPlot()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CAnalysisDialogs::SSemilogValues v;
    v.bFit = m_bSemilogFit;
    v.eFrom = m_fSemilogEFrom;
    v.eTo = m_fSemilogETo;
    if (CAnalysisDialogs::Get().RunSemilog(v) != vnk::IDOK) return;
    m_bSemilogFit = v.bFit;
    m_fSemilogEFrom = v.eFrom;
    m_fSemilogETo = v.eTo;
    if (v.eFrom == v.eTo) {
        ShowError(ERR_ZERO_WINDOW);
        return;
    }
    // Cleared first, so a failed search does not leave the current of an earlier one.
    m_fFoundPeakCurrent = 0;
    SSemilogInput in;
    in.x = m_pfX;
    in.y = m_pfY;
    in.n = std::clamp(int(m_nPoints), 0, int(m_nArrayLength));
    in.technique = m_nTechnique;
    in.initE = m_fInitE, in.highE = m_fHighE, in.lowE = m_fLowE, in.initPN = m_fInitPN;
    in.interval = m_fSampleInterval;
    in.firstSegment = m_nSegmentFrom;
    in.rangeFirst = m_nDataFirstPoint;
    in.rangeLast = m_nDataLastPoint;
    in.peakShape = m_anPeakSettings[0];
    in.peakPolarity = m_anPeakSettings[1];
    in.searchRange = m_afPeakSettings[0];
    in.maxHalfWidth = m_afPeakSettings[1];
    in.threshold = m_afPeakSettings[2];
    in.cathodicPositive = g_bCathodicPositive;
    SSemilogResult r;
    if (!BuildSemilogPlot(in, v.eFrom, v.eTo, r)) {
        // What was searched: a cyclic sweep's one segment (and where to choose another), and
        // the shape searched for when it is a peak's rather than a wave's.
        std::string notes;
        if (m_nTechnique == TECH_CV || m_nTechnique == TECH_SCV) {
            notes += "\n\nSearched: " +
                     SegmentPotentials(m_nSegmentFrom, m_pfX, r.searchedFirst, r.searchedLast) +
                     ", the first displayed segment. To search another, set it as the first "
                     "under \"Segments:\" in Graphics > Graph Options...";
        }
        // A wave is read at its half-wave potential: a window over its foot or its top alone
        // leaves that out, though the points plotted are only those of the window.
        if (r.foundOutside) {
            char said[320];
            // The window may be entered in either order, so the message sorts its ends.
            std::snprintf(said, sizeof said,
                          "\n\nA wave was found at %.3f V (its half-wave potential), outside "
                          "%.3f to %.3f V: the window must take in the wave's half-wave "
                          "potential. Only the points within the window are plotted.",
                          double(r.outsidePotential), double(std::min(v.eFrom, v.eTo)),
                          double(std::max(v.eFrom, v.eTo)));
            notes += said;
        }
        static const char* const kShapes[] = {"Gaussian", "Diffusive"};
        // The test also keeps the index inside kShapes; any other shape value adds no note.
        if (in.peakShape == 0 || in.peakShape == 1) {
            notes += std::string("\n\nThe search looks for the peak shape of Graphics > Peak "
                                 "Definition..., now \"") +
                     kShapes[in.peakShape] + "\": a wave is found with \"Sigmoidal\" chosen there.";
        }
        // The longer message bypasses ShowError, so m_bShowErrors has to be tested here.
        if (notes.empty() || !m_bShowErrors) ShowError(ERR_NO_SIGMOID);
        else
            vnk::Prompt::BeepAndShow(ErrorText(ERR_NO_SIGMOID, m_strFilePath) + notes,
                                     vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    }
    m_fFoundPeakPotential = r.wavePotential;
    m_fFoundPeakCurrent = r.waveCurrent;
    // Potential is the y axis, so a fitted line's slope is in volts per decade of (id-i)/i, and
    // its value at x = 0 is the potential where i is half of id.
    const std::string titles[4] = {"log (id-i)/i", "", "Potential", "V"};
    ShowDerivedPlot(r.logRatio, r.potential, titles);
    m_bSemilogPlot = 1;
    m_bSemilogResults = m_bSemilogFit;
    m_bSemilogPlotShown = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::OnSpecialPlots()
{
    if (m_bRunning || g_bSpecialViewMode || m_nTechnique != TECH_LSV) return;
    const int n = std::clamp(int(m_nPoints), 0, int(m_nArrayLength));
    float e = 0;
    // Finding no zero crossing is reported but not fatal: the dialog still opens, with 0 V for the
    // user to change.
    if (!ZeroCurrentPotentialOf(m_pfX, m_pfY, n, e)) {
        ShowError(ERR_NO_ZERO_CURRENT);
        e = 0;
    }
    CAnalysisDialogs::SPolarizationValues v;
    v.zeroCurrentE = RoundToMillivolt(e);
    v.window = m_fRpWindow;
    if (CAnalysisDialogs::Get().RunPolarization(v) != vnk::IDOK) return;
    m_fZeroCurrentE = v.zeroCurrentE;
    m_fRpWindow = v.window;
    int first = 0, last = 0;
    if (!PolarizationRange(m_pfX, n, v.zeroCurrentE, v.window, m_fHighE, m_fLowE, first, last)) {
        ShowError(ERR_INVALID_WINDOW);
        return;
    }
    std::vector<float> x, y;
    // Without current density, or with a zero area, the divisor is 1 and currents pass unchanged.
    // With an area of 0.5, a current of 2e-6 plots as 4e-6.
    const float area = m_bCurrentDensity && m_fElectrodeArea != 0 ? m_fElectrodeArea : 1.0f;
    // The range includes last, unlike the one-past-the-end count ShowDerivedPlot stores.
    for (int i = first; i <= last && i < n; ++i) {
        x.push_back(m_pfX[i]);
        y.push_back(m_pfY[i] / area);
    }
    ShowDerivedPlot(x, y, nullptr);
    m_bSpecialPlot = 1;
    m_bSpecialPlotShown = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}
