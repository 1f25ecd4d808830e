/*
 * Turns a circuit into file bytes and back, and decides whether a circuit from outside is
 * acceptable. Reading goes through a scratch circuit: signature, wires, node word and nodes are
 * taken in file order, old node records are converted to the present form, and CircuitIsSound then
 * judges the whole. The caller's circuit is replaced only after that check passes. Writing
 * performs no check of its own and uses the present node layout.
 */
#include "sim/ImpFile.h"

#include "platform/LittleEndian.h"
#include "sim/CircuitElements.h"

#include <cstring>
#include <memory>

namespace circuit {

namespace {

// A link is a node index with either sign; zero names no node and is refused.
bool LinkOk(int32_t v, int32_t nNodes) { return v != 0 && v >= -nNodes && v <= nNodes; }

// Drawing positions: far beyond any canvas, but far enough from the integer limits that the
// symbol offsets and the view's scaling cannot overflow.
constexpr int32_t kMaxCoordinate = 1000000;
bool PointOk(int32_t x, int32_t y)
{
    return x >= -kMaxCoordinate && x <= kMaxCoordinate && y >= -kMaxCoordinate &&
           y <= kMaxCoordinate;
}

bool ListOk(int32_t count, const int32_t* slots, int32_t nNodes)
{
    // The count is checked before the loop uses it as a bound, so no index passes slot 19. Slots
    // after the count are not looked at.
    if (count < 0 || count > kMaxListEntries) return false;
    for (int i = 1; i <= count; ++i)
        if (!LinkOk(slots[i], nNodes)) return false;
    return true;
}

bool NodeOk(const CircuitElementRecord& r, int index, int32_t nNodes, bool checkParams)
{
    if (!PointOk(r.x, r.y)) return false;
    if (index == 1 && r.nType != kLeftTerminalType) return false;
    if (index == 2 && r.nType != kRightTerminalType) return false;
    if (index >= 3) {
        if (!IsElementType(r.nType)) return false;
        // Only present-layout records store a parameter count; for old ones LoadOldNode derives it
        // from the type, so the reader passes checkParams as false.
        if (checkParams && (r.nParams < 1 || r.nParams > 3)) return false;
    }
    return ListOk(r.nLeft, r.left, nNodes) && ListOk(r.nRight, r.right, nNodes);
}

// The node record of the older layout, made into a present one.
void LoadOldNode(const uint8_t* b, CircuitElementRecord& r)
{
    r = CircuitElementRecord{};
    std::memcpy(r.szName, b, sizeof r.szName);
    // In the old layout the eleventh name byte doubles as a flag: 'T' means the first parameter is
    // fixed. It is then cleared so that it does not show up as part of the name.
    const bool fixedFirst = b[10] == 'T';
    if (fixedFirst) r.szName[10] = 0;
    r.nType = static_cast<int32_t>(vnk::LoadU32(b + 12));
    r.x = static_cast<int32_t>(vnk::LoadU32(b + 16));
    r.y = static_cast<int32_t>(vnk::LoadU32(b + 20));
    r.fParam[0] = vnk::LoadF32(b + 24);
    r.fParam[1] = vnk::LoadF32(b + 28);
    r.fZre = vnk::LoadF32(b + 32);
    r.fZim = vnk::LoadF32(b + 36);
    r.fMin[0] = vnk::LoadF32(b + 40);
    r.fMax[0] = vnk::LoadF32(b + 44);
    r.nLeft = static_cast<int32_t>(vnk::LoadU32(b + 48));
    for (int k = 0; k < kListSlots; ++k)
        r.left[k] = static_cast<int32_t>(vnk::LoadU32(b + 52 + 4 * k));
    r.nRight = static_cast<int32_t>(vnk::LoadU32(b + 132));
    for (int k = 0; k < kListSlots; ++k)
        r.right[k] = static_cast<int32_t>(vnk::LoadU32(b + 136 + 4 * k));
    r.nParams = r.nType < 5 ? 1 : r.nType == 5 ? 2 : ParamCount(r.nType);
    r.nFree = 1;
    r.bFixed[0] = 0;
    // Old records carry a range for the first parameter only, so the others are marked fixed and
    // nFree is 1, or 0 when the first is fixed too.
    for (int k = 1; k < kMaxParams; ++k) r.bFixed[k] = 1;
    if (fixedFirst) {
        r.bFixed[0] = 1;
        r.nFree = 0;
    }
}

} // namespace

bool CircuitIsSound(const ImpCircuit& c, bool checkParams)
{
    // These bounds come first because both loops below index the record arrays with the counts.
    if (c.nNodes < 2 || c.nNodes > kMaxNodeIndex || c.nWires < 0 || c.nWires > kMaxWireIndex)
        return false;
    for (int i = 1; i <= c.nNodes; ++i)
        if (!NodeOk(c.nodes[i], i, c.nNodes, checkParams)) return false;
    for (int i = 1; i <= c.nWires; ++i) {
        const CircuitWireRecord& w = c.wires[i];
        if (w.nCorners < 1 || w.nCorners > kMaxCorners || !LinkOk(w.nEndA, c.nNodes) ||
            !LinkOk(w.nEndB, c.nNodes))
            return false;
        // Slot 0 is the start and 1 to nCorners are the corners; the end sits in slot 20 however
        // few corners there are, so it is tested separately and the unused slots between are
        // skipped.
        for (int k = 0; k <= w.nCorners; ++k)
            if (!PointOk(w.pt[k].x, w.pt[k].y)) return false;
        if (!PointOk(w.pt[kWirePoints - 1].x, w.pt[kWirePoints - 1].y)) return false;
    }
    return true;
}

std::vector<uint8_t> WriteImpBytes(const ImpCircuit& c)
{
    vnk::LeWriter w;
    w.Bytes(kImpSignature, kImpSignatureBytes);
    w.I32(c.nWires);
    for (int i = 1; i <= c.nWires; ++i) StoreWire(c.wires[i], w.Extend(kWireRecordBytes));
    // The thousands carry version 1: five nodes are written as 1005.
    w.I32(c.nNodes + 1000);
    for (int i = 1; i <= c.nNodes; ++i) StoreElement(c.nodes[i], w.Extend(kElementRecordBytes));
    return w.Data();
}

EImpRead ReadImpBytes(const std::vector<uint8_t>& bytes, ImpCircuit& out)
{
    vnk::LeReader r(bytes);
    const uint8_t* sig = r.Take(kImpSignatureBytes);
    if (!sig || std::memcmp(sig, kImpSignature, kImpSignatureBytes) != 0)
        return EImpRead::NotImpFile;
    auto c = std::make_unique<ImpCircuit>();
    if (!r.I32(c->nWires) || c->nWires < 0 || c->nWires > kMaxWireIndex)
        return EImpRead::NotImpFile;
    for (int i = 1; i <= c->nWires; ++i) {
        const uint8_t* b = r.Take(kWireRecordBytes);
        if (!b) return EImpRead::NotImpFile;
        LoadWire(b, c->wires[i]);
    }
    int32_t word = 0;
    // A negative word is refused before the split, as its remainder would be negative too. 1005
    // gives version 1 and 5 nodes; a plain 5 gives version 0.
    if (!r.I32(word) || word < 0) return EImpRead::NotImpFile;
    const int32_t version = word / 1000;
    c->nNodes = word % 1000;
    if (version >= 2 || c->nNodes < 2 || c->nNodes > kMaxNodeIndex) return EImpRead::NotImpFile;
    for (int i = 1; i <= c->nNodes; ++i) {
        const uint8_t* b = r.Take(version == 0 ? kOldNodeRecordBytes : kElementRecordBytes);
        if (!b) return EImpRead::NotImpFile;
        if (version == 0) LoadOldNode(b, c->nodes[i]);
        else LoadElement(b, c->nodes[i]);
    }
    if (!CircuitIsSound(*c, version == 1)) return EImpRead::NotImpFile;
    out = *c;
    return EImpRead::Ok;
}

} // namespace circuit
