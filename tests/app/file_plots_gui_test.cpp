// Overlay and parallel plots of data files the way a person makes them: Graphics menu items
// of the main window, the file dialog answered from a script, the list editor driven by its
// controls, the plot painted by the document's own view.
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/NotYetBuilt.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "document/ui/CManageFilesDlg.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolder.h"
#include "view/GraphGlobals.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <set>

using vnk::test::Control;
using vnk::test::FreshSettings;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::PromptRecorder;
using vnk::test::ScriptedFileDialogs;
using vnk::test::TempFolder;

namespace {

// Drives the overlay and parallel plot commands on a live document window and checks the
// document's file lists, layout flags, message boxes and painted pixels. SetUp leaves three saved
// voltammograms and one unsaved run as present data, and the tests start from that state or
// replace the present data with their own. Acquire fills the setup side of the document and copies
// it to the data side, which is what gets saved and plotted. A test queues file dialog answers and
// modal scripts first, then calls Trigger, because the menu action runs its dialogs before it
// returns. Paint then renders the view, and the colour helpers look for each curve by its exact
// colour.
class FilePlots : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; }, 1000, 760);
        // The scales 2, 3 and 4 give each file its own height: the last point is 1.98e-6, 2.97e-6
        // and 3.96e-6, against 0.99e-6 for the present data acquired below. Curves of equal height
        // would cover each other and hide a slot colour.
        for (int k = 0; k < 3; ++k) {
            Acquire(float(k + 2));
            files.push_back(folder.File("cv" + std::to_string(k) + ".bin"));
            ASSERT_TRUE(doc->OnSaveDocument(files.back()));
        }
        Acquire(1.0f);
        doc->m_strDataTitle = "Run Unsaved";
        // Boxes raised while the fixture was being built are dropped, so a test that expects an
        // empty list sees just its own.
        boxes.Clear();
    }

    // A cyclic voltammogram whose peak current grows with scale.
    void Acquire(float scale)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_CV;
        d.m_strInfo[0] = "CV";
        d.m_strInfo[1] = "Cyclic Voltammetry";
        d.m_nPoints = 100;
        d.m_fInitE = 0.5f, d.m_fHighE = 0.5f, d.m_fLowE = -0.5f, d.m_fInitPN = 0;
        d.m_fSampleInterval = 0.01f;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 1;
        d.m_nSegmentFrom = 1, d.m_nSegmentTo = 1;
        for (int i = 0; i < 100; ++i) {
            // The potential falls from 0.5 to -0.49 in steps of 0.01, in line with the falling
            // first segment set up above, while the current rises from 0 to 0.99e-6 x scale.
            d.m_pfX[i] = 0.5f - 0.01f * float(i);
            d.m_pfY[i] = 1e-6f * scale * float(i) / 100.0f;
        }
        // The copy comes after all setup fields and points are written; anything set later stays
        // out of the data side until the next copy.
        d.CopySetupToData();
        d.PreparePlotData();
    }
    // Returns false when the item is absent or disabled, so callers can assert on it. A dialog the
    // command opens is modal: its script or file answer has to be in place before the call.
    bool Trigger(const char* item)
    {
        // The enabled states are refreshed from the document first; without this the action could
        // still show the state from before the test changed the document.
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, "&Graphics", item);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QApplication::processEvents();
        return true;
    }
    // Reads the state without running the command. A missing item also counts as not enabled.
    bool Enabled(const char* item)
    {
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, "&Graphics", item);
        return a && a->isEnabled();
    }
    // The view painted afresh, as the screen shows it (a first paint after a change of
    // technique only asks for another).
    QImage Paint()
    {
        // repaint() paints at once, and processEvents() delivers the further paint that the first
        // may have asked for. grab() renders the view once more, so one call paints several times,
        // and with an overlay shown the files are read several times too.
        QWidget* view = frame.FindChildFrame(doc.get())->View();
        view->repaint();
        QApplication::processEvents();
        view->repaint();
        QApplication::processEvents();
        return view->grab().toImage();
    }
    static bool HasColour(const QImage& image, vnk::COLORREF c)
    {
        return HasColourIn(image, c, image.rect());
    }
    // The rectangle must lie inside the image. Its bottom() and right() are the last row and
    // column themselves, hence the <= in both loops.
    static bool HasColourIn(const QImage& image, vnk::COLORREF c, const QRect& r)
    {
        // A COLORREF keeps red in the low byte, a QRgb keeps it in the third: 0x0000FF becomes
        // 0xFFFF0000. The comparison masks the alpha byte and wants an exact match, so blended
        // edge pixels do not count.
        const QRgb want = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) return true;
        return false;
    }

    // Each file dialog that opens uses up one entry of answers and adds its title to titles; an
    // entry left over shows that no dialog came up.
    ScriptedFileDialogs dialogs;
    std::vector<std::string> files;
};

} // namespace

