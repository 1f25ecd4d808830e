// The relays on the working-electrode lead. Relay 93 (cell connection) with relay 92 puts
// the lead on the cell's side of the instrument, but no current flows through the cell until
// the loop is closed: by relay 91 (the potentiostat's feedback) or 94 (electrode 2) switched
// on after it, as a run that connects its electrodes by the relays sends them. With 93 on and
// neither of those after it the lead carries nothing, and the current channel reads its own
// offset, which is what the self test measures there. Relay 93 off disconnects the cell (a
// surface-interrogation substrate then rests at open circuit). Each keeps its word like the
// other settings.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"
#include "probe/CmdSisecmLayer.h"

namespace {

// Relay 93 is on and no cell switch came after it.
bool RelayLeadOnCell(const InstrumentState& st)
{
    return LastWord(st, kCmdSwitch93, 0) == 1 && st.Later(kCmdSwitch93, kCmdCellOff) &&
           st.Later(kCmdSwitch93, kCmdCellOffDirect) && st.Later(kCmdSwitch93, kCmdCellOn) &&
           st.Later(kCmdSwitch93, kCmdCellOnAtPotential);
}

void CloseLoop(InstrumentSession& s, const CommandFrame& f)
{
    InstrumentState& st = s.State();
    if (f.Word(0) == 1 && RelayLeadOnCell(st)) st.cellOn = true;
}

// clang-format off
const CommandRegistrar kRelay93(kCmdSwitch93, 1, "switch 93",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        if (f.Word(0) != 0) return;
        st.cellOn = false;
        if (const auto layer = SurfaceLayerOf(st)) layer->Disconnect(st.RelaxClock());
    });
const CommandRegistrar kRelay91(kCmdSwitch91, 1, "switch 91", CloseLoop);
const CommandRegistrar kRelay94(kCmdSwitch94, 1, "switch 94", CloseLoop);
// clang-format on

} // namespace
