// CV runs against vnk-instrument's couple shown on the X server's screen, their plots chosen
// through the menus: both currents of a two-channel run each over its own points, the
// auxiliary voltage forms, Zoom In after Linear Baseline Correction, and Copy to Clipboard
// during a run, in the circuit editor and in the interactive 3D view of a probe image. What is
// drawn is read from the recorded drawing calls, what is copied from the clipboard.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "plot3d/CVTKpipelineBase.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/Plot3DFixture.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using vnk::test::ChooseData;
using vnk::test::Click;
using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::DragOnView;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::SetCheck;
using vnk::test::Settle;
using vnk::test::Type;

constexpr int kRunLimitMs = 60000;

bool Show(GuiSession& s)
{
    s.Frame().show();
    return QTest::qWaitForWindowExposed(&s.Frame());
}

CRoView* ViewOf(GuiSession& s) { return dynamic_cast<CRoView*>(s.DocumentWindow()->View()); }

// The drawn currents of the displayed range.
std::vector<float> DrawnY(const CRoDoc& d)
{
    return std::vector<float>(d.m_pfDataY + d.m_nDataFirstPoint, d.m_pfDataY + d.m_nDataLastPoint);
}

// Two points across the plot box, a quarter in from its left bottom and its right top.
std::pair<QPoint, QPoint> AcrossThePlot(CRoView& view)
{
    const ViewGeometry& g = view.m_mouse.m_geom;
    return {view.PlotToDevice({g.left + (g.right - g.left) / 4, g.bottom + 500}),
            view.PlotToDevice({g.right - (g.right - g.left) / 4, g.top - 500})};
}

vnk::RecordingSurface Draw(CRoView& view)
{
    vnk::RecordingSurface dc(view.width(), view.height());
    view.OnDraw(&dc);
    return dc;
}

// Line segments drawn with the pen of curve slot `slot`.
int CurveLines(const vnk::RecordingSurface& dc, int slot)
{
    int n = 0;
    for (const vnk::DrawOp& op : dc.Ops()) {
        if (op.pen.color != g_crCurve[slot]) continue;
        if (op.kind == vnk::DrawOp::Line) ++n;
        else if (op.kind == vnk::DrawOp::Polyline && !op.pts.empty()) n += int(op.pts.size()) - 1;
    }
    return n;
}

// A CV of two segments, 0 -> 0.5 -> -0.5 V at 1 mV per point, with the dialog's extra edits.
void RunCv(GuiSession& s, const std::function<void(QWidget&)>& more, int* shown = nullptr,
           const std::function<void()>& whileRunning = {})
{
    CvSettings cv;
    cv.more = more;
    ASSERT_EQ(s.ChooseCv(cv, shown), "");
    ASSERT_TRUE(s.RunExperiment(whileRunning, kRunLimitMs));
    Settle(300);
}

// The main window's area of the document windows: what a direct copy holds.
QSize ClientAreaOf(GuiSession& s)
{
    QWidget* client = s.Frame().centralWidget();
    return client ? client->size() : QSize();
}

} // namespace

TEST(PlotFormsOnScreen, BothCurrentsOfATwoChannelCvEachOverItsOwnPoints)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(Show(s));
    int shown = 0;
    // Electrode 2 as a collector at a constant 0 V.
    RunCv(
        s,
        [](QWidget& w) {
            Click(w, 202);
            Type(w, 522, "0");
        },
        &shown);
    ASSERT_EQ(shown, 821);
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_bSecondChannel, 1);
    const std::vector<std::string> offered = ChooseData(s, 2);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[2], "Current 1 & 2");
    ASSERT_EQ(d.m_nDataPlotChannel, 2);

    // The single plot draws channel 1 over the segments' points and channel 2 over the same
    // points of its block, each as a curve of its own colour.
    const int N = d.m_nDataPoints;
    const int first = d.m_nDataFirstPoint, last = d.m_nDataLastPoint;
    EXPECT_EQ(first, 0);
    EXPECT_GT(last, N - 5);
    EXPECT_LE(last, N);
    CRoView* view = ViewOf(s);
    ASSERT_NE(view, nullptr);
    const vnk::RecordingSurface dc = Draw(*view);
    const int one = CurveLines(dc, 0), two = CurveLines(dc, 1);
    EXPECT_GT(one, 0);
    EXPECT_EQ(one, two);
    EXPECT_LE(one, last - first);
    // The current axis spans both channels and nothing beyond them.
    float lo = d.m_pfDataY[first], hi = lo;
    for (int i = first; i < last; ++i)
        for (int k : {i, N + i}) {
            lo = std::min(lo, d.m_pfDataY[k]);
            hi = std::max(hi, d.m_pfDataY[k]);
        }
    EXPECT_LE(d.m_fPlotYMin, lo);
    EXPECT_GE(d.m_fPlotYMax, hi);
    EXPECT_LT(d.m_fPlotYMax - d.m_fPlotYMin, 1.5 * (hi - lo));
}