TEST_F(FilePlots, GraphicsCommandsAreBuilt)
{
    // The trace names the command id, since a failure inside the loop would otherwise not tell
    // which command it was.
    for (unsigned id :
         {ID_NEW_OVERLAY, ID_ADD_OVERLAY, ID_REPLOT_OVERLAY, ID_MANAGE_OVERLAY, ID_NEW_PARALLEL,
          ID_ADD_PARALLEL, ID_REPLOT_PARALLEL, ID_MANAGE_PARALLEL, ID_ZOOM_IN}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(vnk::IsNotYetBuilt(id));
        EXPECT_TRUE(doc->HasCommand(id));
    }
}

TEST_F(FilePlots, OverlayDrawsEachFileInItsSlotColourAndListsItOnce)
{
    dialogs.answers = {{files[0], files[1], files[2]}};
    // Adding needs an overlay to add to, so the item has to be disabled until the first one is
    // made.
    EXPECT_FALSE(Enabled("&Add Data to Overlay..."));
    ASSERT_TRUE(Trigger("New &Overlay Plots..."));
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Overlay Data Display"});
    EXPECT_EQ(doc->m_nPlotLayout, 1);
    const QImage image = Paint();
    // The file at index n of the list is drawn in g_crCurve[n + 1]; index 0 is not a file's colour
    // here.
    for (int slot = 1; slot <= 3; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(HasColour(image, g_crCurve[slot]));
    }
    Paint(); // a second paint reads the files again and lists each once
    EXPECT_EQ(doc->m_astrOverlayFiles, files);
    EXPECT_EQ(doc->m_bDataSaved, 0);
    EXPECT_TRUE(boxes.Texts().empty());
    // QImage::save does not create folders. The picture is kept for a person to look at, and its
    // result is not part of the test.
    QDir().mkpath(QStringLiteral(VNK_TEST_OUTPUT_DIR));
    image.save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/overlay-of-three-cvs.png"));

    // Add Data joins the new file to the list now shown.
    const std::string extra = folder.File("cv3.bin");
    // The third file is renamed and then copied back under its old name, so both paths exist with
    // the same content. The old one has to stay, because the overlay still lists it and reads it
    // at each paint.
    ASSERT_EQ(std::rename(files[2].c_str(), extra.c_str()), 0);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(extra), QString::fromStdString(files[2])));
    dialogs.answers = {{extra}};
    ASSERT_TRUE(Trigger("&Add Data to Overlay..."));
    // Three files from before and one added; the present data is not counted.
    EXPECT_EQ(doc->m_nFileCount, 4);
    Paint();
    EXPECT_EQ(doc->m_astrOverlayFiles.size(), 4u);
}

TEST_F(FilePlots, WithoutPresentDataTheFirstFileBecomesThePresentData)
{
    // The empty setup has to be copied over, or the data side would keep the 100 points from SetUp
    // and still count as present data.
    doc->m_nPoints = 0;
    doc->CopySetupToData();
    doc->PreparePlotData();
    // With no present data the first chosen file takes that place, so a single file leaves nothing
    // to lay over it and the command is refused.
    dialogs.answers = {{files[0]}};
    ASSERT_TRUE(Trigger("New &Overlay Plots..."));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "Error: Overlay/Parallel Plot requires 2 or more data files."});
    EXPECT_EQ(doc->m_nPlotLayout, 0);

    boxes.Clear();
    dialogs.answers = {{files[0], files[1]}};
    ASSERT_TRUE(Trigger("New &Overlay Plots..."));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(doc->m_nPlotLayout, 1);
    EXPECT_EQ(doc->m_strDataTitle, "cv0.bin");
    EXPECT_EQ(doc->m_nPoints, 100);
    Paint();
    // The first file is now the present data, so it must not appear in the list as well: two files
    // chosen, one listed.
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{files[1]});
}

