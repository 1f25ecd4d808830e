#pragma once
// CRoView: the document's view. Its paint hosts every long operation: a paint that finds a
// pending experiment or CV simulation posts it as a queued call and returns; the call runs it
// to its end on the UI thread, drawing live into the view's backing image, which every paint
// shows. A paint while such an operation runs only sets g_bRepaintWanted. Otherwise the paint
// draws the displayed data (page layout, graph, curves, legends, side texts) into the backing
// image, and copies it to the clipboard when asked. Printing (landscape only), print preview,
// PDF output and the clipboard image go through the same dispatch.
#include "platform/DrawSurface.h"
#include "view/PeakSearchMemo.h"
#include "view/ViewDocState.h"
#include "view/mouse/CViewMouse.h"
#include "view/ui/C3DPipeline.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class CGraph;
class CRoDoc;
class QMenu;
class QPrinter;
namespace vnk {
class QPainterSurface;
}

class CRoView : public QWidget, public CDocView {
public:
    using DC = vnk::DrawSurface;

    explicit CRoView(CRoDoc* pDoc, QWidget* parent = nullptr);
    ~CRoView() override;

    CRoDoc* GetDocument() const { return m_pDoc; }
    // A document window's client area as it first opens: the size a cascaded window takes.
    QSize sizeHint() const override { return {640, 480}; }
    bool Is3DPlotActive() const { return m_vtkImage->IsMade() || m_vtkZplot->IsMade(); }

    // The paint dispatch onto any surface. Inside a widget paint, long operations are posted;
    // called directly (printing, tests) they run here.
    void OnDraw(DC* pDC);
    // Keeps the 3D pipelines in step with the document's 3D display flags, then repaints.
    void OnUpdate() override;
    void OnDocumentClosed() override
    {
        m_pDoc = nullptr;
        m_mouse.SetDocument(nullptr);
    }

    // Printing hooks and commands.
    bool OnPreparePrinting();
    // Physical page size in millimetres: landscape when wider than high.
    void OnBeginPrinting(int widthMm, int heightMm);
    void OnEndPrinting();
    // One printed page onto a surface of devWidth x devHeight device units.
    void PrintPage(DC* pDC, int devWidth, int devHeight, int widthMm, int heightMm);
    // Print shows the print dialog first; Print Setup the page set-up of that printer.
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // Copy to Clipboard: the picture of the next plot paint goes to the clipboard.
    void OnCopyClipboard();
    // The printer used by Print and Print Preview (landscape unless Print Setup changed it).
    QPrinter& Printer();
    // Prints the page on the printer, or into the PDF file it names, whose older file a
    // failed write keeps. False with the failure in the user's words ("The file ... cannot be
    // written.\nThe disk is full.") when it could not be printed.
    bool PrintOn(QPrinter& printer, std::string& failure);

    // The picture of the view's client area, as the clipboard copy takes it (null for a
    // client area of 1 pixel or less).
    QImage ClientImage() const;
    // Font slot of the font table with height and width scaled by the font factor.
    static vnk::Font ScaledFontOf(int slot, int factor);
    static bool IsXAxisReversed(const CRoDoc* pDoc);
    static bool IsYAxisReversed(const CRoDoc* pDoc);
    // The view message of that number in a box titled "Error", with a beep.
    void ShowError(int n);

    // Number texts of the text column; each returns m_szNumber, valid until the next call.
    const char* FormatNumber(float value);
    const char* FormatFixed(float value, int decimals);
    const char* FormatExponent(float value, int decimals);
    // Draws m_szText at the next line of the text column and moves one line down.
    void DrawTextLine(DC* pDC);
    // Draws one line of the text column with its top at y and notes where the column ends.
    void ColumnTextOut(DC* pDC, int x, int y, const std::string& text);
    // A data point in logical units of the plot box, with the axis directions of the plot.
    vnk::POINT DataToLogical(float x, float y) const;
    // The plot box, ranges and axis directions of the last plot paint.
    ViewGeometry PlotGeometry() const;

