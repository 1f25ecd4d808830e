// Control > iR Compensation... against vnk-instrument with a 100 ohm / 1 uF cell: the step
// test measures the resistance and the RC constant and finds the compensation level; the
// results reach the document only on OK.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "run/calibration/IrCompTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::Select;
using vnk::test::Text;

class IrCompensationOn : public ::testing::Test {
protected:
    explicit IrCompensationOn(std::vector<std::string> args) : s(std::move(args)) {}
    void SetUp() override
    {
        ASSERT_TRUE(s.Started()) << s.Error();
        CRoDoc& doc = s.Doc();
        doc.m_nTechnique = 0;
        doc.m_nSensitivityIndex = 2; // 1e-3 A/V: a 10 mA range for the 0.5 mA step
        doc.m_bIrCompAuto = 1;
        doc.m_bIrTestDone = 0;
    }

    std::string Answer(const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect("iR", ModalScript::TitleIs("iR Compensation"), act);
        QAction* a = MenuAction(s.Frame(), "&Control", "&iR Compensation...");
        if (!a || !a->isEnabled()) return "no enabled item";
        a->trigger();
        return script.Done() ? std::string() : script.Report();
    }

    GuiSession s;
};

class IrCompensation : public IrCompensationOn {
protected:
    IrCompensation() : IrCompensationOn({"--rc", "100,1e-6", "--speed", "20"}) {}
};

// The same cell behind an instrument that misses every fifth handshake, as a busy one does.
class IrCompensationOnABusyInstrument : public IrCompensationOn {
protected:
    IrCompensationOnABusyInstrument()
        : IrCompensationOn({"--rc", "100,1e-6", "--speed", "20", "--drop-sync", "5"})
    {
    }
};

} // namespace

// Each command of the test is retried as the command senders retry theirs: no capture is left
// out, so the test measures the cell as it does over a steady line.
TEST_F(IrCompensationOnABusyInstrument, MissedHandshakesLeaveNoMeasurementOut)
{
    double r = 0, rc = 0, level = -1;
    std::vector<std::string> said;
    EXPECT_EQ(Answer([&](QWidget& w) {
                  s.Boxes().Clear();
                  Click(w, 367);
                  said = s.Boxes().Texts();
                  r = std::atof(Text(w, 370).c_str());
                  rc = std::atof(Text(w, 371).c_str());
                  level = std::atof(Text(w, 353).c_str());
                  Click(w, 2);
              }),
              "");
    EXPECT_TRUE(said.empty()) << said.front();
    EXPECT_NEAR(r, 100, 5);
    EXPECT_NEAR(rc, 100, 10);
    EXPECT_GE(level, 90);
    EXPECT_LE(level, 100);
}

TEST_F(IrCompensation, TheStepTestMeasuresTheCellAndOkKeepsTheResults)
{
    CRoDoc& doc = s.Doc();
    double r = 0, rc = 0, level = -1;
    Qt::CheckState before = Qt::Unchecked;
    // Cancel after a test: nothing reaches the document.
    EXPECT_EQ(Answer([&](QWidget& w) {
                  before = Control<QCheckBox>(w, 372)->checkState();
                  Click(w, 372); // automatic without a test: no meaning yet, nothing changes
                  EXPECT_EQ(Control<QCheckBox>(w, 372)->checkState(), Qt::PartiallyChecked);
                  Click(w, 367);
                  r = std::atof(Text(w, 370).c_str());
                  rc = std::atof(Text(w, 371).c_str());
                  level = std::atof(Text(w, 353).c_str());
                  EXPECT_EQ(Control<QCheckBox>(w, 372)->checkState(), Qt::Checked);
                  Click(w, 2);
              }),
              "");
    EXPECT_EQ(before, Qt::PartiallyChecked);
    EXPECT_NEAR(r, 100, 5);
    EXPECT_NEAR(rc, 100, 10);
    EXPECT_GE(level, 90);
    EXPECT_LE(level, 100);
    EXPECT_EQ(doc.m_bIrTestDone, 0);
    EXPECT_EQ(doc.m_fIrMeasuredOhm, 0.0f);
    // The test left the cell off and the compensation at zero; its frames went out.
    s.Instrument().WaitFor(
        [](const vnk::test::TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == 1; },
        30000);
    const auto trace = s.Instrument().Trace();
    EXPECT_FALSE(Select(trace, "CMD", 44).empty());
    EXPECT_FALSE(Select(trace, "CMD", 45).empty());
    ASSERT_FALSE(Select(trace, "CMD", 1).empty());
    EXPECT_GT(Select(trace, "CMD", 1).back().ms, Select(trace, "CMD", 45).back().ms);

    EXPECT_EQ(Answer([&](QWidget& w) {
                  Click(w, 367);
                  Click(w, 1);
              }),
              "");
    EXPECT_EQ(doc.m_bIrTestDone, 1);
    EXPECT_EQ(doc.m_bIrCompNextRun, 1);
    EXPECT_NEAR(doc.m_fIrMeasuredOhm, 100, 5);
    EXPECT_NEAR(doc.m_fIrTestRC, 100, 10);
    EXPECT_GE(doc.m_fIrTestCompLevel, 90);

    // Opened again, the results are shown as stored.
    EXPECT_EQ(Answer([&](QWidget& w) {
                  EXPECT_EQ(Text(w, 370), CIrCompTest::OneDecimal(doc.m_fIrMeasuredOhm));
                  EXPECT_EQ(Control<QCheckBox>(w, 372)->checkState(), Qt::Checked);
                  Click(w, 2);
              }),
              "");
}

