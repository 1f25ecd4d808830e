#pragma once
// The equivalent circuit's two records as plain structs, and their byte images: the element
// (node) record of 276 bytes, its 216-byte prefix kept in data files, and the wire record of
// 180 bytes. Files and data copies go through Store/Load here, never a raw struct.
#include <cstddef>
#include <cstdint>

namespace circuit {

constexpr int kMaxNodes = 21;     // node 0 unused, 1/2 the terminals, 3..19 elements
constexpr int kMaxNodeIndex = 19; // highest node index an element may have
constexpr int kMaxElements = 17;
constexpr int kMaxWires = 41; // wire 0 unused, 1..40
constexpr int kMaxWireIndex = 40;
constexpr int kListSlots = 20; // slot 0 unused, 1..19
constexpr int kMaxListEntries = 19;
constexpr int kWirePoints = 21; // slot 0 start, 1..19 corners, 20 end
constexpr int kMaxCorners = 19;
constexpr int kMaxParams = 5;

constexpr int kLeftTerminalType = 90;
constexpr int kRightTerminalType = 89;

constexpr size_t kElementRecordBytes = 276;
constexpr size_t kElementPrefixBytes = 216;
constexpr size_t kWireRecordBytes = 180;

struct CircuitPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct CircuitElementRecord {
    char szName[11] = {};
    int32_t nType = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t nParams = 1;
    float fParam[kMaxParams] = {};
    int32_t nFree = 1;
    uint8_t bFixed[kMaxParams] = {};
    float fMin[kMaxParams] = {};
    float fMax[kMaxParams] = {};
    float fZre = 0;
    float fZim = 0;
    int32_t nLeft = 0;
    int32_t left[kListSlots] = {};
    int32_t nRight = 0;
    int32_t right[kListSlots] = {};
};

struct CircuitWireRecord {
    int32_t nEndA = 0;
    int32_t nEndB = 0;
    int32_t nCorners = 0;
    CircuitPoint pt[kWirePoints];
};

// Byte images, little-endian, at the offsets of the file format.
void StoreElement(const CircuitElementRecord& r, uint8_t out[kElementRecordBytes]);
void LoadElement(const uint8_t in[kElementRecordBytes], CircuitElementRecord& r);
// The 216-byte prefix: the record up to the fourth slot of the right list.
void StoreElementPrefix(const CircuitElementRecord& r, uint8_t out[kElementPrefixBytes]);
void LoadElementPrefix(const uint8_t in[kElementPrefixBytes], CircuitElementRecord& r);
void StoreWire(const CircuitWireRecord& w, uint8_t out[kWireRecordBytes]);
void LoadWire(const uint8_t in[kWireRecordBytes], CircuitWireRecord& w);

} // namespace circuit
