#include "StepperStream.h"

#include "InstrumentState.h"
#include "stage/StageProtocol.h"

#include <algorithm>

bool StepperStream::Step(InstrumentSession& s, double clockS)
{
    m_clock = clockS;
    if (clockS < m_seconds) return true;
    StageModel& st = s.State().stage;
    const bool fault = m_status == vnk::stage::kStatusControllerFault;
    if (!fault) st.stepper[m_axis - 1].positionNm = m_to;
    // The reverse limit is the axis's zero: reaching it gives a lost count back.
    if (m_status == vnk::stage::kStatusReverseLimit) st.stepper[m_axis - 1].countLost = false;
    s.Send(uint8_t(m_status));
    if (m_positionAfter && !fault) s.Send(st.PositionWords(m_axis));
    return false;
}

bool StepperStream::OnHostByte(InstrumentSession& s, uint8_t byte)
{
    if (byte != 27) return true;
    const double f = m_seconds > 0 ? std::min(1.0, m_clock / m_seconds) : 1.0;
    s.State().stage.stepper[m_axis - 1].positionNm = m_from + (m_to - m_from) * f;
    return false;
}

int StepperTarget(const StageModel& stage, const StepperAxis& a, double& to)
{
    int status = 0;
    if (to >= a.travelNm) {
        to = a.travelNm;
        status = vnk::stage::kStatusForwardLimit;
    } else if (to <= 0) {
        to = 0;
        status = vnk::stage::kStatusReverseLimit;
    }
    return stage.motorFault ? vnk::stage::kStatusControllerFault : status;
}
