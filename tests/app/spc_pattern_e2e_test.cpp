// Surface patterned conditioning started on a document whose image is not a pattern (an
// earlier probe image, currents and potentials) and stopped part-way: the run writes and
// shows the two levels it applies, never the earlier image's values.
#include "GuiSession.h"
#include "ProbeSetup.h"
#include "support/TempFolder.h"

#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::Select;

TEST(PatternedConditioningByMenu, StoppedRunKeepsTheTwoLevelsItAppliedNotAnEarlierImage)
{
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::StageAtMidTravel();
    ASSERT_TRUE(s.ChooseTechnique("SPC - "));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_SPC);
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 8;
    doc.m_fYDist = 6;
    doc.m_afStepTime[0] = doc.m_afStepTime[1] = 0.05f;
    doc.m_nPositioner = 0;
    // What an earlier image leaves: nanoampere currents, a potential of 0.8 V in column 5,
    // exactly 0.5 in column 1, and a second image.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            doc.m_pfImage[y * 512 + x] = x == 5 ? 0.8f : (x == 1 ? 0.5f : 3e-9f * float(x + 1));
            doc.m_pfImage2[y * 512 + x] = 7e-9f;
        }

    bool stopped = false;
    ASSERT_TRUE(s.RunExperiment(
        [&] {
            if (!stopped && Select(s.Instrument().Trace(), "CMD", 80).size() >= 2) {
                stopped = s.ChooseMenu("Control", "Stop Run");
            }
        },
        60000));
    ASSERT_TRUE(stopped) << "Stop Run was not offered during the run";
    EXPECT_LT(Select(s.Instrument().Trace(), "CMD", 80).size(), 6u) << "the stop ended the lines";
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);

    // Every pixel of the pattern holds the level it selects: 1 for 0.5 and above, else 0.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const float want = (x == 1 || x == 5) ? 1.0f : 0.0f;
            ASSERT_EQ(doc.m_pfImage[y * 512 + x], want) << x << "," << y;
            ASSERT_NE(doc.m_pfImage2[y * 512 + x], 7e-9f) << x << "," << y;
        }
    // The levels that went out along the first line, done before the stop: the second pair
    // at columns 1 and 5.
    std::vector<uint8_t> sent;
    for (const auto& b : Select(s.Instrument().Trace(), "STREAM"))
        for (uint8_t v : b.Bytes("rx")) sent.push_back(v);
    ASSERT_GE(sent.size(), 8u);
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(sent[k], (k == 1 || k == 5) ? 1 : 0) << "pixel " << k;
}

// The same run on a 1 GOhm resistor, the pattern all of the first set: every pixel reads
// Probe E1 over the resistor, 0.5 V / 1e9 ohm = 5e-10 A. The run keeps those currents as
// its data beside the pattern, for the lines it finished only, shows them under their own
// colour scale, and File > Save As... writes them so; the pattern stays whole.
TEST(PatternedConditioningByMenu, StoppedRunKeepsTheCurrentsOfTheLinesItMeasured)
{
    GuiSession s({"--resistor", "1e9", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::StageAtMidTravel();
    ASSERT_TRUE(s.ChooseTechnique("SPC - "));
    CRoDoc& doc = s.Doc();
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 8;
    doc.m_fYDist = 6;
    doc.m_afStepTime[0] = doc.m_afStepTime[1] = 0.5f;
    doc.m_fProbeE = 0.5f;
    doc.m_nPositioner = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) doc.m_pfImage[y * 512 + x] = 0.0f;

    bool stopped = false;
    ASSERT_TRUE(s.RunExperiment(
        [&] {
            if (!stopped && vnk::test::Select(s.Instrument().Trace(), "CMD", 80).size() >= 3)
                stopped = s.ChooseMenu("Control", "Stop Run");
        },
        60000));
    ASSERT_TRUE(stopped);
    const size_t lines = vnk::test::Select(s.Instrument().Trace(), "CMD", 80).size();
    ASSERT_LT(lines, 6u) << "the stop ended the lines";
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);

    // The lines finished: the last one begun, or the one before when the stop cut it.
    const int rows = doc.m_nPoints3;
    EXPECT_TRUE(rows >= 2 && (rows == int(lines) || rows == int(lines) - 1))
        << rows << " of " << lines;
    EXPECT_EQ(doc.m_nPoints2, 8);
    auto expectCurrents = [&](const float* image, const char* where) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 8; ++x) {
                const double want = 5e-10;
                ASSERT_NEAR(image[y * 512 + x], want, want * 0.01) << where << " " << x << "," << y;
            }
    };
    expectCurrents(doc.m_pfImage2, "run");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(doc.m_pfImage[y * 512 + x], 0.0f) << "the pattern at " << x << "," << y;

    // The colour scale the window draws is that of the currents.
    int scaleLabels = 0;
    for (const auto& t : vnk::test::DrawnTexts(s)) {
        const double v = std::atof(t.c_str());
        scaleLabels += std::fabs(v - 5e-10) < 5e-12;
    }
    EXPECT_GE(scaleLabels, 1) << "no label of the colour scale near 5e-10 A";

    vnk::test::TempFolder folder;
    const std::string saved = folder.Path() + "/spc";
    auto previous = DataFileDialogs::SetResponder([&](const SFileDialogRequest&) {
        SFileDialogResult r;
        r.bOk = true;
        r.paths = {saved};
        return r;
    });
    ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
    DataFileDialogs::SetResponder(previous);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(saved + ".bin", bytes));
    auto back = std::make_unique<CDataFile>(1 << 17);
    back->m_nFileId = kDataFileId;
    ASSERT_EQ(back->ReadBytes(bytes), 1);
    EXPECT_EQ(back->m_nPoints3, rows) << "rows not reached are stored";
    expectCurrents(back->m_pfImage2, "file");
}

} // namespace
