// libFuzzer target of the binary data file reader: any input must be read or refused, never
// crash or read out of bounds; a circuit kept with the data is drawn once its check passes,
// and takes a wire from each terminal.
// Seeded from a file of each family written by the program's own writer, and impedance
// files that carry a circuit.
#include "FuzzSupport.h"
#include "datafile/CDataFile.h"
#include "platform/RecordingSurface.h"
#include "sim/CImpSim.h"
#include "sim/CircuitElements.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// An impedance data file with the circuit R0-(R1||C1) a simulation left with it.
vnkfuzz::Bytes ImpedanceFileWithCircuit()
{
    CDataFile f(64);
    f.m_bReading = 0;
    f.m_nFileId = kDataFileId;
    f.m_nTechnique = 14;
    f.m_bSourceSimulation = 1;
    f.m_nPoints = f.m_nLastPoint = 8;
    for (int i = 0; i < 8; ++i) f.m_pfX[i] = float(i + 1), f.m_pfY[i] = 100.0f / float(i + 1);
    circuit::CircuitElementRecord nodes[circuit::kMaxNodes];
    circuit::CircuitWireRecord wires[circuit::kMaxWires];
    nodes[1].nType = circuit::kLeftTerminalType, nodes[1].x = 300, nodes[1].y = 5000;
    nodes[2].nType = circuit::kRightTerminalType, nodes[2].x = 9600, nodes[2].y = 5000;
    const int32_t types[] = {circuit::CET_RESISTOR, circuit::CET_RESISTOR, circuit::CET_CAPACITOR};
    for (int k = 3; k <= 5; ++k) {
        circuit::InitInsertedElement(nodes[k], types[k - 3]);
        nodes[k].x = k == 3 ? 2000 : 5000;
        nodes[k].y = k == 3 ? 5000 : k == 4 ? 6000 : 4000;
    }
    const int32_t ends[][2] = {{1, -3}, {3, -4}, {3, -5}, {4, -2}, {5, -2}};
    int w = 0;
    for (const auto& e : ends) {
        ++w;
        wires[w].nEndA = e[0], wires[w].nEndB = e[1], wires[w].nCorners = 2;
        for (int i = 0; i < 2; ++i) {
            circuit::CircuitElementRecord& n = nodes[e[i] < 0 ? -e[i] : e[i]];
            if (e[i] < 0) n.left[++n.nLeft] = e[1 - i];
            else n.right[++n.nRight] = e[1 - i];
        }
        wires[w].pt[0] = wires[w].pt[1] = {nodes[3].x, 5000};
        wires[w].pt[2] = wires[w].pt[20] = {nodes[4].x, 6000};
    }
    f.m_nCircuitNodes = 5;
    f.m_nCircuitWires = 5;
    for (int k = 1; k <= 5; ++k) circuit::StoreElement(nodes[k], f.m_aElements[k]);
    for (int k = 1; k <= 5; ++k) circuit::StoreWire(wires[k], f.m_aWires[k]);
    return f.WriteBytes();
}

} // namespace

namespace {

// Reads the input as a data file and draws and edits the circuit it holds; true when it was
// read with a sound circuit.
bool Exercise(const vnkfuzz::Bytes& input)
{
    std::vector<uint8_t> bytes = input;
    // One file object reads every input, as one document reads file after file: building its
    // image arrays afresh would cost more than the read itself.
    static CDataFile& f = *new CDataFile(4096);
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    f.m_nModel = 1;
    if (!f.ReadBytes(bytes) || !f.CircuitIsSound()) return false;
    // A circuit that passes its check can be drawn, whatever its positions.
    auto sim = std::make_unique<CImpSim>();
    sim->m_nNodes = f.m_nCircuitNodes < 2 ? 2 : f.m_nCircuitNodes;
    sim->m_nWires = f.m_nCircuitWires < 0 ? 0 : f.m_nCircuitWires;
    for (int k = 1; k <= sim->m_nNodes; ++k)
        circuit::LoadElement(f.m_aElements[k], sim->m_elements[k]);
    for (int k = 1; k <= sim->m_nWires; ++k) circuit::LoadWire(f.m_aWires[k], sim->m_wires[k]);
    sim->m_rcWindow = {0, 0, 800, 600};
    vnk::RecordingSurface dc(800, 600);
    sim->Draw(&dc);
    // And edited: a wire drawn from each terminal, as the mouse draws it, to the first
    // element's connector (or to the other terminal), which adds to the lists the file gave.
    const auto device = [](int x, int y) {
        return vnk::POINT{x * 800 / 10000, (10000 - y) * 600 / 10000};
    };
    const auto wire = [&](int x0, int y0, int x1, int y1) {
        sim->m_bMouseDown = 1;
        sim->m_ptDown = device(x0, y0);
        sim->Draw(&dc);
        sim->m_bMouseUp = 1;
        sim->m_ptUp = device(x1, y1);
        sim->Draw(&dc);
    };
    const bool element = sim->m_nNodes >= 3;
    const int x = element ? sim->m_elements[3].x : 9600, y = element ? sim->m_elements[3].y : 5000;
    wire(300, 5000, x, y);
    wire(9600, 5000, element ? x + 400 : 300, y);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::vector<vnkfuzz::Bytes> seeds;
    for (int32_t technique : {0, 4, 11, 14, 23}) {
        CDataFile f(64);
        f.m_bReading = 0;
        f.m_nFileId = kDataFileId;
        f.m_nTechnique = technique;
        f.m_nPoints = f.m_nLastPoint = 8;
        for (int i = 0; i < 8; ++i) f.m_pfX[i] = float(i), f.m_pfY[i] = float(i) * 1e-6f;
        seeds.push_back(f.WriteBytes());
    }
    seeds.push_back(ImpedanceFileWithCircuit());
    vnkfuzz::SeedAndRequireReach("datafile", seeds, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
