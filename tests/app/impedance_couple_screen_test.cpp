// A.C. Impedance on the emulated couple of the README, on the screen: Setup > Technique...
// "A.C. Impedance" with its dialog's own settings but Init E at the couple's formal
// potential 0.2 V, Control > Run Experiment, and the document's spectrum reads the couple's
// equivalent circuit from 100 kHz to 1 Hz, worked from the cell's parameters.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "support/EmulatedCouple.h"
#include "support/EndSmoothing.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::ModalScript;

class ImpedanceCoupleOnScreen : public vnk::test::ScreenTest {};

TEST_F(ImpedanceCoupleOnScreen, CoupleAtItsFormalPotentialReadsItsEquivalentCircuit)
{
    GuiSession s({"--redox", "--conc", "2.5e-7", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    std::string high, low, amplitude;
    ModalScript script;
    script.Expect(
        "technique chooser",
        [](QWidget& w) { return vnk::test::Control<QListWidget>(w, 1120) != nullptr; },
        [](QWidget& w) {
            QListWidget* list = vnk::test::Control<QListWidget>(w, 1120);
            const auto rows = list->findItems("A.C. Impedance", Qt::MatchContains);
            ASSERT_FALSE(rows.isEmpty());
            list->setCurrentItem(rows.front());
            vnk::test::Click(w, 1);
        });
    script.Expect("impedance parameters", ModalScript::TitleIs("A.C. Impedance Parameters"),
                  [&](QWidget& w) {
                      vnk::test::Control<QLineEdit>(w, 134)->setText("0.2"); // Init E (V)
                      high = vnk::test::Text(w, 159);
                      low = vnk::test::Text(w, 469);
                      amplitude = vnk::test::Text(w, 154);
                      vnk::test::Click(w, 1);
                  });
    ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    // The dialog's own frequencies and swing.
    EXPECT_EQ(std::stod(high), 1e5) << high;
    EXPECT_EQ(std::stod(low), 1) << low;
    EXPECT_EQ(std::stod(amplitude), 0.005) << amplitude;

    ASSERT_TRUE(s.RunExperiment([] {}, 240000)) << "the run did not end";
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    const CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataTechnique, TECH_IMP);
    const int n = doc.m_nPoints;
    ASSERT_GE(n, 5);
    EXPECT_LT(doc.m_pfX[n - 1], 1.01);
    // The reversible couple without a solution resistance: its double layer, then the
    // diffusion of both forms, each point as the run smooths it on arrival.
    std::vector<double> re, im;
    for (int k = 0; k < n; ++k) {
        const std::complex<double> z = couple::ImpedanceAtE0(doc.m_pfX[k], 2.5e-7, 0, 1e4, 1e-6);
        re.push_back(z.real());
        im.push_back(z.imag());
    }
    re = vnk::test::SmoothedAsArriving(re);
    im = vnk::test::SmoothedAsArriving(im);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(std::to_string(doc.m_pfX[k]) + " Hz");
        const std::complex<double> got(doc.m_pfY[k], doc.m_pfY[n + k]), want(re[k], im[k]);
        EXPECT_NEAR(std::abs(got) / std::abs(want), 1, 0.03);
        EXPECT_NEAR(std::arg(got) * 180 / M_PI, std::arg(want) * 180 / M_PI, 2);
    }
    // Down at 1 Hz the diffusion tail stands at 45 degrees.
    EXPECT_NEAR(std::atan2(-doc.m_pfY[n + n - 1], doc.m_pfY[n - 1]) * 180 / M_PI, 45, 3);
}

} // namespace
