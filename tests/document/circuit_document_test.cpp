// The document's side of the circuit editor: the circuit kept with a data file is checked
// before the editor takes it, Fitting refuses what it cannot fit, and a simulated spectrum
// is stamped as the data of this build's model.
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "sim/CircuitElements.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <climits>
#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace circuit;

// A data file's circuit R0-(R1||C1) as a simulation leaves it.
std::unique_ptr<CDataFile> FileWithCircuit()
{
    auto f = std::make_unique<CDataFile>(64);
    CircuitElementRecord nodes[kMaxNodes];
    CircuitWireRecord wires[kMaxWires];
    nodes[1].nType = kLeftTerminalType;
    nodes[2].nType = kRightTerminalType;
    const int32_t types[] = {CET_RESISTOR, CET_RESISTOR, CET_CAPACITOR};
    for (int k = 3; k <= 5; ++k) {
        InitInsertedElement(nodes[k], types[k - 3]);
        nodes[k].x = k == 3 ? 2000 : 5000;
        nodes[k].y = k == 4 ? 6000 : k == 5 ? 4000 : 5000;
    }
    const int32_t ends[][2] = {{1, -3}, {3, -4}, {3, -5}, {4, -2}, {5, -2}};
    int w = 0;
    for (const auto& e : ends) {
        ++w;
        wires[w].nEndA = e[0], wires[w].nEndB = e[1], wires[w].nCorners = 2;
        for (int i = 0; i < 2; ++i) {
            CircuitElementRecord& n = nodes[e[i] < 0 ? -e[i] : e[i]];
            if (e[i] < 0) n.left[++n.nLeft] = e[1 - i];
            else n.right[++n.nRight] = e[1 - i];
        }
    }
    f->m_nCircuitNodes = 5;
    f->m_nCircuitWires = 5;
    for (int k = 1; k <= 5; ++k) StoreElement(nodes[k], f->m_aElements[k]);
    for (int k = 1; k <= 5; ++k) StoreWire(wires[k], f->m_aWires[k]);
    return f;
}

// Each damage the check must catch: the circuit is dropped, the user told, and the data's
// circuit copy left empty; the undamaged copy is taken whole.
TEST(CircuitDocument, TheDataFilesCircuitIsCheckedBeforeTheEditorTakesIt)
{
    const struct {
        const char* name;
        std::function<void(CDataFile&)> damage;
    } cases[] = {
        {"sound", [](CDataFile&) {}},
        {"a position near the integer limit",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aElements[4], 16, INT_MAX - 100); }},
        {"a wire corner near the integer limit",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aWires[2], 12 + 8, INT_MIN + 5); }},
        {"a wire end beyond the nodes",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aWires[3], 4, -9); }},
        {"a list entry beyond the nodes",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aElements[3], 112 + 4, 12); }},
        {"a list count beyond its slots",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aElements[3], 192, 25); }},
        {"an unknown element type",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aElements[5], 12, 42); }},
        {"a parameter count of 7",
         [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aElements[5], 24, 7); }},
        {"no corners", [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aWires[1], 8, 0); }},
        {"too many corners", [](CDataFile& f) { CDataFile::SetRecordInt(f.m_aWires[1], 8, 25); }},
        {"too many nodes", [](CDataFile& f) { f.m_nCircuitNodes = 20; }},
        {"too many wires", [](CDataFile& f) { f.m_nCircuitWires = 41; }},
        {"a terminal's list count below zero in a copy without elements",
         [](CDataFile& f) {
             f.m_nCircuitNodes = 2;
             f.m_nCircuitWires = 0;
             CDataFile::SetRecordInt(f.m_aElements[1], 192, -3);
         }},
        {"a terminal's list entry beyond the nodes in a copy without elements",
         [](CDataFile& f) {
             f.m_nCircuitNodes = 1;
             f.m_nCircuitWires = 0;
             CDataFile::SetRecordInt(f.m_aElements[2], 108, 1);
             CDataFile::SetRecordInt(f.m_aElements[2], 112 + 4, 7);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = FileWithCircuit();
        c.damage(*f);
        auto doc = std::make_unique<CRoDoc>();
        vnk::test::PromptRecorder boxes;
        doc->TakeCircuit(*f);
        const CImpSim& s = doc->m_impSim;
        if (std::string(c.name) == "sound") {
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_EQ(s.m_nNodes, 5);
            EXPECT_EQ(s.m_nWires, 5);
            EXPECT_TRUE(s.IsComplete());
            EXPECT_EQ(s.m_elements[5].nType, CET_CAPACITOR);
            continue;
        }
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "The circuit kept with this data file is damaged: the "
                                    "spectrum is shown without it.");
        EXPECT_EQ(s.m_nNodes, 2);
        EXPECT_EQ(s.m_nWires, 0);
        EXPECT_EQ(doc->m_nCircuitNodes, 2);
        EXPECT_EQ(doc->m_nCircuitWires, 0);
        EXPECT_EQ(s.m_elements[1].x, 300);
        EXPECT_EQ(s.m_elements[2].x, 9600);
    }
    // Data without a circuit are no damage.
    CDataFile plain(64);
    auto doc = std::make_unique<CRoDoc>();
    vnk::test::PromptRecorder boxes;
    doc->TakeCircuit(plain);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(doc->m_impSim.m_nNodes, 2);
}

