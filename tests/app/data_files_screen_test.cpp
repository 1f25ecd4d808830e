// Data files as a user brings them, on the X server's screen, through File > Open... and
// File > Import Text File... with the toolkit's own file dialog: a plain two-column file of
// potential and current imports and is drawn, a file the import cannot read is refused with
// a message that names the layouts it reads and leaves the plot on the screen as it was, and
// the data files of older versions say which technique they hold and draw their points; the
// File menu lists the files opened, newest first, and choosing one opens it. A file that cannot
// be read names itself and says what is wrong with it.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/CvFiles.h"
#include "support/OddNames.h"
#include "view/ui/CRoView.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

bool Has(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// What the view draws now: its texts and the segments drawn with the first curve's pen.
struct Drawn {
    std::vector<std::string> texts;
    int curveSegments = 0;
};

Drawn DrawView(CRoView& view)
{
    vnk::RecordingSurface dc(view.width(), view.height());
    view.OnDraw(&dc);
    Drawn d;
    d.texts = dc.Texts();
    for (const vnk::DrawOp& op : dc.Ops())
        if ((op.kind == vnk::DrawOp::Line || op.kind == vnk::DrawOp::Polyline) &&
            op.pen.color == g_crCurve[0])
            d.curveSegments += std::max<int>(1, int(op.pts.size()) - 1);
    return d;
}

class DataFilesOnScreen : public vnk::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_files.isValid());
    }
    QString Write(const QString& name, const std::string& text)
    {
        const QString path = m_files.path() + "/" + name;
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }

    // File > Import Text File... answered with path; the name filters the dialog offered.
    QStringList Import(GuiSession& s, const QString& path)
    {
        QStringList filters;
        ModalScript script;
        script.Expect("import", IsFileDialog, [&](QWidget& w) {
            filters = static_cast<QFileDialog&>(w).nameFilters();
            TypeFileName(path)(w);
        });
        EXPECT_TRUE(s.ChooseMenu("File", "Import Text File..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(300);
        return filters;
    }

    QTemporaryDir m_files;
};

TEST_F(DataFilesOnScreen, PlainColumnsImportAndARefusedFileLeavesThePlotAsItWas)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(s.ChooseCv(CvSettings{}), "");
    ASSERT_TRUE(s.RunExperiment([] {}, 30000));
    CRoDoc& doc = s.Doc();
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    Settle(300);
    const int runPoints = doc.m_nDataPoints;
    ASSERT_GT(runPoints, 100);
    const QImage run = GrabFromScreen(*view);
    ASSERT_GT(InkedPixels(run), 2000);

    // A text file that is neither layout: refused, the layouts named, the plot kept.
    s.Boxes().Clear();
    Import(s, Write("notes.txt", "measured on Monday\nsee the lab book\n"));
    ASSERT_FALSE(s.Boxes().Texts().empty());
    const std::string refusal = s.Boxes().Texts().back();
    EXPECT_EQ(refusal.rfind("Not a proper text file.\n", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("plain columns of potential and current"), std::string::npos);
    EXPECT_EQ(doc.m_nDataPoints, runPoints);
    view->update();
    Settle(300);
    EXPECT_LT(DifferingPixels(run, GrabFromScreen(*view)), 50) << "the plot changed";
    // The same file through File > Open...: refused, no window of its own, the plot kept.
    s.Boxes().Clear();
    {
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(m_files.path() + "/notes.txt"));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Settle(300);
    ASSERT_FALSE(s.Boxes().Texts().empty());
    EXPECT_EQ(s.Boxes().Texts().front(), refusal);
    ASSERT_EQ(&s.Doc(), &doc);
    EXPECT_EQ(doc.m_nDataPoints, runPoints);
    view->update();
    Settle(300);
    EXPECT_LT(DifferingPixels(run, GrabFromScreen(*view)), 50) << "the plot changed";

    // Two columns with a heading, comma separated, as a .csv: a triangle 0 -> 0.5 -> 0 V.
    std::string csv = "Potential/V,Current/A\r\n";
    const int n = 201;
    for (int k = 0; k < n; ++k) {
        const double e = k <= 100 ? 0.005 * k : 0.005 * (200 - k);
        csv += std::to_string(e) + "," + std::to_string(2e-6 * std::sin(6.0 * e)) + "\r\n";
    }
    s.Boxes().Clear();
    const QStringList filters = Import(s, Write("plain.csv", csv));
    EXPECT_TRUE(filters.join(' ').contains("*.csv")) << filters.join(' ').toStdString();
    for (const std::string& t : s.Boxes().Texts())
        EXPECT_EQ(t.find("Not a proper"), std::string::npos);
    ASSERT_EQ(doc.m_nDataPoints, n);
    EXPECT_EQ(doc.m_nDataTechnique, TECH_CV);
    EXPECT_FLOAT_EQ(doc.m_pfDataX[100], 0.5f);
    const Drawn drawn = DrawView(*view);
    EXPECT_TRUE(Has(drawn.texts, "Tech: Cyclic Voltammetry"));
    EXPECT_GT(drawn.curveSegments, 100);
    const auto drawnOver = [&](const QImage& shown) { return DifferingPixels(run, shown) > 500; };
    EXPECT_TRUE(drawnOver(vnk::test::WaitForScreen(*view, drawnOver)))
        << "the import was not drawn";
}

// Through File > Open...: an empty file, a text file named .bin, a data file cut short and a
// CSV with a bad row each keep the refusal's sentence and add the file's name and what is
// wrong with it: its size, its first bytes, the part it breaks off in, the line.
TEST_F(DataFilesOnScreen, AFileThatCannotBeReadNamesItselfAndWhatIsWrong)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    // A whole file of 601 points, cut in the middle of its points (8 bytes each).
    const QString whole = m_files.path() + "/whole.bin";
    ASSERT_TRUE(vnk::test::WriteDataFile(whole.toStdString(), vnk::test::CoupleCv(0.1)));
    std::string bytes;
    {
        std::ifstream in(whole.toStdString(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 601u * 8);
    const std::string cut = bytes.substr(0, bytes.size() - 601 * 4);
    std::string csv = "E/V,i/A\n";
    for (int k = 0; k < 5; ++k) csv += std::to_string(0.01 * k) + ",1e-6\n";
    csv += "0.05,1e-6;x\n0.06,1e-6\n";

    const std::string binary = "Not a proper data file.\n\n";
    const struct {
        const char* name;
        std::string content, expected;
    } cases[] = {
        {"empty.bin", "", binary + "empty.bin is empty (0 bytes)."},
        {"notes.bin", "measured on Monday\n",
         binary + "notes.bin does not begin with the mark of a data file: it may be a text "
                  "file or another program's file."},
        {"cut.bin", cut,
         binary + "cut.bin (" + std::to_string(cut.size()) +
             " bytes) is cut short or damaged in its data points."},
        {"rows.csv", csv, "Line 7 of rows.csv is not a row of numbers: \"0.05,1e-6;x\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.content);
        s.Boxes().Clear();
        {
            ModalScript script;
            script.Expect("open", IsFileDialog, TypeFileName(path));
            ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
            EXPECT_TRUE(script.Done()) << script.Report();
        }
        Settle(200);
        const std::vector<std::string>& texts = s.Boxes().Texts();
        const bool said = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.size() >= c.expected.size() &&
                   t.compare(t.size() - c.expected.size(), std::string::npos, c.expected) == 0 &&
                   t.rfind("Not a proper ", 0) == 0;
        });
        EXPECT_TRUE(said) << (texts.empty() ? std::string("no box") : texts.front());
        EXPECT_EQ(s.Doc().m_nDataPoints, 0) << "the file was taken";
    }
    // A pipe chosen in the dialog says what it is, not that it does not exist (a device and a
    // link loop, which the dialog does not take as typed, are the command line's cases).
    vnk::test::TempFolder odd;
    const std::vector<vnk::test::OddName> names = vnk::test::MakeOddNames(odd);
    {
        const vnk::test::OddName& name = names[1];
        s.Boxes().Clear();
        {
            ModalScript script;
            script.Expect("open", IsFileDialog, [&](QWidget& w) {
                TypeFileName(QString::fromStdString(name.path))(w);
                if (w.isVisible()) static_cast<QDialog&>(w).reject(); // the dialog refused it
            });
            ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
            EXPECT_TRUE(script.Done()) << script.Report();
        }
        Settle(200);
        EXPECT_EQ(s.Boxes().Texts(),
                  std::vector<std::string>{"Can not read " + name.path + ".\n" + name.reason});
        EXPECT_EQ(s.Doc().m_nDataPoints, 0) << "the name was taken";
    }
}

// Text files imported one after the other are each titled with their own name, though the
// program's text layout keeps the name of the data it was written from ("File: round.txt").
TEST_F(DataFilesOnScreen, ImportedTextFilesAreTitledWithTheirOwnNames)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    for (const char* name : {"first.txt", "second.txt"}) {
        SCOPED_TRACE(name);
        const QString path = m_files.path() + "/" + name;
        QFile::remove(path);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VNK_FIXTURES_DIR "/textimport/written_2.txt"), path));
        s.Boxes().Clear();
        Import(s, path);
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
        ASSERT_EQ(s.Doc().m_nDataTechnique, TECH_CA);
        EXPECT_EQ(s.Doc().m_strDataTitle, name);
        s.Frame().Router().UpdateAll();
        EXPECT_EQ(s.DocumentWindow()->windowTitle().toStdString(), name);
    }
}

