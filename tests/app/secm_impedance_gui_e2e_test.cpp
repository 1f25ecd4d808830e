// SECM imaging with the AC impedance as a person runs it on vnk-instrument's probe over a
// conducting disk: Setup > Technique... "SECM", "Impedance" chosen in its parameter dialog,
// Control > Run Experiment, the |Z| image drawn on the view while it is measured and the
// document's two images afterwards.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;
using vnk::test::Select;
using vnk::test::Type;

TEST(SecmImpedanceImagingByMenu, DiskShowsInTheMagnitudeDrawnLive)
{
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecm(s, [](QWidget& w) {
        for (QRadioButton* b : w.findChildren<QRadioButton*>())
            if (b->text() == "Impedance") b->click();
        Type(w, 1006, "0.2");
        Type(w, 1010, "60");
        Type(w, 1011, "40");
        Type(w, 1013, "10");
        Type(w, 1014, "0.01");
        Type(w, 139, "1");
        Type(w, 157, "10000");
        Type(w, 154, "0.01");
        if (auto* autoSens = Control<QCheckBox>(w, 524)) autoSens->setChecked(true);
        Click(w, 1);
    }));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_SECM);
    ASSERT_EQ(doc.m_nProbeMode, 3);

    std::vector<int> ink;
    const bool ended = s.RunExperiment([&] { ink.push_back(InkedPixels(s.ViewImage())); }, 120000);
    ASSERT_TRUE(ended) << "the run did not end";
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    ASSERT_GE(ink.size(), 3u);
    EXPECT_GT(*std::max_element(ink.begin(), ink.end()), ink.front())
        << "no image grew on the view";
    s.ViewImage().save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/secm_impedance_image.png"));

    // 4 lines of 6 pixels; Z' and Z'' kept, the disk (pixel 2, 1) lower in |Z| than the plane.
    EXPECT_EQ(doc.m_nPoints3, 4);
    auto magnitude = [&](int x, int y) {
        return std::hypot(doc.m_pfImage[y * 512 + x], doc.m_pfImage2[y * 512 + x]);
    };
    EXPECT_GT(magnitude(5, 3), 2 * magnitude(2, 1));
    EXPECT_LT(doc.m_pfImage2[3 * 512 + 5], 0);
    EXPECT_FALSE(Select(s.Instrument().Trace(), "CMD", 98).empty());
}

} // namespace
