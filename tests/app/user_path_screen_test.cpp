// A newcomer's first session, on the X server's screen, through the menus and dialogs only:
// Setup > Technique... picks CV, its dialog takes the parameters, Control > Run Experiment runs
// against vnk-instrument's couple as `scripts/run` starts it, and the screen shows the curve
// grow; File > Save As... writes the run, File > Open... reads it back, File > Print... puts
// the plot on a PDF page. A second session writes the screenshots of the chooser, the CV
// dialog and the main window after a CV at the frame's default size.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/CTableDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::TypeFileName;

// The instrument as `scripts/run` starts it (a quarter-millimolar couple), four times faster.
const std::vector<std::string> kScriptsRunCouple = {"--redox", "--conc", "2.5e-7", "--speed", "4"};
constexpr float kFullScale = 1e-5f; // 10 V at the default 1e-6 A/V

// Lines drawn on the first page of a PDF, counted from its page rendered by pdftoppm when
// that is installed, else from the drawing operators of its content streams.
struct PdfPage {
    bool rendered = false;
    int inkedPixels = 0;  // pdftoppm's picture of the page
    int lineSegments = 0; // the content streams' "l" operators
};

PdfPage ReadPdfPage(const QString& pdf, const QString& folder)
{
    PdfPage page;
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    if (!tool.isEmpty()) {
        const QString stem = folder + "/page";
        if (QProcess::execute(
                tool, {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, stem}) == 0) {
            const QImage image(stem + ".png");
            page.rendered = !image.isNull();
            page.inkedPixels = InkedPixels(image);
        }
    }
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return page;
    const QByteArray bytes = file.readAll();
    for (int at = 0; (at = bytes.indexOf("stream", at)) >= 0;) {
        int begin = at + 6;
        if (bytes.mid(begin, 2) == "\r\n") begin += 2;
        else if (bytes.mid(begin, 1) == "\n") begin += 1;
        else {
            at = begin; // "endstream"
            continue;
        }
        const int end = bytes.indexOf("endstream", begin);
        if (end < 0) break;
        const bool flate = bytes.lastIndexOf("/FlateDecode", at) > bytes.lastIndexOf("obj", at);
        QByteArray body = bytes.mid(begin, end - begin);
        if (flate) {
            QByteArray sized(4, '\0');
            sized[0] = char(0x01); // expected size 16 MB: qUncompress grows from there
            body = qUncompress(sized + body);
        }
        for (const QByteArray& line : body.split('\n'))
            if (line.endsWith(" l")) ++page.lineSegments;
        at = end + 9;
    }
    return page;
}

// Nothing of the dialog is cut off: each control lies inside it and shows its whole text.
std::vector<std::string> CutOffControls(QWidget& dialog)
{
    std::vector<std::string> cut;
    const QRect inside = dialog.rect();
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty()) continue;
        const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        const bool outside = !inside.contains(r);
        bool clipped = false;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            clipped = label->sizeHint().width() > label->width() + 1;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            clipped = button->sizeHint().width() > button->width() + 1;
        if (outside || clipped) cut.push_back(w->objectName().toStdString());
    }
    return cut;
}

// Ink in the outermost columns and rows of a view's picture: a text that ran off the page.
int InkAtTheEdges(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x : {image.width() - 1, image.width() - 2})
            n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

class UserPathOnScreen : public vnk::test::ScreenTest {};