// A column file longer than the arrays' room at the first Data Length (256K: a third of
// 262144 points, 87381 rows): its first rows are read, and a box says how many rows were
// left out and which Data Length holds the whole file (4096K: 4194304 / 3 = 1398101 rows;
// 2048K holds 699050).
TEST_F(DataFilesOnScreen, AFileLongerThanTheDataLengthIsReadInPartAndSaysSo)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    // 1000000 rows from -0.5 V up to 0.5 V, a peak at 0.2 V.
    const int rows = 1000000;
    std::string csv = "Potential/V,Current/A\n";
    csv.reserve(size_t(rows) * 26);
    std::vector<float> e(rows), i(rows);
    char line[64];
    for (int k = 0; k < rows; ++k) {
        const double v = -0.5 + 1e-6 * k;
        std::snprintf(line, sizeof line, "%.6f,%.6e\n", v,
                      1e-7 + 5e-6 * std::exp(-std::pow((v - 0.2) / 0.03, 2)));
        csv += line;
        e[size_t(k)] = std::strtof(line, nullptr);
        i[size_t(k)] = std::strtof(std::strchr(line, ',') + 1, nullptr);
    }
    s.Boxes().Clear();
    Import(s, Write("long.csv", csv));
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{
                  "long.csv holds 1000000 rows of data, more than the Data Length 256K has room "
                  "for: the first 87381 rows were read, the last 912619 left out.\nThe Data "
                  "Length 4096K in System Setup holds the whole file once the program is "
                  "started again."});
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataPoints, 87381);
    for (int k : {0, 1, 43690, 87380}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(doc.m_pfDataX[k], e[size_t(k)]);
        EXPECT_EQ(doc.m_pfDataY[k], i[size_t(k)]);
    }
}

