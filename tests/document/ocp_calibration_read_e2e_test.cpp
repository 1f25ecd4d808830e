// The open-circuit potential over a line that damages the converter calibration's reply: the
// Control menu's Open Circuit Potential and a run that takes its Init E from it either give
// the potential a clean line gives or are refused with the reason, never a potential measured
// with no calibration.
#include "document/CRoDoc.h"
#include "document/CellDialogHost.h"
#include "document/TechniqueId.h"
#include "run/RunErrors.h"
#include "support/DocumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct OcpShown : CCellDialogs {
    std::vector<float> potentials;
    int RunOcp(SOcpValues& v) override
    {
        potentials.push_back(v.potential);
        return vnk::IDCANCEL;
    }
};

class OcpCalibrationRead : public vnk::test::DocumentOnInstrument {
protected:
    void SetUp() override
    {
        DocumentOnInstrument::SetUp();
        CCellDialogs::Install(&shown);
    }
    void TearDown() override
    {
        CCellDialogs::Install(nullptr);
        DocumentOnInstrument::TearDown();
    }
    void Start(const char* seed)
    {
        ResetRunGlobals();
        std::vector<std::string> args = {"--resistor", "10000", "--ocp",  "0.25",
                                         "--speed",    "20",    "--baud", "115200"};
        if (*seed) args.insert(args.end(), {"--garble-code", "112", "--seed", seed});
        StartOnPort(args);
    }
    // Control > Open Circuit Potential: the potential its dialog shows, NAN when none is.
    float ControlOcp()
    {
        shown.potentials.clear();
        doc->OnOpenCircuitPotential();
        return shown.potentials.empty() ? NAN : shown.potentials[0];
    }
    // An LSV from the open-circuit potential to 0.5 V; its Init E is 0.7 V until measured.
    void RunFromOcp()
    {
        doc->m_nTechnique = TECH_LSV;
        doc->m_bOcpAsInitE = 1;
        doc->m_fInitE = 0.7f;
        doc->m_fFinalE = 0.5f;
        doc->m_fScanRate = 1;
        doc->m_fSampleInterval = 0.01f;
        doc->m_fQuietTime = 0;
        doc->m_bAutoSens = 0;
        doc->m_nSensitivityIndex = 3;
        doc->m_fSensitivity = 1e-4f;
        doc->OnRunExperiment();
        if (doc->m_bRunning) doc->DoRunExperiment(nullptr);
    }
    OcpShown shown;
};

TEST_F(OcpCalibrationRead, APotentialIsMeasuredOnlyWithTheRecordRead)
{
    Start("");
    const float clean = ControlOcp();
    ASSERT_FALSE(std::isnan(clean));
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    // Half a converter code of the potential channel's 10 V scale.
    const double code = 10.0 / 32768;
    int refused = 0, measured = 0;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(seed);
        Start(seed);
        const float v = ControlOcp();
        if (std::isnan(v)) {
            ++refused;
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kCalibrationUnreadOcpText});
        } else {
            ++measured;
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            EXPECT_NEAR(v, clean, code / 2) << "a potential measured with no calibration";
        }

        Start(seed);
        RunFromOcp();
        if (doc->m_bRunFailed) {
            EXPECT_EQ(doc->m_fInitE, 0.7f) << "Init E taken from a potential with no calibration";
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kCalibrationUnreadText});
        } else {
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            EXPECT_NEAR(doc->m_fInitE, clean, 0.0005 + code / 2);
            EXPECT_GT(doc->m_nPoints, 0);
        }
    }
    EXPECT_GT(measured, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
