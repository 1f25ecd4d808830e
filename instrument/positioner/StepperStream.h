#pragma once
// A stepper motor running from one position to another: after its time on the instrument's
// clock it answers its status byte (and, when asked, the axis's two position words); the
// abort byte 27 stops it where it is and nothing is answered. Moves, homes and the motor
// controller's increment moves all run as one.
#include "InstrumentSession.h"
#include "InstrumentStream.h"

#include <cstdint>

struct StageModel;
struct StepperAxis;

// Holds a move's target inside the axis's travel; the status the move ends with: the limit
// it ran into, the controller fault when that is switched on, else 0.
int StepperTarget(const StageModel& stage, const StepperAxis& axis, double& toNm);

class StepperStream : public InstrumentStream {
public:
    StepperStream(int axis, double fromNm, double toNm, double seconds, int status,
                  bool positionAfter)
        : m_axis(axis), m_from(fromNm), m_to(toNm), m_seconds(seconds), m_status(status),
          m_positionAfter(positionAfter)
    {
    }
    bool Step(InstrumentSession& s, double clockS) override;
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override;
    const char* Name() const override { return "stepper-move"; }

private:
    int m_axis;
    double m_from, m_to, m_seconds, m_clock = 0;
    int m_status;
    bool m_positionAfter;
};
