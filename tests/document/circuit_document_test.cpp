// The document's side of the circuit editor: the circuit kept with a data file is checked
// before the editor takes it, Fitting refuses what it cannot fit, and a simulated spectrum
// is stamped as the data of this build's model.
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "settings/ProcessGlobals.h"
#include "sim/CircuitElements.h"
#include "support/PromptRecorder.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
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

// A simulated spectrum taken as the present data carries this build's model stamps.
TEST(CircuitDocument, ASimulationIsStampedAsARunOfThisModel)
{
    auto doc = std::make_unique<CRoDoc>();
    doc->m_nTechnique = TECH_IMP;
    CImpSim& s = doc->m_impSim;
    s.m_nFreqCount = 3;
    for (int i = 0; i < 3; ++i) s.m_fOmega[i] = 10.0f * float(i + 1);
    s.StoreResult(1);
    doc->m_nDataModel = doc->m_nDataDataModel = doc->m_nModel + 7;
    doc->m_nDataModelExt = g_nModelExt + 3;
    doc->TakeImpSimResult();
    EXPECT_EQ(doc->m_nPoints, 3);
    EXPECT_EQ(doc->m_nDataModel, doc->m_nModel);
    EXPECT_EQ(doc->m_nDataDataModel, doc->m_nModel);
    EXPECT_EQ(doc->m_nDataModelExt, g_nModelExt);
}

} // namespace
