// The mouse on the plot of a CV run against vnk-instrument's couple, on the X server's screen
// with the toolkit's mouse events on the view: Graphics > Manual Results and a baseline drawn
// under the anodic peak measure it; a zoom box around the peak narrows the axes and the
// cursor read-out gives the potential under the cursor. The zoomed window is written as a
// screenshot. With a large X-axis title the read-out is drawn whole where the title is not.
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "ModalScript.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CFontSelectionDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using vnk::test::CvSettings;
using vnk::test::DragOnView;
using vnk::test::GuiSession;
using vnk::test::Settle;

// The window point of a data point on the view's plot.
QPoint At(CRoView& view, float x, float y)
{
    const ViewGeometry& g = view.m_mouse.m_geom;
    return view.PlotToDevice({DataToLogicalX(g, x), DataToLogicalY(g, y)});
}

void MoveTo(QWidget& w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

// Index of the point of [first, last) nearest to x.
int Nearest(const CRoDoc& d, float x)
{
    int best = d.m_nDataFirstPoint;
    for (int i = d.m_nDataFirstPoint; i < d.m_nDataLastPoint; ++i)
        if (std::abs(d.m_pfDataX[i] - x) < std::abs(d.m_pfDataX[best] - x)) best = i;
    return best;
}

} // namespace

TEST(ViewMouseOnScreen, ManualPeakZoomAndReadoutOnACvOfTheCouple)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(s.ChooseCv(CvSettings{}), "");
    ASSERT_TRUE(s.RunExperiment([] {}, 30000));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataTechnique, TECH_CV);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    Settle(300);

    // The results beside the plot: the first segment's anodic peak (negative with cathodic
    // currents positive) where the data have their extremum, measured from the foot.
    {
        vnk::RecordingSurface dc(view->width(), view->height());
        view->OnDraw(&dc);
        std::vector<std::string> lines;
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) lines.push_back(op.text);
        const auto seg = std::find(lines.begin(), lines.end(), "Segment 1:");
        ASSERT_NE(seg, lines.end());
        ASSERT_GE(lines.end() - seg, 4);
        ASSERT_EQ(seg[1].rfind("Ep = ", 0), 0u) << seg[1];
        ASSERT_EQ(seg[2].rfind("ip = ", 0), 0u) << seg[2];
        EXPECT_EQ(seg[2].back(), 'A');
        EXPECT_EQ(seg[3].rfind("Ah = ", 0), 0u) << seg[3]; // diffusive peaks of a CV
        EXPECT_EQ(seg[3].back(), 'C');
        const int end = Nearest(doc, 0.5f);
        const float* y = doc.m_pfDataY;
        const int ext = int(std::min_element(y, y + end) - y);
        EXPECT_NEAR(std::atof(seg[1].c_str() + 5), doc.m_pfDataX[ext], 0.002) << seg[1];
        const double expected = double(y[ext]) - y[0];
        EXPECT_NEAR(std::atof(seg[2].c_str() + 5), expected, 0.02 * std::fabs(expected)) << seg[2];
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Segment 2:"), lines.end());
    }

    // Manual Results: the plot shows the first segment (0 V up to 0.5 V).
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Manual Results"));
    EXPECT_EQ(doc.m_bManualResultsMode, 1);
    Settle(300);
    ASSERT_GT(doc.m_nDataLastPoint - doc.m_nDataFirstPoint, 100);
    const int a = Nearest(doc, 0.05f), b = Nearest(doc, 0.45f);
    DragOnView(*view, At(*view, doc.m_pfDataX[a], doc.m_pfDataY[a]),
               At(*view, doc.m_pfDataX[b], doc.m_pfDataY[b]));
    std::vector<std::string> texts;
    for (const auto& t : view->m_mouse.Overlay().texts) texts.push_back(t.text);
    ASSERT_EQ(texts.size(), 3u) << (texts.empty() ? "" : texts[0]);
    ASSERT_EQ(texts[0].rfind("Ep = ", 0), 0u) << texts[0];
    // The couple's anodic peak lies about 29 mV above E0 = 0.2 V.
    EXPECT_NEAR(std::atof(texts[0].c_str() + 5), 0.229, 0.015) << texts[0];
    EXPECT_EQ(texts[1].rfind("ip = ", 0), 0u) << texts[1];
    EXPECT_EQ(texts[1].back(), 'A');
    // Anodic currents are negative with cathodic currents positive (the default polarity).
    const double ip = std::atof(texts[1].c_str() + 5);
    EXPECT_LT(ip, -1e-6);
    EXPECT_GT(ip, -1e-4);
    // A CV's peaks are diffusive: the area is written as "Ah".
    EXPECT_EQ(texts[2].rfind("Ah = ", 0), 0u) << texts[2];
    EXPECT_EQ(texts[2].back(), 'C');
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();

    // Manual Results off, zoom mode on; a box around the peak.
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Manual Results"));
    EXPECT_EQ(doc.m_bManualResultsMode, 0);
    doc.m_bZoomMode = 1;
    const float yLo = *std::min_element(doc.m_pfDataY + a, doc.m_pfDataY + b);
    const float yHi = *std::max_element(doc.m_pfDataY + a, doc.m_pfDataY + b);
    DragOnView(*view, At(*view, 0.15f, yLo), At(*view, 0.32f, yHi * 1.05f));
    EXPECT_EQ(doc.m_bZoomed, 1);
    Settle(300);
    // The graph rounds the box's ranges outwards to its divisions.
    EXPECT_LE(view->m_fXMin, 0.15f);
    EXPECT_GE(view->m_fXMin, 0.12f);
    EXPECT_GE(view->m_fXMax, 0.32f);
    EXPECT_LE(view->m_fXMax, 0.35f);
    EXPECT_EQ(view->m_mouse.m_geom.xMin, view->m_fXMin); // the paint drew the zoomed ranges

    // The read-out under the cursor at 0.23 V.
    MoveTo(*view, At(*view, 0.23f, yHi * 0.5f));
    const std::string readout = view->m_mouse.m_szReadout;
    ASSERT_EQ(readout.rfind("E=", 0), 0u) << readout;
    EXPECT_NEAR(std::atof(readout.c_str() + 2), 0.23, 0.002) << readout;
    EXPECT_NE(readout.find("  i="), std::string::npos) << readout;
    EXPECT_EQ(view->cursor().shape(), Qt::UpArrowCursor);
    Settle(200);

    const QString out = QString::fromUtf8(VNK_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    EXPECT_TRUE(frame.grab().save(out + "/view-zoomed-readout.png"));
    doc.m_bZoomMode = 0;
}

