// Setting commands that the instrument takes without a reply: it keeps their words for the
// cell model and the techniques, and follows the cell switch.
#include "CellModel.h"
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
    {kCmdSensitivity, 1, "current range"},
    {kCmdBiasDac, 1, "bias dac"},
    {kCmdBiasDac, 2, "bias dac"},
    {kCmdSecondDac, 2, "second dac"},
    {kCmdSecondDac, 8, "dac outputs"},
    {kCmdFilters, 3, "filters"},
    {kCmdGainSwitches, 3, "gain switches"},
    {kCmdAdcRanges, 1, "adc range"},
    {kCmdAdcRanges, 2, "adc ranges"},
    {kCmdAdcChannel, 12, "adc timing"},
    {kCmdAuxDac, 1, "aux dac"},
    {kCmdSampleCount, 1, "sample count"},
    {kCmdPurgeOn, 0, "purge on"},
    {kCmdPurgeOff, 0, "purge off"},
    {kCmdStirOff, 1, "stir off"},
    {kCmdKnock, 0, "knock"},
    {kCmdAuxModeOn, 0, "aux mode on"},
    {kCmdAuxModeOff, 0, "aux mode off"},
    {kCmdSensitivityWord, 1, "galvanostat"},
    {kCmdPotentiostatMode, 0, "potentiostat"},
    {kCmdWord43, 1, "word 43"},
    {kCmdIrCompMode, 1, "ir mode"},
    {kCmdChannelCurrent, 0, "ch1 current"},
    {kCmdChannelPotential, 0, "ch1 potential"},
    {kCmdUnipolarDac, 1, "unipolar dac"},
    {kCmdAccessoryRange, 2, "accessory range"},
    {kCmdAccessoryReset, 0, "accessory reset"},
    {kCmdPotentialRange, 1, "potential range"},
    {kCmdRde, 1, "rotating disk"},
    {kCmdE2FollowsScan, 1, "switch 86"},
    {kCmdE2DiffScan, 1, "switch 87"},
    {kCmdSwitch92, 1, "switch 92"},
    {kCmdSwitch95, 1, "switch 95"},
    {kCmdFilterPotential, 1, "potential filter"},
    {kCmdFilterIE, 1, "ie filter"},
    {kCmdFilterSignal, 1, "signal filter"},
    {kCmdInputConfig, 1, "input config"},
    {kCmdSensitivity2, 1, "ch2 current range"},
    {kCmdGainSwitches2, 3, "ch2 gain"},
    {kCmdPotentialGain2, 3, "ch2 e gain"},
    {kCmdFilters2, 2, "ch2 filters"},
    {kCmdDacTrim, 3, "dac trim"},
    {kCmdMonostable, 0, "monostable"},
    {kCmdProbeRunEnd, 0, "probe end"},
    {kCmdFan, 1, "fan"},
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
// Stirring renews the solution at the electrode: whatever layer the couple left is gone.
const CommandRegistrar kStirOn(kCmdStirOn, 1, "stir on",
    [](InstrumentSession& s, const CommandFrame&) {
        if (s.State().cell) s.State().cell->Renew();
    });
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
