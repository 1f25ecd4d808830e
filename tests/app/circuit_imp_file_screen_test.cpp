// The circuit editor's own files through its toolbar on the X server's screen: Save .imp File
// writes the circuit drawn, Clear empties the editor, Read .imp File brings the circuit back
// element for element and wire for wire, and it simulates the spectrum of that circuit.
#include "CircuitEditor.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "sim/ImpFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnk::test::CircuitEditor;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

constexpr unsigned kImpClear = 32946, kImpRead = 32953, kImpSave = 32954;
constexpr double kImpFilePi = 3.14159265358979;

class ImpFileOnScreen : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_files.isValid());
        StartSession({"--speed", "25"});
    }
    // A toolbar button whose file dialog is given the path.
    void WithFile(CircuitEditor& e, unsigned button, const std::string& path)
    {
        ModalScript script;
        script.Expect("file", IsFileDialog, TypeFileName(QString::fromStdString(path)));
        ASSERT_TRUE(e.Button(button));
        ASSERT_TRUE(script.Done()) << script.Report();
        Settle(150);
    }

    QTemporaryDir m_files;
};

// The drawn circuit as the editor holds it: each element's name and first value, each
// wire's ends.
struct DrawnCircuit {
    std::vector<std::string> names;
    std::vector<float> values;
    std::vector<std::pair<int, int>> wires;
    bool operator==(const DrawnCircuit& o) const
    {
        return names == o.names && values == o.values && wires == o.wires;
    }
};

DrawnCircuit DrawnOf(const CImpSim& c)
{
    DrawnCircuit d;
    for (int k = 1; k <= c.m_nNodes; ++k) {
        d.names.push_back(c.m_elements[k].szName);
        d.values.push_back(c.m_elements[k].fParam[0]);
    }
    for (int w = 1; w <= c.m_nWires; ++w)
        d.wires.emplace_back(c.m_wires[w].nEndA, c.m_wires[w].nEndB);
    return d;
}

TEST_F(ImpFileOnScreen, SaveAndReadImpFileFromTheToolbarKeepTheCircuit)
{
    GuiSession& s = *m_session;
    vnk::test::ChooseImpedance(s, 0);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(150);
    ASSERT_TRUE(s.Doc().m_bCircuitMode);
    CircuitEditor e(s);
    CImpSim& c = s.Doc().m_impSim;
    e.BuildRandles();
    ASSERT_TRUE(c.IsComplete());
    ASSERT_EQ(c.m_nNodes, 5); // the two terminals and three elements
    ASSERT_EQ(c.m_nWires, 5);
    const DrawnCircuit drawn = DrawnOf(c);

    const std::string path = (m_files.path() + "/randles.imp").toStdString();
    WithFile(e, kImpSave, path);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(path, bytes));
    auto file = std::make_unique<circuit::ImpCircuit>();
    ASSERT_EQ(circuit::ReadImpBytes(bytes, *file), circuit::EImpRead::Ok);
    EXPECT_EQ(file->nNodes, 5);
    EXPECT_EQ(file->nWires, 5);

    ASSERT_TRUE(e.Button(kImpClear));
    Settle(100);
    ASSERT_LT(c.m_nNodes, 5);
    WithFile(e, kImpRead, path);
    EXPECT_TRUE(DrawnOf(c) == drawn);
    ASSERT_TRUE(c.IsComplete());

    // R0 + (R1 || C1) with the values the elements are inserted with: 1 ohm, 1 ohm, 1 uF.
    ASSERT_EQ(e.Grid("100000", "1", "5"), "");
    ASSERT_TRUE(e.Button(CircuitEditor::kSimulate));
    CRoDoc& d = s.Doc();
    const int n = d.m_nPoints;
    ASSERT_EQ(n, 25);
    for (int k = 0; k < n; ++k) {
        const std::complex<double> z =
            1.0 + 1.0 / std::complex<double>(1.0, 2 * kImpFilePi * double(d.m_pfX[k]) * 1e-6);
        EXPECT_NEAR(d.m_pfY[k], z.real(), 1e-5 * std::abs(z)) << k;
        EXPECT_NEAR(d.m_pfY[n + k], z.imag(), 1e-5 * std::abs(z)) << k;
    }
    for (const std::string& text : s.Boxes().Texts()) ADD_FAILURE() << text;
}

} // namespace
