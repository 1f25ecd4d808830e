// The circuit editor's results kept in data files, through the menus on the X server's
// screen: a circuit with five branches on one connector, simulated and saved with File >
// Save As..., comes back whole with File > Open... and simulates the same spectrum; a
// simulation made from a measured spectrum is titled as one, so that File > Save As...
// proposes a name of its own and the measurement's file stays as it was.
#include "CircuitEditor.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"

#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace {

using vnk::test::CircuitEditor;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

constexpr double kPi = 3.14159265358979;

class CircuitFilesOnScreen : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_files.isValid());
        StartSession({"--speed", "25"});
    }
    std::string File(const char* name) const { return (m_files.path() + "/" + name).toStdString(); }
    void SaveAs(const std::string& path)
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, TypeFileName(QString::fromStdString(path)));
        ASSERT_TRUE(m_session->ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    void Open(const std::string& path)
    {
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(QString::fromStdString(path)));
        ASSERT_TRUE(m_session->ChooseMenu("File", "Open..."));
        ASSERT_TRUE(script.Done()) << script.Report();
        Settle(200);
    }
    void EnterEditor()
    {
        ASSERT_EQ(m_session->Doc().m_nTechnique, TECH_IMP);
        ASSERT_TRUE(m_session->ChooseMenu("Sim", "Mechanism..."));
        Settle(150);
        ASSERT_TRUE(m_session->Doc().m_bCircuitMode);
    }

    QTemporaryDir m_files;
};

// R0 of 1 ohm, then from its right connector five branches to the right terminal: 1 ohm,
// 1 ohm, 1 uF, 1 ohm, 1 uF (the values elements are inserted with).
std::complex<double> FiveBranches(double hz)
{
    return 1.0 + 1.0 / std::complex<double>(3.0, 2 * kPi * hz * 2e-6);
}

TEST_F(CircuitFilesOnScreen, FiveBranchesOnOneConnectorReopenWithTheSavedSpectrum)
{
    GuiSession& s = *m_session;
    vnk::test::ChooseImpedance(s, 0);
    EnterEditor();
    CircuitEditor e(s);
    CImpSim& c = s.Doc().m_impSim;
    e.Place(CircuitEditor::kResistance, 1500, 5000);
    const int rows[] = {2000, 3500, 5000, 6500, 8000};
    const unsigned kinds[] = {CircuitEditor::kResistance, CircuitEditor::kResistance,
                              CircuitEditor::kCapacitance, CircuitEditor::kResistance,
                              CircuitEditor::kCapacitance};
    for (int k = 0; k < 5; ++k) e.Place(kinds[k], 5000, rows[k]);
    ASSERT_EQ(c.m_nNodes, 8);
    e.Wire(400, 5000, 1400, 5000);
    for (int y : rows) e.Wire(1950, 5000, 4900, y);
    for (int y : rows) e.Wire(5450, y, 9500, 5000);
    ASSERT_EQ(c.m_nWires, 11);
    ASSERT_EQ(c.m_elements[3].nRight, 5);
    ASSERT_TRUE(c.IsComplete());
    ASSERT_EQ(e.Grid("100000", "1", "5"), "");
    ASSERT_TRUE(e.Button(CircuitEditor::kSimulate));
    CRoDoc& first = s.Doc();
    ASSERT_FALSE(first.m_bCircuitMode);
    const int n = first.m_nPoints;
    ASSERT_EQ(n, 25); // five decades of five points
    const std::vector<float> x(first.m_pfX, first.m_pfX + n), y(first.m_pfY, first.m_pfY + 2 * n);
    for (int k = 0; k < n; ++k) {
        const std::complex<double> z = FiveBranches(x[k]);
        EXPECT_NEAR(y[k], z.real(), 1e-5 * std::abs(z)) << k;
        EXPECT_NEAR(y[n + k], z.imag(), 1e-5 * std::abs(z)) << k;
    }
    const std::string path = File("five.bin");
    SaveAs(path);
    ASSERT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();

    // Closed and opened again: the circuit taken without a word, all five branches.
    ASSERT_TRUE(s.ChooseMenu("File", "Close"));
    Settle(200);
    Open(path);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    CRoDoc& again = s.Doc();
    ASSERT_EQ(again.GetPathName(), path);
    ASSERT_EQ(again.m_nPoints, n);
    EnterEditor();
    const CImpSim& t = again.m_impSim;
    ASSERT_EQ(t.m_nNodes, 8);
    ASSERT_EQ(t.m_nWires, 11);
    EXPECT_EQ(t.m_elements[3].nRight, 5);
    ASSERT_TRUE(t.IsComplete());
    // Simulate: the spectrum of the file once more, on the grid the file was made on.
    ASSERT_TRUE(CircuitEditor(s).Button(CircuitEditor::kSimulate));
    ASSERT_EQ(again.m_nPoints, n);
    for (int k = 0; k < n; ++k) {
        const std::complex<double> z = FiveBranches(again.m_pfX[k]);
        EXPECT_NEAR(again.m_pfY[k], z.real(), 1e-5 * std::abs(z)) << k;
        EXPECT_NEAR(again.m_pfY[n + k], z.imag(), 1e-5 * std::abs(z)) << k;
        EXPECT_FLOAT_EQ(again.m_pfX[k], x[k]) << k;
    }
    for (const std::string& text : s.Boxes().Texts()) ADD_FAILURE() << text;
}

