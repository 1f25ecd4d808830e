// SECM imaging as a person runs it on vnk-instrument's probe over a conducting disk: Setup >
// Technique... "SECM", its parameter dialog filled, Control > Run Experiment, the image drawn
// on the view line by line while it is measured, the document's image afterwards, saved and
// opened again.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "app/CRoApp.h"
#include "support/TempFolder.h"

#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;
using vnk::test::Select;

TEST(SecmImagingByMenu, DiskImageDrawnLiveAndKeptAsTheDocumentsImage)
{
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecm(s, vnk::test::DiskImage));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_SECM);

    std::vector<int> ink;
    QImage during;
    const bool ended = s.RunExperiment(
        [&] {
            ink.push_back(InkedPixels(s.ViewImage()));
            // Half-way through the image: the lines measured so far are on the screen.
            if (during.isNull() && Select(s.Instrument().Trace(), "CMD", 76).size() >= 20)
                during = s.ViewImage();
        },
        120000);
    ASSERT_TRUE(ended) << "the run did not end";
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    ASSERT_GE(ink.size(), 3u);
    const auto most = std::max_element(ink.begin(), ink.end());
    EXPECT_GT(*most, ink.front()) << "no image grew on the view";
    ASSERT_FALSE(during.isNull());
    during.save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/secm_live_image.png"));
    EXPECT_GT(InkedPixels(during), ink.front() + 10000) << "the lines measured were not drawn";
    s.ViewImage().save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/secm_image.png"));

    // 40 lines of 50 pixels, the disk brighter than the plane around it.
    EXPECT_EQ(doc.m_nPoints3, 40);
    EXPECT_EQ(Select(s.Instrument().Trace(), "CMD", 76).size(), 40u);
    const float plane = std::fabs(doc.m_pfImage[2 * 512 + 2]);
    const float disk = std::fabs(doc.m_pfImage[20 * 512 + 29]);
    EXPECT_GT(plane, 0);
    EXPECT_GT(disk, 2 * plane);

    // File > Save As..., File > Close, and the file opened again: the same image grid.
    const std::vector<float> grid(doc.m_pfImage, doc.m_pfImage + 512 * 40);
    vnk::test::TempFolder folder;
    const std::string saved = folder.Path() + "/disk";
    int asked = 0;
    auto previous = DataFileDialogs::SetResponder([&](const SFileDialogRequest& request) {
        ++asked;
        SFileDialogResult r;
        r.bOk = true;
        r.paths = {request.bSave ? saved : saved + ".bin"};
        return r;
    });
    ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(saved + ".bin")));
    DataFileDialogs::SetResponder(previous);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(s.ChooseMenu("File", "Close"));
    // Opened again as a file dropped on the window is.
    ASSERT_NE(s.App().OpenDocumentFile(saved + ".bin"), nullptr);
    ASSERT_NE(s.App().GetActiveRoDoc(), nullptr);
    CRoDoc& opened = s.Doc();
    EXPECT_EQ(opened.m_nTechnique, TECH_SECM);
    EXPECT_EQ(opened.m_nPoints3, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(opened.m_pfImage[y * 512 + x], grid[size_t(y) * 512 + x]) << x << "," << y;
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
}

} // namespace

namespace {

TEST(PatternedConditioningByMenu, DocumentsPatternGoesOutPixelByPixel)
{
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::StageAtMidTravel();
    ASSERT_TRUE(s.ChooseTechnique("SPC - "));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_SPC);
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 8;
    doc.m_fYDist = 4;
    doc.m_afStepTime[0] = doc.m_afStepTime[1] = 0.002f;
    doc.m_nPositioner = 0;
    // A pattern of two stripes: columns 2 and 3 at the second potential pair.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) doc.m_pfImage[y * 512 + x] = (x == 2 || x == 3) ? 1.0f : 0.0f;
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    EXPECT_EQ(Select(s.Instrument().Trace(), "CMD", 80).size(), 4u);
    int ones = 0, zeros = 0;
    for (const auto& b : Select(s.Instrument().Trace(), "STREAM"))
        for (uint8_t v : b.Bytes("rx")) ones += v == 1, zeros += v == 0;
    EXPECT_EQ(ones, 8);
    EXPECT_EQ(zeros, 24);
    // The pattern stays the document's image, all of it done.
    EXPECT_EQ(doc.m_pfImage[3], 1.0f);
    EXPECT_EQ(doc.m_nPoints3, 4);
}

} // namespace
