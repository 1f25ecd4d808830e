#pragma once
// Equivalent-circuit files (".imp"): an 11-byte signature, the wire count and wires, a node
// word (node count + 1000 x version) and the node records. Version 1 is written; version 0
// (216-byte node records of an older layout) is still read.
#include "sim/CircuitRecords.h"

#include <cstdint>
#include <vector>

namespace circuit {

constexpr char kImpSignature[] = "VNK_imp_sim";
constexpr size_t kImpSignatureBytes = 11;
constexpr size_t kOldNodeRecordBytes = 216;

// The circuit as a file holds it: node records 1..nNodes, wire records 1..nWires.
struct ImpCircuit {
    int32_t nNodes = 2;
    int32_t nWires = 0;
    CircuitElementRecord nodes[kMaxNodes];
    CircuitWireRecord wires[kMaxWires];
};

std::vector<uint8_t> WriteImpBytes(const ImpCircuit& c);

// Whether a circuit read from outside may be drawn, edited and simulated: its counts within
// the model's room, the terminals and element types in their places, each element's
// parameter count (when checkParams), every connection list and wire end within the node
// range, the corner counts, and every position far enough inside the integer range that
// the drawing cannot overflow.
bool CircuitIsSound(const ImpCircuit& c, bool checkParams);

enum class EImpRead { Ok, NotImpFile };
// Parses a whole file. Every count, type and link is checked and the file must hold all the
// records it announces; on any fault the result is NotImpFile and out is not changed.
EImpRead ReadImpBytes(const std::vector<uint8_t>& bytes, ImpCircuit& out);

} // namespace circuit