TEST_F(FilePlots, ParallelFillsTheGridAndAsksBeforeStartingAgain)
{
    dialogs.answers = {{files[0], files[1], files[2]}};
    ASSERT_TRUE(Trigger("New &Parallel Plots..."));
    EXPECT_EQ(dialogs.titles.back(), "Parallel Data Display");
    EXPECT_EQ(doc->m_nPlotLayout, 2);
    const QImage image = Paint();
    EXPECT_EQ(doc->m_astrParallelFiles, files);
    // Four plots, two by two: a curve in every quarter of the page.
    const int w = image.width() / 2, h = image.height() / 2;
    for (const QRect& quarter :
         {QRect(0, 0, w, h), QRect(w, 0, w, h), QRect(0, h, w, h), QRect(w, h, w, h)})
        EXPECT_TRUE(HasColourIn(image, g_crCurve[0], quarter));

    // Starting again: No keeps the plot and its list.
    boxes.Answer(vnk::IDNO);
    // An answer is queued although the dialog should stay closed, so that the count below can tell
    // whether it was taken.
    dialogs.answers = {{files[0]}};
    ASSERT_TRUE(Trigger("New &Parallel Plots..."));
    // The boxes have not been cleared since SetUp, so a count of one also shows that the first
    // parallel plot asked nothing.
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text.substr(0, 33), "Overwrite existing parallel plots");
    EXPECT_EQ(doc->m_astrParallelFiles, files);
    EXPECT_EQ(dialogs.answers.size(), 1u); // the file dialog never opened
}

TEST_F(FilePlots, ManageRemovesAndReordersAndReplotsTheList)
{
    // The list is set directly, without making a plot, so the layout checked at the end can only
    // come from the editor's OK.
    doc->m_astrParallelFiles = files;
    doc->m_bDataSaved = 1;
    ModalScript script;
    bool pinned = false;
    script.Expect("manage", ModalScript::TitleIs("Manage Parallel Files"), [&](QWidget& w) {
        // The rows are the present data's title, then files 0, 1 and 2. Up on row 1 changes
        // nothing, Up on row 3 gives 0, 2, 1, and removing row 1 leaves 2, 1.
        auto* list = Control<QListWidget>(w, IDC_MANAGE_LIST);
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->item(0)->text(), "Run Unsaved");
        list->item(0)->setSelected(true);
        pinned = !list->item(0)->isSelected();
        list->item(1)->setSelected(true);
        Control<QPushButton>(w, IDC_MANAGE_UP)->click(); // the first file cannot pass the title
        list->clearSelection();
        list->item(3)->setSelected(true);
        Control<QPushButton>(w, IDC_MANAGE_UP)->click();
        // The selection is cleared before the next row is picked, so that Remove acts on that row
        // alone and not on the one just moved.
        list->clearSelection();
        list->item(1)->setSelected(true);
        Control<QPushButton>(w, IDC_MANAGE_REMOVE)->click();
        Control<QPushButton>(w, vnk::ui::IDC_OK)->click();
    });
    ASSERT_TRUE(Trigger("Manage Parallel..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(pinned);
    EXPECT_EQ(doc->m_astrParallelFiles, (std::vector<std::string>{files[2], files[1]}));
    EXPECT_EQ(doc->m_bDataSaved, 0);
    EXPECT_EQ(doc->m_nPlotLayout, 2);
    EXPECT_EQ(doc->m_nFileCount, 2);

    // OK without a change keeps the saved state.
    doc->m_bDataSaved = 1;
    script.Expect("manage", ModalScript::TitleIs("Manage Parallel Files"),
                  [&](QWidget& w) { Control<QPushButton>(w, vnk::ui::IDC_OK)->click(); });
    ASSERT_TRUE(Trigger("Manage Parallel..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_bDataSaved, 1);
}

TEST_F(FilePlots, ReplotReportsMissingFilesInListOrderAndPlotsTheRest)
{
    doc->m_astrOverlayFiles = files;
    ASSERT_EQ(std::remove(files[0].c_str()), 0);
    ASSERT_EQ(std::remove(files[2].c_str()), 0);
    ASSERT_TRUE(Trigger("Replot Overla&y"));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "The following files could not be found:\n\n" + files[0] + "\n" +
                                 files[2] + "\n\nPress Ctrl+C to copy this information."});
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{files[1]});
    EXPECT_EQ(doc->m_nPlotLayout, 1);
    // Slots are counted over the files that remain: files[1] was second in the list, but is now
    // first and takes colour 1, not 2.
    EXPECT_TRUE(HasColour(Paint(), g_crCurve[1]));
}