TEST(PlotFormsOnScreen, AuxiliaryVoltageFormsOfACvThroughGraphOptions)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(Show(s));
    RunCv(s, [](QWidget& w) { SetCheck(w, 1062, true); });
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_bAuxRecording, 1);
    const int N = d.m_nDataPoints;
    ASSERT_GT(N, 100);

    // "Voltage - E": block 1 alone.
    const std::vector<std::string> offered = ChooseData(s, 1);
    EXPECT_EQ(offered,
              (std::vector<std::string>{"Current - E", "Voltage - E", "Current & Voltage - E"}));
    const int first = d.m_nDataFirstPoint, last = d.m_nDataLastPoint;
    EXPECT_EQ(first, N);
    EXPECT_GT(last, 2 * N - 5);
    EXPECT_LE(last, 2 * N);
    CRoView* view = ViewOf(s);
    ASSERT_NE(view, nullptr);
    // Drawn alone, in the colour of the second curve.
    const vnk::RecordingSurface voltage = Draw(*view);
    EXPECT_GT(CurveLines(voltage, 1), (last - first) / 2);
    EXPECT_LE(CurveLines(voltage, 1), last - first);
    EXPECT_EQ(CurveLines(voltage, 0), 0);
    // The couple's current is microamperes; the recorded voltage spans volts.
    float lo = d.m_pfDataY[first], hi = lo;
    for (int i = first; i < last; ++i) {
        lo = std::min(lo, d.m_pfDataY[i]);
        hi = std::max(hi, d.m_pfDataY[i]);
    }
    EXPECT_GT(hi - lo, 0.01f);
    EXPECT_LE(d.m_fPlotYMin, lo);
    EXPECT_GE(d.m_fPlotYMax, hi);

    // "Current & Voltage - E": the two-panel plot, the current above and the voltage below.
    ChooseData(s, 2);
    EXPECT_EQ(d.m_nPlotLayout, 3);
    EXPECT_EQ(d.m_nDataFirstPoint, 0);
    const vnk::RecordingSurface both = Draw(*view);
    EXPECT_GT(CurveLines(both, 0), d.m_nDataLastPoint - d.m_nDataFirstPoint);
    // "Current - E" again: the plain current in one plot.
    ChooseData(s, 0);
    EXPECT_EQ(d.m_nPlotLayout, 0);
    EXPECT_EQ(d.m_nDataFirstPoint, 0);
    EXPECT_LE(d.m_nDataLastPoint, N);
}