    // Side texts of the plot paint.
    void DrawDateAndScanText(DC* pDC);
    void DrawDateLine(DC* pDC);
    void DrawParameterList(DC* pDC);
    void DrawResultsIfShown(DC* pDC);
    void DrawResults(DC* pDC);
    void DrawInsertedTexts(DC* pDC);
    void DrawProcessingHistory(DC* pDC);
    void DrawFitResults(DC* pDC);
    // The analysis results of the technique (CRoViewAnalysis.cpp); true when they take the
    // place of the peak table.
    bool DrawAnalysisResults(DC* pDC);
    void DrawCvFitConstants(DC* pDC);
    // The corrosion values of a Tafel plot after the corrosion-rate analysis.
    void DrawCorrosionLines(DC* pDC);
    // The text column's mapping, the Results colour, alignment and line step.
    void BeginResultsText(DC* pDC);
    // True while the next line stays at least that many line steps above the bottom.
    bool ResultsRoom(double lines) const;
    // A line of the text column that moves the column down by advance lines.
    void ResultLine(DC* pDC, const std::string& text, float advance = 1);
    // slope x + intercept between the least and greatest of three X values, over the plot.
    void DrawFitLineOverPlot(DC* pDC, float slope, float intercept, float xa, float xb, float xc);
    // The zero-current potential, polarisation resistance (from m_fFitSlope) and correlation.
    void DrawPolarizationLines(DC* pDC, const float* x, const float* y, int first, int last,
                               bool density);
    void StorePickPoint(float x, float y, int which);
    // Rows and columns of the cell grid for n plots; other n keep the grid.
    void SetGridLayout(int n);

    // Hook that sends a command to the main window (32992 restores the control bars after
    // printing); without one the print-ended flag is just cleared.
    static std::function<void(int)> s_sendToMainWindow;
    // The live picture reaches the screen at most this often during a hosted operation.
    static constexpr uint32_t kScreenPumpMs = 40;

    // ---- State of the view object ----
    int m_bPrinting = 0;
    int m_bLandscape = 1;
    // The document's technique and circuit mode as this view's last dispatching paint saw
    // them: a change makes the next paint only ask for another.
    int32_t m_nLastPaintTechnique = 0, m_bLastPaintCircuitMode = 0;
    int m_nMouseMode = 0, m_nClickedAxis = 0, m_nDragState = 0, m_bBandShown = 0, m_bBandOrigin = 0,
        m_nInteraction6 = 0;
    int m_bShowBaseline = 1, m_bShowHeader = 1, m_bShowAxis = 1, m_bShowParam = 1,
        m_bShowResult = 1;
    vnk::POINT m_aptPairs[7] = {};
    vnk::POINT m_ptTangent1{0, 0}, m_ptTangent2{0, 0};
    int m_bTangentDrawn = 0;
    int m_nInteractionWord = 0, m_nInteractionWord2 = 0;
    int m_nLineStep = 8;
    int m_nFontFactor = 25;
    int m_nGridCols = 1, m_nGridRows = 1;
    int m_nDevWidth = 600, m_nDevHeight = 400;
    int m_anPlotViewport[4] = {2000, 2000, 7500, 7500};
    int m_anTextViewport[4] = {2000, 2000, 7500, 7500};
    struct {
        int left = 2000, right = 9500, bottom = 2000, top = 9500;
    } m_rcPlotBox;
    // The X-axis title's box as the last plot drew it (plot viewport, logical units): the
    // cursor read-out never paints over it.
    struct {
        int left = 0, right = 0, bottom = 0, top = 0;
    } m_rcXTitle;
    int m_anResultWords[21] = {};
    int m_nPickCount = 0;
    float m_fLegendRow = 0;
    float m_fXMin = -0.1f, m_fXMax = 0.1f, m_fYMin = -1e-6f, m_fYMax = 1e-6f;
    // The least-squares line of the last derived x-y plot drawn, as its results show it.
    float m_fFitSlope = 0, m_fFitIntercept = 0, m_fFitCorrelation = 0;
    float m_fZMin = 0, m_fZMax = 1e-9f;
    float m_fAspect = 1.0f;
    // The last peak written by the results table.
    float m_fPeakX = 0, m_fPeakHalfX = 0, m_fPeakHalfWidth = 0, m_fPeakHeight = 0, m_fPeakArea = 0;
    // The results' searches of the data shown, kept while their passes and points stay.
    PeakSearchMemo m_peakSearches;
    int m_anResultValues[8] = {};
    std::string m_szLabel = " ";
    std::string m_szReadout;
    std::string m_szText = " ";  // the text-column line about to be drawn (99 characters)
    char m_szNumber[64] = {};    // the last formatted number
    float m_fTextLine = 0;       // next line of the text column, from its top
    int m_nTextColumnEnd = 9500; // the bottom of the lowest line drawn in the text column
    int m_nWidestTextLine = -1;  // >= 0: the text lines are measured (widest so far), not drawn
    int m_anContext[4] = {};
    std::unique_ptr<C3DPipeline> m_vtkImage = Make3DPipeline(E3DPlot::Image);
    std::unique_ptr<C3DPipeline> m_vtkZplot = Make3DPipeline(E3DPlot::Zplot);