namespace {

// The box of the view's pixels near a colour, empty when there are none.
QRect InkOf(const QImage& image, QRgb colour, int below = 0)
{
    QRect box;
    for (int y = below; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 &&
                std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

// The read-out line under a 24-point X-axis title chosen in Graphics > Font...: drawn whole
// (as wide as under the small title) and clear of the title.
TEST(ViewMouseOnScreen, ReadoutIsDrawnWholeBesideALargeXTitle)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(s.ChooseCv(CvSettings{}), "");
    ASSERT_TRUE(s.RunExperiment([] {}, 30000));
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    Settle(300);
    const QRgb numerical = qRgb(vnk::GetRValue(g_crNumerical), vnk::GetGValue(g_crNumerical),
                                vnk::GetBValue(g_crNumerical));
    const QRgb titleColour = qRgb(vnk::GetRValue(g_crAxisTitle), vnk::GetGValue(g_crAxisTitle),
                                  vnk::GetBValue(g_crAxisTitle));
    // The read-out of one place of the plot, as the screen shows it.
    const auto readout = [&](std::string* text) {
        const QPoint p = At(*view, 0.1f, 0.0f);
        MoveTo(*view, p + QPoint(1, 0));
        MoveTo(*view, p);
        Settle(200);
        *text = view->m_mouse.m_szReadout;
        const QImage shown = vnk::test::GrabFromScreen(*view);
        return shown;
    };
    std::string small;
    const QImage before = readout(&small);
    ASSERT_EQ(small.rfind("E=", 0), 0u) << small;
    // Only the bottom strip below the X-axis labels holds the read-out and the title.
    const int strip = view->PlotToDevice({0, 1100}).y();
    const QRect wide = InkOf(before, numerical, strip);
    ASSERT_GT(wide.width(), 40) << "no read-out on the screen";

    // Graphics > Font...: the "Axis Title:" row at 24 points.
    {
        vnk::test::ModalScript script;
        script.Expect("153", vnk::test::ModalScript::TitleIs("Font Selection"), [](QWidget& w) {
            QTimer::singleShot(50, [] {
                QWidget* f = QApplication::activeModalWidget();
                if (!f || f->windowTitle() != "Font") return;
                f->findChild<QDoubleSpinBox*>("font_size")->setValue(24);
                static_cast<QDialog*>(f)->accept();
            });
            vnk::test::Control<QPushButton>(w, IDC_FONT_ROW + 5 * 1 + 4)->click();
            static_cast<vnk::ui::CTableDialog&>(w).OnOK();
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Font..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_EQ(g_anFontSize[1], 24);
    Settle(300);
    std::string large;
    const QImage after = readout(&large);
    ASSERT_EQ(large, small);
    const QRect title = InkOf(after, titleColour, strip);
    ASSERT_GT(title.height(), 15) << "no large title on the screen";
    const QRect shown = InkOf(after, numerical, strip);
    EXPECT_GE(shown.width(), wide.width() - 2) << "the read-out is cut";
    EXPECT_FALSE(shown.intersects(title)) << "the read-out lies on the title";
    EXPECT_TRUE(QRect(QPoint(0, 0), after.size()).contains(shown));
    const QString out = QString::fromUtf8(VNK_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    after.save(out + "/readout-large-title.png");
}