// File > Save As... after a CSV was opened: the dialog, on its default data type, proposes
// the CSV's name with ".bin", so accepting it leaves the CSV alone; a name typed with ".txt"
// under that type is written as the text listing it names, its binary copy beside it, and
// the window is titled with it.
TEST_F(DataFilesOnScreen, SaveAsWritesTheFileItNamesAndNeverBinaryOverTheText)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    std::string csv = "E/V,i/A\n";
    for (int k = 0; k <= 50; ++k) csv += std::to_string(0.01 * k) + ",2e-6\n";
    const QString plain = Write("plain.csv", csv);
    const auto open = [&] {
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(plain));
        EXPECT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(200);
        EXPECT_EQ(s.Doc().m_nDataPoints, 51);
    };
    // OK of the file dialog; a replace question, which the script answers No, leaves the
    // dialog up: it is then closed.
    const auto AcceptOnce = [](QFileDialog& dialog) {
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
        QTimer::singleShot(3000, &dialog, [&dialog] { dialog.reject(); });
    };
    const auto readBinary = [](const QString& path) {
        std::vector<uint8_t> bytes;
        CDataFile back(4096);
        back.m_nFileId = kDataFileId;
        back.m_bShowMessages = false;
        return vnk::ReadFileBytes(path.toStdString(), bytes) && back.ReadBytes(bytes) == 1 &&
               back.m_nPoints == 51;
    };

    // "der.txt" typed under the data type.
    open();
    s.Boxes().Clear();
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, [&](QWidget& w) {
            if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(m_files.path() + "/der.txt");
            AcceptOnce(static_cast<QFileDialog&>(w));
        });
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Settle(200);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_FALSE(QFile::exists(m_files.path() + "/der.txt.bin"));
    QFile text(m_files.path() + "/der.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray listing = text.readAll();
    EXPECT_TRUE(listing.contains("\r\nCyclic Voltammetry\r\n")) << listing.left(200).toStdString();
    EXPECT_TRUE(listing.contains("0.500")) << "the last point is not listed";
    EXPECT_TRUE(readBinary(m_files.path() + "/der.bin"));
    s.Frame().Router().UpdateAll();
    EXPECT_TRUE(s.DocumentWindow()->windowTitle().endsWith("der.txt"))
        << s.DocumentWindow()->windowTitle().toStdString();

    // The CSV again, and the proposal accepted as it stands.
    open();
    QString proposed, type;
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, [&](QWidget& w) {
            auto& dialog = static_cast<QFileDialog&>(w);
            if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) proposed = edit->text();
            type = dialog.selectedNameFilter();
            AcceptOnce(dialog);
        });
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Settle(200);
    EXPECT_TRUE(type.contains("*.bin")) << type.toStdString();
    EXPECT_EQ(proposed.toStdString(), "plain.bin");
    std::ifstream in(plain.toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv) << "the CSV was written";
    EXPECT_TRUE(readBinary(m_files.path() + "/plain.bin"));
}