    // The mouse on the plot: gestures, read-out and cursor, fed in logical units.
    CViewMouse m_mouse{nullptr};
    // A window point (pixels) in the plot's logical units, by the mapping of the last paint.
    vnk::POINT DeviceToLogical(int x, int y) const;
    // A logical point of the plot mapping, or of the text column's, in window pixels.
    QPoint PlotToDevice(vnk::POINT p) const;
    QPoint TextToDevice(int x, int y) const;

    // What the paint did (tests and the host read them).
    int m_nOperationsPosted = 0; // operations this view posted from a paint
    int m_nPlotPaints = 0;       // paints that drew the plot

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Page layout and graph set-up (CRoViewLayout.cpp).
    void DrawPlot(DC* pDC);
    void FillGraph(CGraph& g);
    void SetPlotViewport(DC* pDC, int x, int y, int cx, int cy);
    void StandardLayout(DC* pDC, CGraph& g);
    void DrawHeaderLine(DC* pDC);
    void TakeRanges(CGraph& g, bool fromDocument);
    // Axes over the document's ranges (or the zoomed ones), kept in the view and document.
    void DrawAxesKeepingRanges(DC* pDC, CGraph& g);
    void ReleaseViewFonts(DC* pDC);
    // Curves of the present data (CRoViewCurves.cpp).
    void DrawSinglePlot(DC* pDC, CGraph& g);
    void DrawTwoPanelPlot(DC* pDC, CGraph& g);
    void SwitchSlot(DC* pDC, CGraph& g, int slot);
    enum class Rules { None, Single, Other };
    void CurveLoop(DC* pDC, CGraph& g, int first, int end, Rules rules, int& c);
    int NextRuleIndex(int K, int end, Rules rules) const;
    void PlotDataPoint(DC* pDC, CGraph& g, int K);
    void DrawFittedCurve(DC* pDC, CGraph& g);
    void DrawTafelTangents(DC* pDC);
    void DrawSamplingReadout(DC* pDC);
    void DrawLegend(DC* pDC, CGraph& g, int c);
    void DrawFitAnnotations(DC* pDC, CGraph& g);
    void StartCvFit(DC* pDC, CGraph& g);
    // Overlay and parallel plots of listed data files (CRoViewFiles.cpp).
    void DrawOverlayPlot(DC* pDC, CGraph& g);
    void DrawParallelPlot(DC* pDC, CGraph& g);
    void DrawOverlayLegend(DC* pDC, CGraph& g);
    void SaveParamPlotData();
    void RestoreParamPlotData();
    void ResetFileList();
    // The slot's sample on the next line below the text column.
    void DrawLegendSample(DC* pDC, CGraph& g, int slot);
    // A legend row below the text column: the slot's sample and the name in its colour;
    // false, and nothing drawn, when the row does not fit above the text area's bottom.
    bool DrawLegendRow(DC* pDC, CGraph& g, int slot, const std::string& name);
    bool LegendRowFits() const;
    // Widens the present data's unfrozen plot ranges to the points of every readable listed
    // file, each read as the overlay reads it.
    void TakeInListedFiles();
    void RestorePresentData();
    struct ParamPlotKeep {
        bool saved = false;
        int points = 0;
        std::vector<float> x, y; // apart from the document's arrays, which the files reuse
        std::string header, texts[4];
    } m_paramKeep;
    // Image plots (CRoViewImage.cpp).
    void DrawImagePlot(DC* pDC, CGraph& g);
    void DrawImagePass(DC* pDC, CGraph& g, int pass, bool sideBySide);
    // Posted operations (CRoView.cpp).
    void Post(void (CRoView::*operation)());
    // Runs a long operation drawing into m_backing, with the screen pump installed.
    void HostOperation(const std::function<void(DC*)>& operation);
    // The operation hosted now is the document's run (its live display draws here).
    bool HostsRun() const;
    // While it hosts the run, the live plot takes this view's size; false otherwise.
    bool ClaimLivePlotSize();
    void RunPostedExperiment();
    void RunPostedSimulation();
    void RunPostedCvFit();
    vnk::Font m_fitFont; // label font of the plot the CV fit draws over
    vnk::COLORREF m_crFitBackground = 0xFFFFFF;
    void CopyToClipboard();
    void CopyMainWindowToClipboard();
    void EnsureBacking();
    // Mouse (CRoViewMouse.cpp): the plot geometry handed to the controller after a paint,
    // what a mouse message changed, and the overlay over the picture.
    void TakeMouseGeometry();
    void AfterMouse();
    void PaintOverlay(QImage& image);
    // The right-click popup (CRoViewContextMenu.cpp) for a window point; null when blocked.
public:
    QMenu* MakeContextMenu(QPoint at);
    unsigned m_nContextHelpId = 0;
    // The Axis Options dialog on the X (1) or Y (2) axis, unless a drawn-baseline or
    // point-modifying mode is on.
    void EditAxisOptions(int axis);
    // A double click inside the plot box at a logical point: an image cell of patterned
    // conditioning toggled, or the inserted text there edited (a new one placed).
    void EditAtPoint(int lx, int ly);
    vnk::POINT m_ptInsertText; // where the popup's "&Insert Text..." was offered

private:
    void RunContextCommand(unsigned nID);
    bool m_bOverlayPaint = false;  // the next paint only redraws the overlay
    bool m_bFullPaintAsked = true; // the document changed since the last full paint

