#pragma once
// The piezo stage as the probe control panels work it: the three axes' calibrations (read
// from the controller's store, measured or loaded from a file), the moves of an axis to a
// position (under the closed loop they go to the sensor reading of that position), the
// twenty-step typed move and the check at opening that every calibrated axis follows its
// target. Every panel that has a piezo stage keeps one of these, so a move, a verification
// and a stored block are read and sent in one way.
#include "stage/CStageSender.h"
#include "stage/PiezoCalibration.h"

#include <cstdint>

namespace vnk::stage {

class CClosedLoopPiezo {
public:
    // model and range (three full ranges in um) belong to the panel and are read at each use.
    CClosedLoopPiezo(CStageSender& sender, const int32_t& model, float* range)
        : m_sender(sender), m_model(model), m_range(range)
    {
    }

    // The stored block of axis 0..2 into cal; with readPosition the axis's position follows
    // from its sensor. False when the link failed (its box shown); an empty block is no failure.
    bool ReadStoredCalibration(int axis, bool readPosition);
    // The three stored blocks, the loop gains and, with the closed loop on, the check that
    // each calibrated axis follows its target (settleMs between a move and its reading).
    void Open(bool closedLoop, uint32_t settleMs);
    // Every calibrated axis moved to where it is and its sensor compared, up to five times;
    // error 13 when one stays off. All three calibrated: the loop is started.
    void Verify(uint32_t settleMs);
    void StartLoop();

    // The axis moved by distance: outside the range error 3; without the closed loop the
    // position is only kept; an uncalibrated axis errors 10, 11, 12. False when refused or
    // when the link failed.
    bool MoveBy(int axis, float distance, bool closedLoop);
    // The axis to a position (a jog bar); false when refused, the position unchanged.
    bool MoveTo(int axis, float position, bool closedLoop);
    // A typed travel held to the axis's range: past either end error 3 and the travel to
    // that end.
    float ClampTravel(int axis, float travel) const;
    // The typed move under the closed loop: nineteen gentle steps of a twentieth, the last
    // with the ordinary gains, then the loop started. An uncalibrated axis errors 10, 11, 12.
    void TwentyStepMove(int axis, float travel);

    // A measured calibration (sensor readings drawn in and pushed out, the range the caller
    // accepted) into the controller's store and into cal. Hi not above Lo maps nothing: error
    // 21 and nothing stored. A span under the minimum is stored, and error 21 says the
    // converter may be faulty. False when nothing was stored.
    bool Store(int axis, double lo, double hi, float rangeUm);
    // The blocks of a calibration file: per axis a wait, the position read from its sensor
    // with the block's mapping, the range taken and the block stored. False when the link
    // or a write failed.
    bool LoadBlocks(const uint8_t (&blocks)[3][8], uint32_t waitMs);
    bool AllCalibrated() const
    {
        return cal[0].calibrated && cal[1].calibrated && cal[2].calibrated;
    }

    PiezoAxisCal cal[3];
    int32_t gainA[3] = {64, 64, 64}, gainB[3] = {6, 6, 6};

private:
    CStageSender& m_sender;
    const int32_t& m_model;
    float* m_range;
};

} // namespace vnk::stage