TEST_F(DataFilesOnScreen, OlderFilesSayWhatTheyHoldAndDrawTheirPoints)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    const struct {
        const char* file;
        int technique;
        const char* tech;
        int segments; // at least this many drawn with the curve's pen
    } kCases[] = {
        {"v03_ca.bin", TECH_CA, "Tech: Chronoamperometry", 2},
        {"v12_dpv.bin", TECH_DPV, "Tech: Differential Pulse Voltammetry", 1},
        {"v18_secm.bin", TECH_SECM, "Tech: Scanning Electrochemical Microscope", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = m_files.path() + "/" + c.file;
        ASSERT_TRUE(QFile::copy(QStringLiteral(VNK_FIXTURES_DIR "/datafile/") + c.file, path));
        s.Boxes().Clear();
        {
            ModalScript script;
            script.Expect("open", IsFileDialog, TypeFileName(path));
            ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
            EXPECT_TRUE(script.Done()) << script.Report();
        }
        Settle(300);
        CRoDoc& doc = s.Doc();
        ASSERT_EQ(doc.m_nDataTechnique, c.technique);
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        const Drawn drawn = DrawView(*view);
        std::string all;
        for (const std::string& t : drawn.texts) all += "\n  " + t;
        EXPECT_TRUE(Has(drawn.texts, c.tech))
            << doc.m_strTechName << "|" << doc.m_strDataTechName << all;
        // No date is stored in these files: no line of zeros.
        for (const std::string& t : drawn.texts) EXPECT_EQ(t.find("00:00:00"), std::string::npos);
        EXPECT_GE(drawn.curveSegments, c.segments)
            << doc.m_nDataFirstPoint << ".." << doc.m_nDataLastPoint << " of " << doc.m_nDataPoints
            << ": " << doc.m_pfDataX[0] << "," << doc.m_pfDataY[0] << " " << doc.m_pfDataX[1] << ","
            << doc.m_pfDataY[1] << " axes " << view->m_fXMin << ".." << view->m_fXMax << " "
            << view->m_fYMin << ".." << view->m_fYMax << " step " << doc.m_anLegendInterval[0];
        if (c.technique == TECH_SECM) {
            // The colour scale comes from the image, never from the unset range.
            EXPECT_LT(std::fabs(view->m_fZMin), 1e30f);
            EXPECT_LT(std::fabs(view->m_fZMax), 1e30f);
        }
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    }
}