    CRoDoc* m_pDoc = nullptr;
    QImage m_backing;           // the picture every paint shows
    QImage* m_pFrame = nullptr; // the image the current paint draws, when it is one
    bool m_bInPaintEvent = false;
    bool m_bDrewBlank = false;   // the paint found no data: the view shows blank
    bool m_bDrewCircuit = false; // the paint drew the circuit editor's canvas
    bool m_b3DUpdating = false;  // the update hook is making or synchronising a pipeline
    // The document's request count at which each pipeline could not be made (-1: none).
    int32_t m_n3DImageRefused = -1, m_n3DZplotRefused = -1;
    bool m_bInitialUpdateDone = false;
    bool m_bHostedRunning = false; // a posted operation is drawing into m_backing
    // The posted operation's surface on m_backing: a resize meanwhile moves it onto a
    // picture of the new size, which the operation redraws at its next chance.
    vnk::QPainterSurface* m_pHostSurface = nullptr;
    bool m_bScreenPump = false; // the screen pump's paint: show the picture, nothing else
    int m_nStep = 1;            // point interval of slot 0 in this paint
    int m_nPrintDevWidth = 0, m_nPrintDevHeight = 0;
    int m_nPrintWidthMm = 0, m_nPrintHeightMm = 0;
    vnk::Font m_fontHeader, m_fontLegend, m_fontBefore;
    QPrinter* m_pPrinter = nullptr;
};