// R0 = 10 ohm, then five branches side by side from its right connector to the right
// terminal: 100 ohm, 200 ohm, 1 uF, 400 ohm, 10 uF. R0's right list holds five entries, one
// more than the data's copy of the record keeps.
void BuildFiveBranches(CImpSim& s)
{
    s.ClearCircuit();
    InitInsertedElement(s.m_elements[3], CET_RESISTOR);
    s.m_elements[3].fParam[0] = 10.0f;
    s.m_elements[3].x = 1500, s.m_elements[3].y = 5000;
    const int32_t types[] = {CET_RESISTOR, CET_RESISTOR, CET_CAPACITOR, CET_RESISTOR,
                             CET_CAPACITOR};
    const float values[] = {100.0f, 200.0f, 1e-6f, 400.0f, 1e-5f};
    for (int k = 0; k < 5; ++k) {
        CircuitElementRecord& e = s.m_elements[4 + k];
        InitInsertedElement(e, types[k]);
        e.fParam[0] = values[k];
        e.x = 5000, e.y = 2000 + 1500 * k;
    }
    s.m_nNodes = 8;
    std::vector<std::pair<int32_t, int32_t>> ends = {{1, -3}};
    for (int k = 4; k <= 8; ++k) ends.push_back({3, -k});
    for (int k = 4; k <= 8; ++k) ends.push_back({k, -2});
    for (const auto& [a, b] : ends) {
        CircuitWireRecord& w = s.m_wires[++s.m_nWires];
        w.nEndA = a, w.nEndB = b, w.nCorners = 1;
        for (const auto& [at, to] : {std::pair{a, b}, std::pair{b, a}}) {
            CircuitElementRecord& n = s.m_elements[at < 0 ? -at : at];
            if (at < 0) n.left[++n.nLeft] = to;
            else n.right[++n.nRight] = to;
        }
    }
    for (int w = 1; w <= s.m_nWires; ++w) s.RouteWire(w);
    s.m_fLowFreq = 1.0f;
    s.m_fHighFreq = 10000.0f;
    s.m_nPointsPerDecade = 5;
    s.m_bOwnFreqSettings = 1;
}

