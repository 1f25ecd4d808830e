// The surface-interrogation run's own commands: the input selector (command 10) starts the
// substrate phase (2) or the probe phase (0) of the adsorbed layer (CmdSisecmLayer.h), and
// switch 93, the cell-connection relay, connects the cell (1) or disconnects it (0), the
// substrate then for its open-circuit reading. Both keep their
// words like the other settings. The phases' streams are the sweep (13, word 35 = 99 for the
// substrate) and the step stream (16) on the redox couple, which carries the layer.
#include "CmdSisecmLayer.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "cells/CellRedox.h"
#include "link/InstrumentProtocol.h"

#include <memory>

namespace {

// clang-format off
const CommandRegistrar kSelectInput(kCmdAdcChannel, 1, "adc channel",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        const auto redox = CoupleOf(st);
        if (!redox) return;
        if (f.Word(0) == 2) {
            auto layer = std::make_shared<SurfaceLayer>(redox->Options());
            layer->SetRole(SurfaceLayer::kSubstrate);
            redox->AttachSurface(layer);
            s.Note("SISECM substrate");
        } else if (f.Word(0) == 0 && redox->Surface()) {
            redox->Surface()->SetRole(SurfaceLayer::kProbe);
            s.Note("SISECM probe adsorbed=" + std::to_string(redox->Surface()->Adsorbed()));
        }
    });

const CommandRegistrar kSwitch93(kCmdSwitch93, 1, "switch 93",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        st.cellOn = f.Word(0) != 0;
        if (f.Word(0) == 0)
            if (const auto layer = SurfaceLayerOf(st)) layer->Disconnect(st.RelaxClock());
    });
// clang-format on

} // namespace
