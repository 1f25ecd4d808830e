// Retrieve against vnk-instrument: the retrieve file a cyclic voltammogram wrote as it went
// gives back exactly the run's points, by command and in a new document; a retrieved
// differential pulse or square-wave scan carries the step and polarity its run settled, so
// its listing finds the peaks the run gave.
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/DataListing.h"
#include "support/DocumentFixture.h"
#include "support/KilledRun.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using RetrieveOnInstrument = vnk::test::DocumentOnInstrument;

TEST_F(RetrieveOnInstrument, RetrievedDataEqualTheRunsPoints)
{
    StartFound(vnk::test::CellOptions());
    ASSERT_TRUE(doc->IsUsable());

    vnk::test::PointRunAt(false);
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = host.Run([](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = TECH_CV;
        e.m_fInitE = 0;
        e.m_fHighE = 0.3f;
        e.m_fLowE = -0.3f;
        e.m_fScanRate = 0.2f;
        e.m_fSampleInterval2 = 0.002f;
        e.m_fSegments = e.m_fCycles = 2;
        e.m_fInitPN = 1;
        e.m_fSensitivity = 1e-5f;
        e.m_nSensIndex = 4;
        e.m_fQuietTime = 0;
        e.m_link.OpenPort();
    });
    ResetRunGlobals();
    CloseComPort();
    ASSERT_EQ(r.returned, 1);
    ASSERT_GT(r.points, 100);

    boxes.Clear();
    doc->OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    auto same = [&](CRoDoc& d) {
        EXPECT_EQ(d.m_strDataTitle, "Retrieval Unsaved");
        EXPECT_EQ(d.m_nDataTechnique, TECH_CV);
        EXPECT_FLOAT_EQ(d.m_fDataHighE, 0.3f);
        EXPECT_FLOAT_EQ(d.m_fDataScanRate, 0.2f);
        ASSERT_EQ(d.m_nDataPoints, r.points);
        for (int i = 0; i < r.points; ++i) {
            ASSERT_EQ(d.m_pfX[i], r.x[size_t(i)]) << i;
            ASSERT_EQ(d.m_pfY[i], r.y[size_t(i)]) << i;
        }
    };
    same(*doc);
    // The first document of a start after that run was killed retrieves it by itself while the
    // option is on (kept in the settings file that the new document reads).
    doc->WriteConfig(false);
    vnk::test::LeaveRunUnderWay();
    auto fresh = std::make_unique<CRoDoc>();
    same(*fresh);
}

// The value after `prefix` in the first line of the block under `heading` ("" heading: the
// first block); NAN when there is none.
double ValueUnder(const std::vector<std::string>& lines, const std::string& heading,
                  const std::string& prefix)
{
    size_t k = 0;
    if (!heading.empty()) {
        while (k < lines.size() && lines[k] != heading) ++k;
        ++k;
    }
    for (; k < lines.size() && !lines[k].empty(); ++k)
        if (lines[k].rfind(prefix, 0) == 0) return std::atof(lines[k].c_str() + prefix.size());
    return NAN;
}

TEST_F(RetrieveOnInstrument, RetrievedPulseScansGiveThePeaksOfTheirRun)
{
    StartFound(vnk::test::CellOptions());
    ASSERT_TRUE(doc->IsUsable());
    vnk::test::PointRunAt(false);
    g_bRetrieveEnabled = 1;
    // The couple's E0 is 0.2 V: the square-wave difference peaks there, the differential
    // pulse half its 50 mV amplitude below. Anodic currents are negative here; the stored
    // square-wave net, first half minus second, has the sign of the opposite scan's current.
    const struct {
        int technique;
        float amplitude;
        const char* heading;
        double ep;
        double ipSign;
    } scans[] = {{TECH_DPV, 0.05f, "", 0.175, -1}, {TECH_SWV, 0.025f, "Difference:", 0.2, 1}};
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.technique);
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = scan.technique;
            e.m_fInitE = -0.1f;
            e.m_fFinalE = 0.5f;
            e.m_fIncrE = 0.004f;
            e.m_fAmplitude = scan.amplitude;
            e.m_fFrequency = 15;
            e.m_fPulseWidth = 0.05f;
            e.m_fSampleWidth = 0.0167f;
            e.m_fPulsePeriod = 0.2f;
            e.m_fSensitivity = 1e-5f;
            e.m_nSensIndex = 4;
            e.m_fQuietTime = 0;
            e.m_bCathodicPositive = 1;
            e.m_fCycles = e.m_fSegments = 1;
            e.m_link.OpenPort();
        });
        ResetRunGlobals();
        CloseComPort();
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 150);

        boxes.Clear();
        doc->OnRetrieve();
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_EQ(doc->m_nDataPoints, r.points);
        EXPECT_FLOAT_EQ(doc->m_fDataSampleInterval, 0.004f); // the potential step of the scan
        EXPECT_FLOAT_EQ(doc->m_fDataInitPN, 1);              // scanned positive

        // The results of the listing, as the saved retrieved data give them.
        const std::string path = folder.File("retrieved.bin");
        ASSERT_TRUE(doc->OnSaveDocument(path));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(vnk::ReadFileBytes(path, bytes));
        CDataFile file(doc->m_nArrayLength);
        file.m_nFileId = kDataFileId;
        ASSERT_EQ(file.ReadBytes(bytes), 1);
        const std::vector<std::string> lines = vnk::test::ResultsListing(file);
        EXPECT_NEAR(ValueUnder(lines, scan.heading, "Ep = "), scan.ep, 0.008);
        EXPECT_GT(scan.ipSign * ValueUnder(lines, scan.heading, "ip = "), 1e-5); // 10 uA and more
    }
}

} // namespace
