// Setting commands that the instrument takes without a reply: it keeps their words for the
// cell model and the techniques, and follows the cell switch.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"
#include "probe/CmdSisecmLayer.h"
#include "timebase/CmdLvdt.h"

namespace {

struct Setting {
    uint16_t code;
    int count;
    const char* name;
};

// clang-format off
constexpr Setting kSettings[] = {
    {0, 1, "current range"}, {4, 1, "bias dac"}, {4, 2, "bias dac"},
    {5, 2, "second dac"}, {5, 8, "dac outputs"}, {6, 3, "filters"}, {8, 3, "gain switches"}, {9, 1, "adc range"}, {9, 2, "adc ranges"},
    {10, 12, "adc timing"}, {11, 1, "aux dac"}, {18, 1, "sample count"},
    {31, 0, "purge on"}, {32, 0, "purge off"}, {33, 1, "stir on"}, {34, 1, "stir off"},
    {35, 0, "knock"}, {38, 0, "aux mode on"}, {39, 0, "aux mode off"}, {40, 1, "galvanostat"},
    {41, 0, "potentiostat"}, {43, 1, "word 43"}, {46, 1, "ir mode"}, {47, 0, "ch1 current"},
    {48, 0, "ch1 potential"}, {57, 1, "unipolar dac"}, {64, 2, "accessory range"},
    {65, 0, "accessory reset"}, {74, 1, "potential range"}, {84, 1, "rotating disk"},
    {86, 1, "switch 86"}, {87, 1, "switch 87"}, {91, 1, "switch 91"}, {92, 1, "switch 92"},
    {94, 1, "switch 94"}, {95, 1, "switch 95"}, {116, 1, "potential filter"},
    {117, 1, "ie filter"}, {118, 1, "signal filter"}, {120, 1, "input config"},
    {121, 1, "ch2 current range"}, {122, 3, "ch2 gain"}, {123, 3, "ch2 e gain"},
    {126, 2, "ch2 filters"}, {113, 3, "dac trim"}, {115, -1, "monostable"}, {139, 0, "probe end"}, {145, 1, "fan"},
};
// clang-format on

struct SettingsRegistrar {
    SettingsRegistrar()
    {
        for (const Setting& s : kSettings)
            CommandRegistry::Instance().Register(s.code, s.count, s.name, TakeSetting);
    }
} const kRegisterSettings;

void CellSwitch(InstrumentSession& s, const CommandFrame& f, bool on)
{
    s.State().cellOn = on;
    EndSurfaceInterrogation(s.State()); // a surface-interrogation run ends with the cell off
}

// clang-format off
const CommandRegistrar kCellOff(kCmdCellOff, 0, "cell off",
    [](InstrumentSession& s, const CommandFrame& f) {
        CellSwitch(s, f, false);
        ExpectLvdtTable(s); // an LVDT run sends its excitation table after it
    });
const CommandRegistrar kCellOn(kCmdCellOn, 0, "cell on",
    [](InstrumentSession& s, const CommandFrame& f) { CellSwitch(s, f, true); });
const CommandRegistrar kCellOnAt(kCmdCellOnAtPotential, 2, "cell on at potential",
    [](InstrumentSession& s, const CommandFrame& f) { CellSwitch(s, f, true); });
const CommandRegistrar kCellOffDirect(kCmdCellOffDirect, 0, "cell off",
    [](InstrumentSession& s, const CommandFrame& f) { CellSwitch(s, f, false); });
// clang-format on

// Command 66: the instrument steps through the three levels by itself until a raw 27.
class StepFunctions : public InstrumentStream {
public:
    bool Step(InstrumentSession&, double) override { return true; }
    const char* Name() const override { return "step-functions"; }
};

// clang-format off
const CommandRegistrar kStepFunctions(kCmdStepFunctions, 20, "step functions",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<StepFunctions>());
    });
// clang-format on

} // namespace
