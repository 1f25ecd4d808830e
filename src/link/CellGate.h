#pragma once
// The gate every frame passes on its way to the instrument (SendFrameBody), whoever sends it:
// a run, a pre-run phase, a Control or Setup command, a service test or a calibration. A
// frame that would take a connected cell under potential control to a potential beyond the
// span of the last ask (what the setting words held when a sender last said what its user
// asked for, and the potentials it asked), or connect the cell at such a potential, does not
// go out: the cell-off frame goes in its place, on the handshake made for it, so the cell
// waits on the internal dummy and the words stay as they were. The refusal is said in an
// error box, or, while a CellGateWatch lives, left to the watch's owner (a run ends with it).
// A frame that moves nothing, the words of a galvanostat, a cell not known to be connected,
// a sender writing a layout of its own model and a setting whose potential is not known pass.
#include <cstdint>
#include <string>

class CSerialLink;

// Whether the frame may go out; false when the gate sent the cell-off frame in its place.
bool PassCellGate(CSerialLink& link, uint16_t code, const int32_t* words, int count);

// The frames refused since the program started, and the text of the latest refusal.
uint64_t CellGateRefusals();
std::string CellGateRefusalText();

// While one lives, the gate says no refusal itself.
class CellGateWatch {
public:
    CellGateWatch();
    ~CellGateWatch();
    CellGateWatch(const CellGateWatch&) = delete;
    CellGateWatch& operator=(const CellGateWatch&) = delete;
    // A frame was refused since the watch began.
    bool Refused() const { return CellGateRefusals() != m_start; }

private:
    uint64_t m_start;
};
