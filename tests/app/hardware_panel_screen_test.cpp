// The Hardware Test panel's calibrated read-outs on the screen, against vnk-instrument with
// each kind of cell attached and idle (the cell off, every output and switch at rest): the
// current channels read no current, EXT nothing, and REF the internal dummy cell at 0 V, not
// the cell's own rest potential, which reaches the input only through switch 92 as the
// open-circuit readings close it.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "hardware/CHardwareTestPanel814.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::ModalScript;
using P = CHardwareTestPanel814;

struct IdleCell {
    const char* name;
    std::vector<std::string> args;
    double ref; // V
};

class HardwarePanelOnScreen : public vnk::test::ScreenTest,
                              public ::testing::WithParamInterface<IdleCell> {};

TEST_P(HardwarePanelOnScreen, IdleCellReadsNoCurrentAndTheInternalDummyCell)
{
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--speed", "20"});
    GuiSession s(args);
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    std::string shown[4];
    ModalScript script;
    script.Expect("814", ModalScript::TitleIs("Hardware Test"), [&](QWidget& w) {
        auto& panel = static_cast<P&>(w);
        vnk::test::Click(w, P::kReadAdcs); // "Volt" is checked: calibrated volts
        const int ids[4] = {P::kI1, P::kI2, P::kRef, P::kExt};
        for (int k = 0; k < 4; ++k) shown[k] = vnk::test::Text(w, ids[k]);
        panel.OnCancel();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "Hardware Test Panel..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    const char* const names[4] = {"i1", "i2", "REF", "EXT"};
    const double expected[4] = {0, 0, GetParam().ref, 0};
    for (int k = 0; k < 4; ++k) {
        ASSERT_FALSE(shown[k].empty()) << names[k];
        ASSERT_EQ(shown[k].back(), 'V') << names[k] << " = " << shown[k];
        EXPECT_NEAR(std::stod(shown[k]), expected[k], 0.01) << names[k] << " = " << shown[k];
    }
}

const IdleCell kCells[] = {
    {"TestCircuit", {}, 0},
    {"Resistor", {"--resistor", "10000"}, 0},
    {"OpenCircuit", {"--ocp", "0.3"}, 0},
    {"Redox", {"--redox"}, 0}, // E0 0.2 V, resting 0.15 V below it
    {"Randles", {"--randles", "100,1000,1e-6"}, 0},
    {"Probe", {"--probe", "disk"}, 0},
};
std::string CellName(const ::testing::TestParamInfo<IdleCell>& i) { return i.param.name; }
INSTANTIATE_TEST_SUITE_P(Cells, HardwarePanelOnScreen, ::testing::ValuesIn(kCells), CellName);

} // namespace
