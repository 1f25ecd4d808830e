// Command 79 with four words: the boundary approach of a positioner stage. The first word is
// the most steps to take, the other three a relayed relative move (as command 73 carries it)
// that the instrument repeats until the stage, pushed out by its piezo's present extension,
// touches the axis's boundary contact. One status byte: 0 the contact was met, 1 the steps
// were used up without it, 2 the positioner does not answer.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "ServiceStage.h"
#include "stage/StageProtocol.h"

#include <algorithm>

namespace {

constexpr double kMicrostepUm = 0.09921875;

// clang-format off
const CommandRegistrar kBoundaryApproach(vnk::stage::kCmdBoundaryApproach, 4, "positioner boundary approach",
    [](InstrumentSession& s, const CommandFrame& f) {
        ServiceStage& st = ServiceStageOf(s.State());
        const int device = f.Word(1) & 0xFF;
        const int32_t step = int32_t(uint32_t(f.Word(2)) | uint32_t(f.Word(3)) << 16);
        if (st.positionerSilent || device < 1 || device > 3 || step == 0) {
            s.Reply({uint8_t(vnk::stage::kApproachNoMotor)});
            return;
        }
        Positioner& p = st.positioner[device - 1];
        const double extensionUm = s.State().stage.piezo[device - 1].ExtensionNm() / 1000.0;
        const double contactUm = st.positionerContactUm[device - 1];
        // The piezo pushes the stage toward the contact in the direction the steps go.
        auto touching = [&] {
            const double um = p.microsteps * kMicrostepUm;
            return step > 0 ? um + extensionUm >= contactUm : um - extensionUm <= contactUm;
        };
        int status = vnk::stage::kApproachNoContact;
        for (int i = 0; i < int(f.Word(0)); ++i) {
            p.microsteps = std::clamp<int32_t>(p.microsteps + step, 0, st.positionerMax);
            if (!s.State().stage.noBoundary && touching()) {
                status = 0;
                break;
            }
        }
        s.Reply({uint8_t(status)});
    });
// clang-format on

} // namespace
