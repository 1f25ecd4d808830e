// Details of the plot a user sees after a CV against vnk-instrument, on the X server's screen:
// a Fourier spectrum keeps its frequency and coefficient axes through later paints and runs
// its frequencies to the right; Save As names the new file in the side text at once; the
// cursor read-out leaves the X-axis title whole and is gone from the next plot.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "view/ViewMapping.h"
#include "view/ui/CRoView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

std::vector<std::string> ViewTexts(CRoView& view)
{
    vnk::RecordingSurface dc(view.width(), view.height());
    view.OnDraw(&dc);
    return dc.Texts();
}

bool HasText(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

bool HasTextStarting(const std::vector<std::string>& texts, const std::string& start)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

// Repaints the view as the screen does, twice over.
void Repaint(CRoView& view)
{
    for (int k = 0; k < 2; ++k) {
        view.update();
        Settle(150);
    }
}

class PlotOnScreen : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(StartSession({"--redox", "--speed", "20"}));
        ASSERT_EQ(m_session->ChooseCv(CvSettings{}), "");
        ASSERT_TRUE(m_session->RunExperiment([] {}, 30000));
        m_view = dynamic_cast<CRoView*>(m_session->DocumentWindow()->View());
        ASSERT_NE(m_view, nullptr);
        Settle(300);
    }

    CRoView* m_view = nullptr;
};

TEST_F(PlotOnScreen, AFourierSpectrumKeepsItsAxesAndRunsToTheRight)
{
    GuiSession& s = *m_session;
    ASSERT_TRUE(HasText(ViewTexts(*m_view), "Potential / V")) << "a CV's axis first";
    ASSERT_TRUE(m_view->PlotGeometry().xReversed) << "a CV's potentials run to the left";
    {
        ModalScript script;
        script.Expect("fourier", ModalScript::TitleIs("Fourier Spectrum"),
                      [](QWidget& w) { w.findChild<QAbstractButton*>("ctl_1")->click(); });
        ASSERT_TRUE(s.ChooseMenu("DataProc", "Fourier Spectrum..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Repaint(*m_view);
    const std::vector<std::string> texts = ViewTexts(*m_view);
    EXPECT_TRUE(HasTextStarting(texts, "Frequency")) << "X axis";
    EXPECT_TRUE(HasTextStarting(texts, "FT Coefficient")) << "Y axis";
    EXPECT_FALSE(HasText(texts, "Potential / V"));
    EXPECT_FALSE(HasText(texts, "Current / A"));
    EXPECT_FALSE(m_view->PlotGeometry().xReversed);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

TEST_F(PlotOnScreen, SaveAsNamesTheNewFileInTheSideTextAtOnce)
{
    GuiSession& s = *m_session;
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QImage before = GrabFromScreen(*m_view);
    const QString path = files.path() + "/saved-cv.bin";
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, TypeFileName(path));
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Settle(400); // no repaint asked for beyond what the command does
    EXPECT_EQ(s.Doc().m_bDataSaved, 1);
    EXPECT_TRUE(HasText(ViewTexts(*m_view), "File: " + s.Doc().m_strDataTitle));
    // The screen shows the new name: the side text's pixels changed.
    const auto renamed = [&](const QImage& shown) { return DifferingPixels(before, shown) > 20; };
    EXPECT_TRUE(renamed(vnk::test::WaitForScreen(*m_view, renamed)));
}

// Pixels of the lower fifth of a picture whose green stands out, as the axis titles are
// drawn (the X-axis title is the only green text there), as a mask.
std::vector<bool> TitleInk(const QImage& image)
{
    std::vector<bool> mask;
    for (int y = image.height() * 4 / 5; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            mask.push_back(qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40);
        }
    return mask;
}

// Pixels of the read-out's purple in the lower left quarter.
int ReadoutInk(const QImage& image)
{
    int n = 0;
    for (int y = image.height() * 4 / 5; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x) {
            const QRgb c = image.pixel(x, y);
            n += qRed(c) > qGreen(c) + 60 && qBlue(c) > qGreen(c) + 60;
        }
    return n;
}

TEST_F(PlotOnScreen, TheCursorReadoutLeavesTheXTitleWholeAndGoesWithTheNextPlot)
{
    CRoView& view = *m_view;
    // A narrower window, as a person makes it: the read-out's line keeps its length while
    // the centred title moves towards it.
    m_session->Frame().resize(640, 720);
    Settle(400);
    const QImage before = GrabFromScreen(view);
    const std::vector<bool> title = TitleInk(before);
    ASSERT_GT(std::count(title.begin(), title.end(), true), 100) << "no X-axis title drawn";
    EXPECT_EQ(ReadoutInk(before), 0);

    const ViewGeometry g = view.PlotGeometry();
    const QPoint at = view.PlotToDevice({(g.left + g.right) / 2, (g.bottom + g.top) / 2});
    QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    Settle(300);
    ASSERT_FALSE(view.m_mouse.m_szReadout.empty());
    const QImage shown =
        vnk::test::WaitForScreen(view, [](const QImage& i) { return ReadoutInk(i) > 50; });
    EXPECT_GT(ReadoutInk(shown), 50) << "the read-out is on the screen";
    const std::vector<bool> after = TitleInk(shown);
    size_t changed = 0;
    for (size_t i = 0; i < title.size(); ++i) changed += title[i] != after[i];
    EXPECT_EQ(changed, 0u) << "pixels of the X-axis title changed under the read-out";

    // Another plot through the menu: no read-out on it.
    ASSERT_TRUE(m_session->ChooseMenu("Graphics", "Present Data Plot"));
    Settle(400);
    EXPECT_TRUE(view.m_mouse.m_szReadout.empty());
    const QImage next = GrabFromScreen(view);
    EXPECT_EQ(ReadoutInk(next), 0);
    EXPECT_LT(DifferingPixels(before, next), 20);
}

} // namespace