TEST_F(FilePlots, ZoomInTogglesAndEndsTheZoomedWindow)
{
    Paint(); // the plot is shown
    ASSERT_TRUE(Trigger("&Zoom In"));
    EXPECT_EQ(doc->m_bZoomMode, 1);
    frame.Router().UpdateAll();
    EXPECT_TRUE(MenuAction(frame, "&Graphics", "&Zoom In")->isChecked());
    // Set by hand in place of dragging out a window, so the second use of the command has both a
    // mode and a zoomed window to end.
    doc->m_bZoomed = 1;
    ASSERT_TRUE(Trigger("&Zoom In"));
    EXPECT_EQ(doc->m_bZoomMode, 0);
    EXPECT_EQ(doc->m_bZoomed, 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FilePlots, NyquistPlotOfAnImpedanceFile)
{
    // A Randles cell spectrum saved, then overlaid on a second cell's as present data.
    auto spectrum = [this](double rct) {
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_IMP;
        d.m_strInfo[0] = "IMP";
        d.m_strInfo[1] = "A.C. Impedance";
        d.m_nPlotMode = 0; // Nyquist
        const int n = 61;
        d.m_nPoints = n;
        for (int i = 0; i < n; ++i) {
            // 61 points from 1e5 down to 0.1 Hz, ten to a decade: i = 0 gives 1e5, i = 10 gives
            // 1e4, i = 60 gives 0.1.
            const double f = std::pow(10.0, 5.0 - 6.0 * i / (n - 1));
            const std::complex<double> jwc(0.0, 2 * 3.14159265 * f * 1e-6);
            const std::complex<double> z = 100.0 + rct / (1.0 + rct * jwc);
            // An impedance spectrum takes two blocks of n: real parts at 0 to 60 and imaginary
            // parts at 61 to 121, with the frequencies repeated for both. m_nPoints stays at n,
            // not 2n.
            d.m_pfX[i] = d.m_pfX[n + i] = float(f);
            d.m_pfY[i] = float(z.real());
            d.m_pfY[n + i] = float(z.imag());
        }
        d.CopySetupToData();
        d.PreparePlotData();
    };
    spectrum(600);
    const std::string file = folder.File("randles.bin");
    ASSERT_TRUE(doc->OnSaveDocument(file));
    // The real part now runs from about 100 to 1100, where the file's ends near 700, so the two
    // arcs differ and the file's colour is not covered.
    spectrum(1000);
    doc->m_strDataTitle = "Run Unsaved";
    dialogs.answers = {{file}};
    ASSERT_TRUE(Trigger("New &Overlay Plots..."));
    const QImage image = Paint();
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{file});
    EXPECT_TRUE(HasColour(image, g_crCurve[1]));
    QDir().mkpath(QStringLiteral(VNK_TEST_OUTPUT_DIR));
    image.save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/nyquist-of-a-file.png"));
}