// Saved with its data and opened again, the circuit is the one drawn: not refused as
// damaged, all five branches back, and it simulates the same spectrum.
TEST(CircuitDocument, FiveBranchesOnOneConnectorComeBackWithTheSavedData)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    g_nDataLengthSetting = 0;
    vnk::test::PromptRecorder boxes;
    auto doc = std::make_unique<CRoDoc>();
    doc->m_nTechnique = TECH_IMP;
    CImpSim& s = doc->m_impSim;
    BuildFiveBranches(s);
    ASSERT_TRUE(s.IsComplete());
    ASSERT_EQ(s.m_elements[3].nRight, 5);
    ASSERT_EQ(s.Simulate(), 1);
    s.StoreResult(1);
    doc->TakeImpSimResult();
    const int n = doc->m_nPoints;
    ASSERT_EQ(n, 20); // four decades of five points
    // The spectrum by hand: 10 + 1 / (1/100 + 1/200 + jwC1 + 1/400 + jwC2).
    const auto expected = [](double hz) {
        const double w = 2 * 3.14159265358979 * hz;
        const std::complex<double> y(1.0 / 100 + 1.0 / 200 + 1.0 / 400, w * (1e-6 + 1e-5));
        return 10.0 + 1.0 / y;
    };
    for (int i = 0; i < n; ++i) {
        const std::complex<double> z = expected(doc->m_pfX[i]);
        EXPECT_NEAR(doc->m_pfY[i], z.real(), 1e-5 * std::abs(z)) << i;
        EXPECT_NEAR(doc->m_pfY[n + i], z.imag(), 1e-5 * std::abs(z)) << i;
    }
    const std::string path = folder.File("five branches.bin");
    ASSERT_TRUE(doc->OnSaveDocument(path));

    auto again = std::make_unique<CRoDoc>();
    boxes.Clear();
    ASSERT_TRUE(again->OnOpenDocument(path));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    CImpSim& t = again->m_impSim;
    ASSERT_EQ(t.m_nNodes, 8);
    ASSERT_EQ(t.m_nWires, 11);
    ASSERT_EQ(t.m_elements[3].nRight, 5);
    EXPECT_EQ(std::vector<int32_t>(t.m_elements[3].right + 1, t.m_elements[3].right + 6),
              (std::vector<int32_t>{-4, -5, -6, -7, -8}));
    ASSERT_TRUE(t.IsComplete());
    t.m_fLowFreq = 1.0f;
    t.m_fHighFreq = 10000.0f;
    t.m_nPointsPerDecade = 5;
    ASSERT_EQ(t.Simulate(), 1);
    ASSERT_EQ(t.m_nFreqCount, n);
    for (int i = 0; i < n; ++i) {
        const std::complex<double> z = expected(double(t.m_fOmega[i]) / (2 * 3.14159265358979));
        EXPECT_NEAR(t.m_fZreSim[i], z.real(), 1e-5 * std::abs(z)) << i;
        EXPECT_NEAR(t.m_fZimSim[i], z.imag(), 1e-5 * std::abs(z)) << i;
    }
}

// Fitting without data, and on a circuit that does not join the terminals.
TEST(CircuitDocument, FittingRefusesWithoutDataOrACompleteCircuit)
{
    auto doc = std::make_unique<CRoDoc>();
    vnk::test::PromptRecorder boxes;
    doc->m_nTechnique = TECH_IMP;
    doc->m_bCircuitMode = 1;
    doc->m_nPoints = 0;
    EXPECT_TRUE(doc->OnCommand(32957));
    doc->m_nPoints = 10;
    EXPECT_TRUE(doc->OnCommand(32957));
    const std::vector<std::string> expected = {"No data available.", "Invalid circuit!"};
    EXPECT_EQ(boxes.Texts(), expected);
    EXPECT_FALSE(doc->m_impSim.IsFitRunning());
}

// A simulated spectrum taken as the present data carries this build's model stamps and is
// titled as a simulation: the measurement it replaces on the screen keeps its file, and a
// save asks for a name.
TEST(CircuitDocument, ASimulationIsStampedAsARunOfThisModelAndTitledAsASimulation)
{
    auto doc = std::make_unique<CRoDoc>();
    doc->m_nTechnique = TECH_IMP;
    CImpSim& s = doc->m_impSim;
    s.m_nFreqCount = 3;
    for (int i = 0; i < 3; ++i) s.m_fOmega[i] = 10.0f * float(i + 1);
    s.StoreResult(1);
    doc->m_nDataModel = doc->m_nDataDataModel = doc->m_nModel + 7;
    doc->m_nDataModelExt = g_nModelExt + 3;
    doc->m_strDataTitle = "imp1"; // the measured spectrum opened from imp1.bin
    doc->m_bDataSaved = 1;
    doc->m_bTitleChanged = 0;
    doc->TakeImpSimResult();
    EXPECT_EQ(doc->m_strDataTitle, "Sim Unsaved");
    EXPECT_EQ(doc->m_bDataSaved, 0);
    EXPECT_EQ(doc->m_bTitleChanged, 1);
    EXPECT_EQ(doc->m_nPoints, 3);
    EXPECT_EQ(doc->m_nDataModel, doc->m_nModel);
    EXPECT_EQ(doc->m_nDataDataModel, doc->m_nModel);
    EXPECT_EQ(doc->m_nDataModelExt, g_nModelExt);
}

} // namespace