// The File menu dropped down with the mouse on the menu bar, as a person opens it.
QMenu* DropFileMenu(CMainFrame& frame)
{
    QMenuBar* bar = frame.menuBar();
    for (QAction* top : bar->actions())
        if (top->menu() && top->text().remove('&') == "File") {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              bar->actionGeometry(top).center());
            Settle(300);
            return top->menu()->isVisible() ? top->menu() : nullptr;
        }
    return nullptr;
}

// The texts of the menu's visible items from its separator before Exit back to the one
// before that: the recent-file entries as shown, and whether each can be chosen.
std::vector<std::pair<std::string, bool>> RecentEntries(QMenu& menu)
{
    std::vector<QAction*> items;
    for (QAction* a : menu.actions())
        if (a->isVisible()) items.push_back(a);
    std::vector<std::pair<std::string, bool>> out;
    int separators = 0;
    for (auto it = items.rbegin(); it != items.rend() && separators < 2; ++it) {
        if ((*it)->isSeparator()) ++separators;
        else if (separators == 1)
            out.insert(out.begin(), {(*it)->text().toStdString(), (*it)->isEnabled()});
    }
    return out;
}

TEST_F(DataFilesOnScreen, TheFileMenuListsTheFilesOpenedAndOpensTheOneChosen)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.activateWindow();

    // A fresh program: the list's place, greyed.
    QMenu* menu = DropFileMenu(frame);
    ASSERT_NE(menu, nullptr) << "the File menu did not drop down";
    EXPECT_EQ(RecentEntries(*menu),
              (std::vector<std::pair<std::string, bool>>{{"Recent File", false}}));
    menu->close();
    Settle();

    const QString ca = m_files.path() + "/v03_ca.bin", dpv = m_files.path() + "/v12_dpv.bin";
    for (const QString& path : {ca, dpv}) {
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VNK_FIXTURES_DIR "/datafile/") + QFileInfo(path).fileName(), path));
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(path));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(300);
    }
    ASSERT_EQ(s.Doc().m_nDataTechnique, TECH_DPV);

    // Both, newest first, numbered as their access keys.
    menu = DropFileMenu(frame);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(RecentEntries(*menu),
              (std::vector<std::pair<std::string, bool>>{{"&1 " + dpv.toStdString(), true},
                                                         {"&2 " + ca.toStdString(), true}}));
    // The second chosen with the mouse: the chronoamperogram's window comes to the front.
    QAction* second = nullptr;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->text().startsWith("&2 ")) second = a;
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(second).center());
    Settle(400);
    CRoDoc& opened = s.Doc();
    EXPECT_EQ(opened.GetPathName(), ca.toStdString());
    EXPECT_EQ(opened.m_nDataTechnique, TECH_CA);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Has(DrawView(*view).texts, "Tech: Chronoamperometry"));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();

    // The file opened last leads the list.
    menu = DropFileMenu(frame);
    ASSERT_NE(menu, nullptr);
    const auto entries = RecentEntries(*menu);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "&1 " + ca.toStdString());
    menu->close();
}

} // namespace