// Graph Options' "Apply to Overlay": the overlaid files show the sweep segments chosen for the
// present data instead of their own.
TEST_F(FilePlots, ApplyToOverlayShowsTheChosenSegmentsOfEachFile)
{
    InstallGraphOptionsDialogs();
    // Two segments 0.5 -> -0.5 -> 0.5 V: anodic current out, cathodic back.
    auto twoSegments = [this](float scale) {
        CRoDoc& d = *doc;
        // Sets the common fields of a voltammogram; the point count, segments and curve are then
        // replaced, and the copy is made again at the end.
        Acquire(1.0f);
        d.m_nPoints = 200;
        d.m_fSegments = 2;
        d.m_nSegmentFrom = 1, d.m_nSegmentTo = 2;
        for (int i = 0; i < 200; ++i) {
            d.m_pfX[i] = i < 100 ? 0.5f - 0.01f * float(i) : -0.5f + 0.01f * float(i - 100);
            // The size runs from half to nearly all of 4e-6 x scale and does not come near zero,
            // so the first segment lies wholly above the zero line and the second wholly below it.
            d.m_pfY[i] = (i < 100 ? 4e-6f : -4e-6f) * scale * (0.5f + 0.005f * float(i % 100));
        }
        d.CopySetupToData();
        d.PreparePlotData();
    };
    twoSegments(0.5f);
    const std::string file = folder.File("two.bin");
    ASSERT_TRUE(doc->OnSaveDocument(file));
    twoSegments(1.0f);
    doc->m_strDataTitle = "Run Unsaved";

    // Pixels of the file's colour above and below zero current (left of the legend column).
    auto halves = [&](const QImage& image) {
        auto* view = dynamic_cast<CRoView*>(frame.FindChildFrame(doc.get())->View());
        // The zero line is taken from the view's current axes. Callers pass Paint() as the
        // argument, so the painting is done before this runs and the line fits the image.
        const int zero = view->PlotToDevice(view->DataToLogical(0.0f, 0.0f)).y();
        const vnk::COLORREF c = g_crCurve[1];
        std::pair<int, int> n{0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width() * 6 / 10; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) == int(c & 0xFF) && qGreen(p) == int((c >> 8) & 0xFF) &&
                    qBlue(p) == int((c >> 16) & 0xFF))
                    (y < zero ? n.first : n.second)++;
            }
        return n;
    };
    // The file is stored with segments 1 to 2 and the dialog picks 2 to 2. Without the option the
    // file shows both signs of current; with it, one segment and so one sign.
    for (bool apply : {false, true}) {
        SCOPED_TRACE(apply);
        ModalScript script;
        script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [&](QWidget& w) {
            Control<QLineEdit>(w, IDC_GO_SEGMENT_FROM)->setText("2");
            Control<QLineEdit>(w, IDC_GO_SEGMENT_TO)->setText("2");
            Control<QCheckBox>(w, IDC_GO_APPLY_OVERLAY)->setChecked(apply);
            // A frozen current axis keeps room for both signs.
            Control<QCheckBox>(w, IDC_GO_YFREEZE)->setChecked(true);
            // The largest current is 3.98e-6, so the range of 5e-6 either way holds both segments
            // whole.
            Control<QLineEdit>(w, IDC_GO_YFROM)->setText("-5e-6");
            Control<QLineEdit>(w, IDC_GO_YTO)->setText("5e-6");
            EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
        });
        frame.Router().UpdateAll();
        QAction* options = MenuAction(frame, "&Graphics", "&Graph Options...");
        ASSERT_TRUE(options && options->isEnabled());
        options->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(g_bApplyToOverlay, apply ? 1 : 0);
        dialogs.answers = {{file}};
        ASSERT_TRUE(Trigger("New &Overlay Plots..."));
        const std::pair<int, int> n = halves(Paint());
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        const bool oneSide = n.first == 0 || n.second == 0, both = n.first > 0 && n.second > 0;
        EXPECT_TRUE(apply ? oneSide : both) << n.first << " " << n.second;
        // Returns to the plain plot, so the second pass starts from the same layout as the first.
        ASSERT_TRUE(Trigger("Present &Data Plot"));
    }
}

