// libFuzzer target of the ".imp" circuit reader: any bytes are either refused or give a
// circuit whose counts and links stay inside the model, which then simulates, is drawn
// and writes back to the same circuit.
#include "FuzzSupport.h"
#include "platform/RecordingSurface.h"
#include "sim/CImpSim.h"
#include "sim/CircuitElements.h"
#include "sim/ImpFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Reads the input as a circuit file, writes it back, simulates and draws it; true when it was
// read as a circuit.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    auto c = std::make_unique<circuit::ImpCircuit>();
    if (circuit::ReadImpBytes(bytes, *c) != circuit::EImpRead::Ok) return false;
    if (c->nNodes < 2 || c->nNodes > circuit::kMaxNodeIndex || c->nWires < 0 || c->nWires > circuit::kMaxWireIndex)
        __builtin_trap();
    auto again = std::make_unique<circuit::ImpCircuit>();
    const std::vector<uint8_t> written = circuit::WriteImpBytes(*c);
    if (circuit::ReadImpBytes(written, *again) != circuit::EImpRead::Ok || circuit::WriteImpBytes(*again) != written)
        __builtin_trap(); // what was read writes back and reads the same
    static const std::string path = vnkfuzz::ScratchFile(".imp");
    vnkfuzz::WriteBytes(path, bytes.data(), bytes.size());
    auto sim = std::make_unique<CImpSim>();
    sim->m_strFileName = path;
    if (sim->ReadFile() != 1) __builtin_trap();
    sim->m_fLowFreq = 1;
    sim->m_fHighFreq = 1000;
    sim->m_nPointsPerDecade = 5;
    sim->Simulate();
    sim->m_rcWindow = {0, 0, 800, 500};
    vnk::RecordingSurface dc(800, 500);
    sim->Draw(&dc);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    auto c = std::make_unique<circuit::ImpCircuit>();
    c->nNodes = 3;
    c->nWires = 2;
    c->nodes[1].nType = circuit::kLeftTerminalType;
    c->nodes[2].nType = circuit::kRightTerminalType;
    circuit::InitInsertedElement(c->nodes[3], circuit::CET_CPE);
    c->nodes[1].nRight = 1, c->nodes[1].right[1] = -3;
    c->nodes[3].nLeft = 1, c->nodes[3].left[1] = 1;
    c->nodes[3].nRight = 1, c->nodes[3].right[1] = -2;
    c->nodes[2].nLeft = 1, c->nodes[2].left[1] = 3;
    c->wires[1].nEndA = 1, c->wires[1].nEndB = -3, c->wires[1].nCorners = 1;
    c->wires[2].nEndA = 3, c->wires[2].nEndB = -2, c->wires[2].nCorners = 1;
    vnkfuzz::SeedAndRequireReach("circuit", {circuit::WriteImpBytes(*c)}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