// The test holds the connected cell at Test E, its step around it, from the cell switch to
// the cell-off that ends the test: the scan converter rests at its mid-scale word (0 V), and
// the test potential is the bias converter's.
TEST_F(IrCompensation, TheConnectedCellStaysWithinTheStepOfTestE)
{
    const double step = 0.05;
    for (const char* testE : {"0", "0.3"}) {
        SCOPED_TRACE(testE);
        const size_t mark = s.Instrument().Trace().size();
        EXPECT_EQ(Answer([&](QWidget& w) {
                      vnk::test::Type(w, 368, testE);
                      vnk::test::Type(w, 154, "0.05");
                      Click(w, 367);
                      Click(w, 2);
                  }),
                  "");
        ASSERT_TRUE(s.Instrument().WaitFor(
            [](const vnk::test::TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == 1; },
            30000));
        const auto all = s.Instrument().Trace();
        const std::vector<vnk::test::TraceEntry> trace(all.begin() + long(mark), all.end());
        int connected = 0;
        for (const auto& e : trace) {
            if (e.kind != "CELL" || e.Int("on") != 1) continue;
            ++connected;
            EXPECT_NEAR(std::strtod(e.Field("e").c_str(), nullptr), std::atof(testE), step)
                << e.line;
        }
        EXPECT_GT(connected, 0);
        ASSERT_FALSE(Select(trace, "CMD", kCmdScanDac).empty());
        EXPECT_EQ(Select(trace, "CMD", kCmdScanDac).front().Words(), std::vector<int>{32768});
        ASSERT_FALSE(Select(trace, "CELL").empty());
        EXPECT_EQ(Select(trace, "CELL").back().Int("on"), 0);
    }
}

TEST_F(IrCompensation, ManualModeSetsTheScaleAndASilentInstrumentFailsTheTest)
{
    CRoDoc& doc = s.Doc();
    ASSERT_TRUE(s.Instrument().Control("mute"));
    EXPECT_EQ(Answer([&](QWidget& w) {
                  s.Boxes().Clear();
                  Click(w, 367);
                  EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Link failed."});
                  EXPECT_EQ(Text(w, 370), "");
                  Control<QRadioButton>(w, 202)->click();
                  Control<QLineEdit>(w, 373)->setText("150");
                  Click(w, 1);
              }),
              "");
    EXPECT_EQ(doc.m_bIrCompAuto, 0);
    EXPECT_EQ(doc.m_fIrCompManualOhm, 150.0f);
    // Range 3: the feedback resistance is 1 kohm, a tenth of it is below 150 ohm.
    EXPECT_EQ(doc.m_nIrCompRange, 3);
    EXPECT_EQ(doc.m_nIrSetting2, 1);
}

TEST(IrCompTestFit, LogTransientAndTexts)
{
    // ln x = c + m t over the points given.
    std::vector<double> t = {1, 2, 3, 4}, y = {5, 3, 1, -1};
    double m = 0, c = 0;
    ASSERT_TRUE(CIrCompTest::FitLogTransient(t, y, 0, 4, m, c));
    EXPECT_DOUBLE_EQ(m, -2);
    EXPECT_DOUBLE_EQ(c, 7);
    // A flat transient has no slope: the test reports it instead of an RC of 1/0.
    std::vector<double> flat = {2, 2, 2, 2};
    EXPECT_FALSE(CIrCompTest::FitLogTransient(t, flat, 0, 4, m, c));
    EXPECT_EQ(CIrCompTest::RcText(12000, true), ">10000");
    EXPECT_EQ(CIrCompTest::RcText(12000, false), "12000.0");
    EXPECT_EQ(CIrCompTest::RangeSensitivity(9, 0), 0.0);
    EXPECT_DOUBLE_EQ(CIrCompTest::RangeSensitivity(2, 3), 1e-3);
}