TEST_F(CircuitFilesOnScreen, ASimulationFromAMeasuredSpectrumIsSavedUnderANameOfItsOwn)
{
    GuiSession& s = *m_session;
    // A measured spectrum of ten points, as a run leaves it.
    const std::string imp1 = File("imp1.bin");
    {
        CDataFile f(64);
        f.m_bReading = 0;
        f.m_nFileId = kDataFileId;
        f.m_nTechnique = TECH_IMP;
        f.m_nPoints = f.m_nLastPoint = 10;
        for (int i = 0; i < 10; ++i) {
            f.m_pfX[i] = 10.0f * float(i + 1);
            f.m_pfY[i] = 100.0f + float(i);
            f.m_pfY[10 + i] = -50.0f / float(i + 1);
        }
        ASSERT_TRUE(vnk::WriteFileBytes(imp1, f.WriteBytes()));
    }
    std::vector<uint8_t> measured;
    ASSERT_TRUE(vnk::ReadFileBytes(imp1, measured));
    Open(imp1);
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_strDataTitle, "imp1.bin");
    EnterEditor();
    CircuitEditor e(s);
    e.BuildRandles();
    ASSERT_TRUE(doc.m_impSim.IsComplete());
    ASSERT_TRUE(e.Button(CircuitEditor::kSimulate));
    ASSERT_FALSE(doc.m_bCircuitMode);
    EXPECT_EQ(doc.m_strDataTitle, "Sim Unsaved");
    EXPECT_EQ(doc.m_bDataSaved, 0);
    Settle(300); // the idle time that names the window
    EXPECT_TRUE(s.DocumentWindow()->windowTitle().contains("Sim Unsaved"))
        << s.DocumentWindow()->windowTitle().toStdString();

    // File > Save As... proposes the simulation's own name; taken as proposed, it is a new
    // file beside the measurement, which stays byte for byte.
    QString proposed;
    ModalScript script;
    script.Expect("save as", IsFileDialog, [&proposed](QWidget& w) {
        if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) proposed = edit->text();
        QMetaObject::invokeMethod(static_cast<QDialog*>(&w), "accept");
    });
    s.Boxes().Clear();
    ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(proposed.toStdString(), "Sim Unsaved");
    std::vector<uint8_t> after;
    ASSERT_TRUE(vnk::ReadFileBytes(imp1, after));
    EXPECT_EQ(after, measured);
    EXPECT_TRUE(vnk::FileExists(File("Sim Unsaved.bin")));
    EXPECT_EQ(doc.m_bDataSaved, 1);
}

} // namespace
