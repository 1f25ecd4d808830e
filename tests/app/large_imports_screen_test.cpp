// Column files of a million rows, 1 uV a row, imported through File > Open... on the X
// server's screen: at the Data Length that holds them whole the window draws the curve and
// its results and answers the menus after it; at the first Data Length the rows read are all
// drawn, and the interval told is the file's step.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Settle;

constexpr int kRows = 1000000;

// kRows potentials from -0.5 V up, 1e-6 V apart, and a Gaussian peak of 10 uA at `centre`
// whose tails print as exact zeros; the floats as the import reads them.
struct PeakFile {
    double centre = 0.0;
    std::vector<float> e, i;
    std::string Write(const std::string& path)
    {
        e.resize(kRows);
        i.resize(kRows);
        std::ofstream out(path);
        out << "Potential/V,Current/A\n";
        char line[64];
        for (int k = 0; k < kRows; ++k) {
            const double v = -0.5 + 1e-6 * k;
            std::snprintf(line, sizeof line, "%.6f,%.12f\n", v,
                          1e-5 * std::exp(-0.5 * (v - centre) * (v - centre) / (0.02 * 0.02)));
            out << line;
            e[size_t(k)] = std::strtof(line, nullptr);
            i[size_t(k)] = std::strtof(std::strchr(line, ',') + 1, nullptr);
        }
        return path;
    }
};

class LargeImports : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        StartSession({"--speed", "20"});
    }
    // Setup > System...: the Data Length list's entry, OK.
    void ChooseDataLength(int entry)
    {
        ModalScript script;
        script.Expect("setup", ModalScript::TitleIs("System Setup"), [&](QWidget& w) {
            auto* list = Control<QComboBox>(w, 1248);
            ASSERT_TRUE(list);
            list->setCurrentIndex(entry);
            Click(w, 1);
        });
        QAction* a = vnk::test::MenuAction(m_session->Frame(), "&Setup", "&System...");
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    CRoView& View()
    {
        auto* view = dynamic_cast<CRoView*>(m_session->DocumentWindow()->View());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    QTemporaryDir dir;
};

// The peak search of the results beside the plot has a base window of 250000 points on each
// side of every point of the flat tails; the window is drawn and the next menu answered.
TEST_F(LargeImports, AMillionRowsAtTheLongestDataLengthAreDrawnAndTheMenusAnswer)
{
    GuiSession& s = *m_session;
    ChooseDataLength(4); // 4096K: 1398101 rows a file
    PeakFile file;
    const std::string path = file.Write(dir.path().toStdString() + "/peak.csv");
    s.Boxes().Clear();
    ASSERT_EQ(s.OpenFile(path), "");
    Settle(300);
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataPoints, kRows) << testing::PrintToString(s.Boxes().Texts());
    EXPECT_EQ(doc.m_pfDataX[kRows - 1], file.e[kRows - 1]);

    // Drawn on the screen: the curve's peak stands up from the axis.
    CRoView& view = View();
    view.update();
    const auto drawn = [](const QImage& shown) { return vnk::test::InkedPixels(shown) > 3000; };
    EXPECT_TRUE(drawn(vnk::test::WaitForScreen(view, drawn))) << "the import was not drawn";
    const std::vector<std::string> texts = vnk::test::DrawnTexts(s);
    // The paint went through the peak search to the end of the side text.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sensitivity (A/V) = 1e-6"), texts.end())
        << testing::PrintToString(texts);

    // The program answers: Graphics > Peak Definition... comes and goes.
    ModalScript script;
    script.Expect("peaks", ModalScript::TitleIs("Peak Definition"),
                  [](QWidget& w) { static_cast<QDialog&>(w).reject(); });
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Peak Definition..."));
    EXPECT_TRUE(script.Done()) << script.Report();
}

// 256K holds the first 87381 rows (-0.5 to -0.412620 V): each is inside the range drawn and
// the side text gives the step they were written with, 1e-6 V, not the float difference of
// the first two potentials (1.013e-6 V).
TEST_F(LargeImports, AtTheFirstDataLengthEveryRowReadIsDrawnWithTheFileStep)
{
    GuiSession& s = *m_session;
    PeakFile file;
    file.centre = -0.45;
    const std::string path = file.Write(dir.path().toStdString() + "/peak.csv");
    ASSERT_EQ(s.OpenFile(path), "");
    Settle(300);
    CRoDoc& doc = s.Doc();
    const int read = 87381;
    ASSERT_EQ(doc.m_nDataPoints, read);
    EXPECT_EQ(doc.m_nDataFirstPoint, 0);
    EXPECT_EQ(doc.m_nDataLastPoint, read) << "the rows drawn end before the rows read";
    EXPECT_EQ(doc.m_pfDataX[read - 1], file.e[read - 1]);
    EXPECT_NEAR(doc.m_fDataSampleInterval, 1e-6, 1e-12);
    const std::vector<std::string> texts = vnk::test::DrawnTexts(s);
    const auto told = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("Smpl Interval (V) = ", 0) == 0;
    });
    ASSERT_NE(told, texts.end()) << testing::PrintToString(texts);
    EXPECT_NEAR(std::strtod(told->c_str() + 20, nullptr), 1e-6, 1e-12) << *told;

    // A triangle of 1 mV rows, 0 -> 0.5 -> 0 V: two segments, each point drawn, the vertex
    // and the last point too.
    std::ofstream triangle(dir.path().toStdString() + "/triangle.csv");
    for (int k = 0; k <= 1000; ++k)
        triangle << 0.001 * (k <= 500 ? k : 1000 - k) << "," << 1e-6 * std::sin(0.01 * k) << "\n";
    triangle.close();
    ASSERT_EQ(s.OpenFile(dir.path().toStdString() + "/triangle.csv"), "");
    Settle(300);
    CRoDoc& second = s.Doc();
    ASSERT_EQ(second.m_nDataPoints, 1001);
    EXPECT_EQ(second.m_fDataSegments, 2.0f);
    EXPECT_NEAR(second.m_fDataSampleInterval, 0.001, 1e-9);
    EXPECT_EQ(second.m_nDataFirstPoint, 0);
    EXPECT_EQ(second.m_nDataLastPoint, 1001);
}

} // namespace
