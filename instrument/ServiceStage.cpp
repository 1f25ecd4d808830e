/*
 * Builds the service stage the first time it is asked for and switches its faults by name.
 */
#include "ServiceStage.h"

#include "InstrumentState.h"

ServiceStage& ServiceStageOf(InstrumentState& state)
{
    if (!state.serviceStage) state.serviceStage = std::make_shared<ServiceStage>();
    return *state.serviceStage;
}

bool SetServiceStageFault(InstrumentState& state, const std::string& name, bool on)
{
    // Fetching the stage first means that even an unknown name creates it.
    ServiceStage& st = ServiceStageOf(state);
    if (name == "positioner-silent") st.positionerSilent = on;
    else if (name == "motor-no-ack") st.motorNoAck = on;
    else if (name == "inchworm-offset") st.converterOffsetV = on ? 0.06 : 0.0001;
    else return false;
    return true;
}
