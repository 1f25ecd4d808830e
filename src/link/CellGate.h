#pragma once
// The gate every frame passes on its way to the instrument (SendFrameBody), whoever sends it:
// a run, a pre-run phase, a Control or Setup command, a service test or a calibration. A
// frame that would take a connected cell under potential control to a potential beyond the
// span of the last ask (what the setting words held when a sender last said what its user
// asked for, and the potentials it asked), or connect the cell at such a potential, does not
// go out: the cell-off frame goes in its place, on the handshake made for it, so the cell
// waits on the internal dummy and the words stay as they were. The refusal is said in an
// error box, or, while a CellGateWatch lives, left to the watch's owner (a run ends with it).
// Outside a run the refusal ends the sender's operation (a CellGateOperation) the same way.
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

// One operation of a sender outside a run: a Control command, a panel's action, a service
// test, a calibration. A frame the gate refuses while it lives ends it, as a refused frame
// ends a run: the box names it ("...\nThe iR compensation test stops."), and from then on
// until it ends no handshake is made for it (each says no instrument answered, at once), so
// the operation stops where a lost link stops it, and nothing more goes out for it. A lost
// link's own box is not shown for an operation the gate stopped (CellGateStopped).
// Operations nest; the innermost one is stopped and named.
class CellGateOperation {
public:
    explicit CellGateOperation(const char* name);
    ~CellGateOperation();
    CellGateOperation(const CellGateOperation&) = delete;
    CellGateOperation& operator=(const CellGateOperation&) = delete;
    bool Stopped() const { return m_stopped; }

private:
    friend bool PassCellGate(CSerialLink&, uint16_t, const int32_t*, int);
    friend bool CellGateStopped();
    const char* m_name;
    bool m_stopped = false;
    CellGateOperation* m_outer;
};
// Whether an operation that lives now was stopped by the gate.
bool CellGateStopped();