TEST(PlotFormsOnScreen, ZoomInAfterLinearBaselineCorrectionOnlyZooms)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(Show(s));
    RunCv(s, {});
    CRoDoc& d = s.Doc();
    ModalScript script;
    script.Expect("baseline correction", ModalScript::TitleIs("Baseline Correction"),
                  [](QWidget& w) { EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK()); });
    ASSERT_TRUE(s.ChooseMenu("DataProc", "Linear Baseline Correction..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(d.m_bBaselineCorrMode, 1);
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Zoom In"));
    EXPECT_EQ(d.m_bZoomMode, 1);
    EXPECT_EQ(d.m_bBaselineCorrMode, 0);
    Settle(300);

    CRoView* view = ViewOf(s);
    ASSERT_NE(view, nullptr);
    const int first = d.m_nDataFirstPoint, last = d.m_nDataLastPoint;
    const std::vector<float> before = DrawnY(d);
    const auto [a, b] = AcrossThePlot(*view);
    DragOnView(*view, a, b);
    Settle(300);
    EXPECT_EQ(d.m_bZoomed, 1);
    // The drag zoomed and subtracted nothing: the drawn data are as they were.
    EXPECT_EQ(DrawnY(d), before);
    EXPECT_EQ(d.m_nDataFirstPoint, first);
    EXPECT_EQ(d.m_nDataLastPoint, last);
    EXPECT_LT(view->m_fXMax - view->m_fXMin, 0.8f * (d.m_fPlotXMax - d.m_fPlotXMin));
}

// Linear Baseline Correction says how its line is drawn; a click that draws no line leaves
// the mode on and the data as they were, and the line dragged next is subtracted.
TEST(PlotFormsOnScreen, LinearBaselineCorrectionSaysToDragAndWaitsForALine)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(Show(s));
    RunCv(s, {});
    CRoDoc& d = s.Doc();
    QString said;
    ModalScript script;
    script.Expect("baseline correction", ModalScript::TitleIs("Baseline Correction"),
                  [&](QWidget& w) {
                      for (const QLabel* label : w.findChildren<QLabel*>())
                          said += label->text() + "\n";
                      EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
                  });
    ASSERT_TRUE(s.ChooseMenu("DataProc", "Linear Baseline Correction..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(said.contains("drag", Qt::CaseInsensitive)) << said.toStdString();
    ASSERT_EQ(d.m_bBaselineCorrMode, 1);
    Settle(300);

    CRoView* view = ViewOf(s);
    ASSERT_NE(view, nullptr);
    const std::vector<float> before = DrawnY(d);
    const auto [a, b] = AcrossThePlot(*view);
    DragOnView(*view, a, a);
    Settle(300);
    EXPECT_EQ(d.m_bBaselineCorrMode, 1) << "a click ended the mode";
    EXPECT_EQ(DrawnY(d), before);
    DragOnView(*view, a, b);
    Settle(300);
    EXPECT_EQ(d.m_bBaselineCorrMode, 0);
    EXPECT_NE(DrawnY(d), before);
}

TEST(PlotFormsOnScreen, CopyToClipboardDuringARunAndInTheCircuitEditorCopiesAtOnce)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(Show(s));
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    CRoDoc& d = s.Doc();

    // During the run: the command copies the document windows' area as they are on the screen.
    QImage copied;
    int ticks = 0;
    bool copiedWhileRunning = false;
    RunCv(s, {}, nullptr, [&] {
        if (++ticks != 30 || !d.m_bRunning) return;
        clipboard->clear();
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Copy to Clipboard"));
        copied = clipboard->image();
        copiedWhileRunning = d.m_bRunning != 0;
    });
    ASSERT_TRUE(copiedWhileRunning);
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), ClientAreaOf(s));
    EXPECT_GT(vnk::test::InkedPixels(copied), 1000);
    // No request is left for a later paint: the clipboard keeps the copy after the run's
    // final plot and another repaint.
    EXPECT_EQ(g_bCopyRequest, 0);
    ViewOf(s)->repaint();
    Settle(300);
    EXPECT_EQ(clipboard->image(), copied);

    // In the circuit editor of an impedance document.
    vnk::test::ChooseSingleFreqImpedance(s);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(300);
    ASSERT_EQ(g_bSpecialViewMode, 1);
    clipboard->clear();
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Copy to Clipboard"));
    const QImage circuit = clipboard->image();
    ASSERT_FALSE(circuit.isNull());
    EXPECT_EQ(circuit.size(), ClientAreaOf(s));
    EXPECT_EQ(g_bCopyRequest, 0);
    ViewOf(s)->repaint();
    Settle(300);
    EXPECT_EQ(clipboard->image(), circuit);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

TEST(PlotFormsOnScreen, CopyToClipboardInTheInteractive3DViewCopiesAtOnce)
{
    Install3DPlots();
    GuiSession s({"--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(Show(s));
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    // A probe image saved with its 3D view, opened through File > Open.
    vnk::test::FillProbeImage(s.Doc());
    const QString file = QString::fromUtf8(VNK_TEST_OUTPUT_DIR) + "/copy-3d-probe-image.bin";
    ASSERT_TRUE(vnk::test::SaveDataFile(s.Doc(), file.toStdString()));
    s.Boxes().Clear();
    {
        vnk::test::ModalScript script;
        script.Expect(
            "open", [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
            [file](QWidget& w) {
                if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(file);
                QMetaObject::invokeMethod(qobject_cast<QDialog*>(&w), "accept");
            });
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    vnk::test::Pump(500);
    CRoView* view = ViewOf(s);
    ASSERT_TRUE(view->Is3DPlotActive()) << testing::PrintToString(s.Boxes().Texts());
    Settle(300);

    // The command copies the document windows' area with the surface at once, and leaves no
    // request for a later paint.
    clipboard->clear();
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Copy to Clipboard"));
    const QImage copied = clipboard->image();
    ASSERT_FALSE(copied.isNull()) << "nothing was copied";
    EXPECT_EQ(copied.size(), ClientAreaOf(s));
    EXPECT_EQ(g_bCopyRequest, 0);
    int coloured = 0;
    for (int y = 0; y < copied.height(); y += 3)
        for (int x = 0; x < copied.width(); x += 3)
            if (QColor::fromRgb(copied.pixel(x, y)).saturation() > 80) ++coloured;
    EXPECT_GT(coloured, 300) << "no surface in the copy";
    copied.save(QString::fromUtf8(VNK_TEST_OUTPUT_DIR) + "/copy-3d.png");
    view->repaint();
    Settle(300);
    EXPECT_EQ(clipboard->image(), copied);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}
