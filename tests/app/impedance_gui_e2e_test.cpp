// A person's road through an impedance run against vnk-instrument's Randles cell: Setup >
// Technique... "A.C. Impedance", its parameter dialog set to Single Freq. from 10 kHz to
// 10 Hz, Control > Run Experiment with the live Bode plots growing on the view, the run's
// impedance data set in the document, then File > Save As.
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;

// The document's points near the Randles cell's |Z| (Rs 100 ohm, Rct 1 kohm, Cdl 1 uF).
void ExpectNearRandles(const CRoDoc& doc)
{
    const int n = doc.m_nPoints;
    for (int k = 0; k < n; ++k) {
        const double w = 2 * 3.14159265358979 * doc.m_pfX[k];
        const std::complex<double> z =
            100.0 + 1.0 / (std::complex<double>(0, w * 1e-6) + 1.0 / 1000.0);
        EXPECT_NEAR(std::abs(std::complex<double>(doc.m_pfY[k], doc.m_pfY[n + k])) / std::abs(z), 1,
                    0.1)
            << k;
    }
}

TEST(GuiImpedanceOnInstrument, AcImpedanceChosenSetRunLiveBodeAndSaved)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::ChooseSingleFreqImpedance(s);
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_IMP);
    EXPECT_EQ(doc.m_nImpMode, 1);

    std::vector<int> ink;
    const bool ended = s.RunExperiment([&] { ink.push_back(InkedPixels(s.ViewImage())); }, 60000);
    ASSERT_TRUE(ended) << "the run did not end";
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    ASSERT_GE(ink.size(), 3u);
    EXPECT_GT(ink.back(), ink.front()) << "no live plot grew on the view";

    // Four points a decade from 10 kHz down to 10 Hz, Z' then Z'' behind them (near the
    // circuit's values: at four points a decade the newest-point smoothing moves them by
    // some percent; the run tests hold the accuracy).
    const int n = doc.m_nPoints;
    ASSERT_GE(n, 10);
    EXPECT_EQ(doc.m_nDataTechnique, TECH_IMP);
    ExpectNearRandles(doc);
    for (int k = 0; k < n; ++k) EXPECT_EQ(doc.m_pfX[n + k], doc.m_pfX[k]);

    // File > Save As to a file of the test's folder.
    char folder[] = "/tmp/vnk-impedance-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/randles";
    s.Frame().Router().UpdateAll();
    ASSERT_TRUE(s.Enabled(ID_FILE_SAVE_AS));
    int asked = 0;
    auto previous = DataFileDialogs::SetResponder([&](const SFileDialogRequest&) {
        ++asked;
        SFileDialogResult r;
        r.bOk = true;
        r.paths = {path};
        return r;
    });
    s.Command(ID_FILE_SAVE_AS);
    DataFileDialogs::SetResponder(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_TRUE(vnk::FileExists(path + ".bin"));
    EXPECT_EQ(doc.m_bDataSaved, 1);
    std::filesystem::remove_all(folder);
}

// The other two measurement modes chosen by their radio in the parameter dialog, then Control
// > Run Experiment: the run measures in that mode (no refusal) and the live plot grows.
TEST(GuiImpedanceOnInstrument, TransformAndGalvanostaticModesRunFromTheMenus)
{
    struct Case {
        int mode;
        int fewest; // points from 10 kHz to 10 Hz
    };
    for (const Case c : {Case{0, 24}, Case{2, 9}}) {
        SCOPED_TRACE(c.mode);
        GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
        ASSERT_TRUE(s.Started()) << s.Error();
        vnk::test::ChooseImpedance(s, c.mode);
        CRoDoc& doc = s.Doc();
        ASSERT_EQ(doc.m_nTechnique, TECH_IMP);
        EXPECT_EQ(doc.m_nImpMode, c.mode);
        std::vector<int> ink;
        const bool ended =
            s.RunExperiment([&] { ink.push_back(InkedPixels(s.ViewImage())); }, 90000);
        ASSERT_TRUE(ended) << "the run did not end";
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
        ASSERT_GE(ink.size(), 2u);
        EXPECT_GT(ink.back(), ink.front()) << "no live plot grew on the view";
        const int n = doc.m_nPoints;
        ASSERT_GE(n, c.fewest);
        EXPECT_EQ(doc.m_nDataTechnique, TECH_IMP);
        ExpectNearRandles(doc);
    }
}

} // namespace