// The popup of an overlay plot offers "&Manage Data Series...", which opens the list editor.
TEST_F(FilePlots, PopupOfAnOverlayManagesItsDataSeries)
{
    dialogs.answers = {{files[0], files[1]}};
    ASSERT_TRUE(Trigger("New &Overlay Plots..."));
    Paint();
    auto* view = dynamic_cast<CRoView*>(frame.FindChildFrame(doc.get())->View());
    const auto& g = view->m_mouse.m_geom;
    // The menu is asked for at the middle of the plot area, turned from plot to device
    // coordinates. The test owns the menu and deletes it, but only after the action, which is the
    // menu's child, has run.
    QMenu* menu =
        view->MakeContextMenu(view->PlotToDevice({(g.left + g.right) / 2, (g.top + g.bottom) / 2}));
    ASSERT_NE(menu, nullptr);
    QAction* manage = menu->findChild<QAction*>(QStringLiteral("ctx_%1").arg(ID_MANAGE_OVERLAY));
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->text().toStdString(), "&Manage Data Series...");
    ModalScript script;
    int rows = 0;
    script.Expect("manage", ModalScript::TitleIs("Manage Overlay Files"), [&](QWidget& w) {
        rows = Control<QListWidget>(w, IDC_MANAGE_LIST)->count();
        Control<QPushButton>(w, vnk::ui::IDC_OK)->click();
    });
    manage->trigger();
    QApplication::processEvents();
    delete menu;
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(rows, 3); // the present data and the two files
}

// Linear sweep files keep their own "Data:" form in an overlay: the power form plots current
// times potential; a polarisation window that fails falls back to the current without a box
// (the paint reads the files again each time).
TEST_F(FilePlots, OverlaidLinearSweepFilesUseTheirOwnForms)
{
    auto sweep = [this](int form, float offset) {
        CRoDoc& d = *doc;
        Acquire(1.0f);
        d.m_nTechnique = TECH_LSV;
        d.m_strInfo[0] = "LSV";
        d.m_fInitE = -0.5f, d.m_fInitPN = 1;
        for (int i = 0; i < 100; ++i) {
            d.m_pfX[i] = -0.5f + 0.01f * float(i);
            // With an offset of 0.2 the current crosses zero at -0.2 V; with 5 it stays between
            // 4.5e-6 and 5.49e-6.
            d.m_pfY[i] = 1e-6f * (d.m_pfX[i] + offset);
        }
        d.m_nPlotChannel = 0;
        d.CopySetupToData();
        d.PreparePlotData();
        // The plot data is prepared in the plain form, and only then is the form set and copied
        // again. The file so carries the form number without this function preparing the data in
        // that form.
        d.m_nPlotChannel = form; // stored with the file
        d.CopySetupToData();
    };
    sweep(3, 0.2f);
    const std::string power = folder.File("power.bin");
    ASSERT_TRUE(doc->OnSaveDocument(power));
    sweep(1, 5.0f); // never reaches zero current
    const std::string window = folder.File("window.bin");
    ASSERT_TRUE(doc->OnSaveDocument(window));
    sweep(0, 0.2f);
    doc->m_strDataTitle = "Run Unsaved";
    boxes.Clear();
    dialogs.answers = {{power, window}};
    ASSERT_TRUE(Trigger("New &Overlay Plots..."));
    Paint();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(doc->m_astrOverlayFiles, (std::vector<std::string>{power, window}));

    // What each paint reads for the two files.
    doc->m_strFileList = doc->m_strSelectedPath;
    // Each call reads the next file of the list, so the first gives the power file and the second
    // the window file.
    ASSERT_EQ(doc->ReadSelectedFile(), 1);
    EXPECT_EQ(doc->m_nDataPlotMode, 10);
    // The expected power is 1.5e-7 at point 0, zero at point 30, where the current crosses zero,
    // and about 3.38e-7 at point 99. The tolerance is absolute because of that zero.
    for (int i : {0, 30, 99})
        EXPECT_NEAR(doc->m_pfDataY[i], doc->m_pfDataX[i] * 1e-6 * (doc->m_pfDataX[i] + 0.2), 1e-12)
            << i;
    ASSERT_EQ(doc->ReadSelectedFile(), 1);
    EXPECT_EQ(doc->m_nDataPlotChannel, 0);
    EXPECT_EQ(doc->m_nDataPoints, 100);
    EXPECT_TRUE(boxes.Texts().empty());
    // Reading the files has overwritten the data side; this puts the present run back.
    doc->CopySetupToData();
}