TEST_F(UserPathOnScreen, CvThroughTheMenusGrowsOnScreenSavesOpensAndPrints)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString folder = files.path();
    GuiSession s(kScriptsRunCouple);
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    CvSettings cv;
    cv.sensitivityIndex = 5; // the default 1e-6 A/V
    int shown = 0;
    ASSERT_EQ(s.ChooseCv(cv, &shown), "");
    EXPECT_TRUE(shown == 820 || shown == 821) << shown;
    ASSERT_EQ(s.Doc().m_nTechnique, TECH_CV);

    CChildFrame* child = s.DocumentWindow();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isMaximized());
    QWidget& view = *child->View();

    // Two looks at the screen while the run goes on: the first once the run's picture has
    // reached the screen, the second once the screen shows more of the curve than at the first.
    // Each waits for what it looks for, however slowly a loaded machine draws.
    const QImage before = GrabFromScreen(view);
    QImage first, second;
    bool runningAtSecond = false;
    QElapsedTimer sinceLook;
    const bool ended = s.RunExperiment(
        [&] {
            if (!second.isNull() || (sinceLook.isValid() && sinceLook.elapsed() < 100)) return;
            sinceLook.start();
            const QImage now = GrabFromScreen(view);
            if (first.isNull()) {
                if (DifferingPixels(before, now) > 200) first = now;
            } else if (DifferingPixels(first, now) > 200 && InkedPixels(now) > InkedPixels(first)) {
                second = now;
                runningAtSecond = s.Doc().m_bRunning != 0;
            }
        },
        60000);
    ASSERT_TRUE(ended);
    std::string said;
    for (const std::string& t : s.Boxes().Texts()) said += "\n  " + t;
    ASSERT_FALSE(first.isNull()) << "the run's picture never reached the screen while it ran; "
                                 << s.Doc().m_nPoints << " points; boxes:" << said;
    ASSERT_FALSE(second.isNull()) << "the curve did not grow on screen during the run";
    EXPECT_TRUE(runningAtSecond) << "the run ended before the second look";

    // The couple fits the default sensitivity: both peaks, neither clipped.
    CRoDoc& run = s.Doc();
    ASSERT_GT(run.m_nPoints, 1000);
    const auto [lo, hi] = std::minmax_element(run.m_pfY, run.m_pfY + run.m_nPoints);
    EXPECT_LT(std::max(-*lo, *hi), 0.9f * kFullScale);
    EXPECT_GT(*hi, 1e-6f);
    EXPECT_LT(*lo, -1e-6f);
    const std::vector<float> x(run.m_pfX, run.m_pfX + run.m_nPoints);
    const std::vector<float> y(run.m_pfY, run.m_pfY + run.m_nPoints);

    // File > Save As... into a .bin; File > Close; File > Open... reads the same points.
    const QString saved = folder + "/first-cv.bin";
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, TypeFileName(saved));
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(run.m_bDataSaved, 1);
    ASSERT_TRUE(s.ChooseMenu("File", "Close"));
    EXPECT_EQ(s.App().GetActiveRoDoc(), nullptr);
    {
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(saved));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_NE(s.App().GetActiveRoDoc(), nullptr);
    CRoDoc& opened = s.Doc();
    ASSERT_EQ(opened.m_nPoints, int(x.size()));
    EXPECT_EQ(opened.m_nTechnique, TECH_CV);
    // The file keeps the potentials as the sweep's steps: the same to far below 1 mV.
    for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(opened.m_pfX[i], x[i], 2e-5) << i;
    EXPECT_TRUE(std::equal(y.begin(), y.end(), opened.m_pfY));

    // File > Print... to a PDF file: its first page carries the plot.
    const QString pdf = folder + "/first-cv.pdf";
    {
        ModalScript script;
        script.Expect(
            "print", [](QWidget& w) { return qobject_cast<QPrintDialog*>(&w) != nullptr; },
            [&](QWidget& w) {
                if (auto* printers = w.findChild<QComboBox*>("printers")) {
                    const int pdfRow = printers->findText("Print to File (PDF)");
                    if (pdfRow >= 0) printers->setCurrentIndex(pdfRow);
                }
                if (auto* name = w.findChild<QLineEdit*>("filename")) name->setText(pdf);
                static_cast<QDialog&>(w).accept();
            });
        ASSERT_TRUE(s.ChooseMenu("File", "Print..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const PdfPage page = ReadPdfPage(pdf, folder);
    if (page.rendered) {
        EXPECT_GT(page.inkedPixels, 2000);
    }
    EXPECT_GT(page.lineSegments, 500) << "the page holds no curve";
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

TEST_F(UserPathOnScreen, ScreenshotsOfTheChooserTheCvDialogAndTheWindowAfterACv)
{
    const QString out = QStringLiteral(VNK_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    GuiSession s(kScriptsRunCouple);
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    std::vector<std::string> cutChooser, cutDialog;
    {
        ModalScript script;
        script.Expect(
            "technique chooser",
            [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
            [&](QWidget& w) {
                (void)QTest::qWaitForWindowExposed(&w);
                w.grab().save(out + "/technique-chooser.png");
                cutChooser = CutOffControls(w);
                QListWidget* list = Control<QListWidget>(w, 1120);
                const auto rows = list->findItems("CV - Cyclic Voltammetry", Qt::MatchExactly);
                if (!rows.isEmpty()) list->setCurrentItem(rows.front());
                if (auto* ok = Control<QPushButton>(w, 1)) ok->click();
            });
        script.Expect("cyclic voltammetry parameters",
                      ModalScript::TitleIs("Cyclic Voltammetry Parameters"), [&](QWidget& w) {
                          (void)QTest::qWaitForWindowExposed(&w);
                          w.grab().save(out + "/cv-parameters.png");
                          cutDialog = CutOffControls(w);
                          for (auto [id, text] : {std::pair{149, "0.5"}, {150, "-0.5"}})
                              if (auto* e = Control<QLineEdit>(w, id)) e->setText(text);
                          if (auto* p = Control<QComboBox>(w, 436)) p->setCurrentIndex(1);
                          if (auto* ok = Control<QPushButton>(w, 1)) ok->click();
                      });
        ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    EXPECT_TRUE(cutChooser.empty()) << cutChooser.front();
    EXPECT_TRUE(cutDialog.empty()) << cutDialog.front();

    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    QTest::qWait(200);
    const QImage window = frame.grab().toImage();
    window.save(out + "/main-window-after-cv.png");
    // The window opened at a size that uses the screen, and kept it.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.size(), frame.size());
    EXPECT_GE(window.width(), room.width() * 85 / 100);
    EXPECT_LE(window.width(), room.width());
    const QImage view = GrabFromScreen(*s.DocumentWindow()->View());
    EXPECT_GT(InkedPixels(view), 5000);
    EXPECT_EQ(InkAtTheEdges(view), 0) << "the page runs off the window's right edge";
}

} // namespace
