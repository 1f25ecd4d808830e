// The surface-interrogation run's own commands: the input selector (command 10) starts the
// substrate phase (2) or the probe phase (0) of the adsorbed layer (CmdSisecmLayer.h) and
// keeps its word like the other settings; the relays that connect the electrodes are in
// service/CmdCellRelays.cpp. The phases' streams are the sweep (13, word 35 = 99 for the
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
            // The probe is an electrode of its own: the solution before it is the bulk,
            // whatever the substrate's sweep left at the substrate.
            redox->Renew();
            redox->Surface()->SetRole(SurfaceLayer::kProbe);
            s.Note("SISECM probe adsorbed=" + std::to_string(redox->Surface()->Adsorbed()));
        }
    });
// clang-format on

} // namespace
