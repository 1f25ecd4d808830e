#pragma once
// The circuit editor's undo history: the last 51 states of the circuit (node records, wires,
// their counts and the file name), snapshot 0 the newest, so the user can step back up to
// 50 times and forward again.
#include "sim/CircuitRecords.h"

#include <array>
#include <memory>
#include <string>

namespace circuit {

struct CircuitState {
    std::string name;
    int32_t nNodes = 2;
    int32_t nWires = 0;
    CircuitElementRecord nodes[kMaxNodes];
    CircuitWireRecord wires[kMaxWires];
};

class CircuitHistory {
public:
    static constexpr int kSnapshots = 51;
    static constexpr int kMaxSteps = 50;

    CircuitHistory();
    void Reset();
    // Records the state as snapshot 0; nothing while it holds no element.
    void Push(const CircuitState& s);
    // One step back or forward into s (records beyond the restored counts are kept);
    // false, with s unchanged, when there is no such step.
    bool UndoRedo(bool bUndo, CircuitState& s);

    int Position() const { return m_nPos; }
    int HasElements() const { return m_nHasElements; }
    int Wires() const { return m_nWires; }
    bool CanUndo() const { return m_nPos < kMaxSteps && (m_nHasElements > 0 || m_nWires > 0); }
    bool CanRedo() const { return m_nPos > 0; }

private:
    std::array<std::unique_ptr<CircuitState>, kSnapshots> m_snap;
    int m_nPos = 0;
    int m_nHasElements = 0;
    int m_nWires = 0;
};

} // namespace circuit
