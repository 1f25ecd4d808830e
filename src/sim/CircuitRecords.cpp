/*
 * Converts element and wire records to and from little-endian byte images at fixed offsets, so the
 * layout of the structs in memory does not matter. The full element image and its prefix share one
 * writer and one reader: the prefix is cut from a complete image on the way out and padded with
 * zeros on the way in. The offsets are spelled out separately for storing and loading, so a change
 * to one side must be made to the other.
 */
#include "sim/CircuitRecords.h"

#include "platform/LittleEndian.h"

#include <cstring>

namespace circuit {

namespace {

void PutI32(uint8_t* b, size_t at, int32_t v) { vnk::StoreU32(b + at, static_cast<uint32_t>(v)); }
int32_t GetI32(const uint8_t* b, size_t at) { return static_cast<int32_t>(vnk::LoadU32(b + at)); }

// Writes the record into a full 276-byte image; the prefix is its first 216 bytes.
void StoreFull(const CircuitElementRecord& r, uint8_t* b)
{
    // Bytes 11 and 57 to 59 belong to no field; clearing the image first keeps old buffer contents
    // out of them.
    std::memset(b, 0, kElementRecordBytes);
    std::memcpy(b, r.szName, sizeof r.szName);
    PutI32(b, 12, r.nType);
    PutI32(b, 16, r.x);
    PutI32(b, 20, r.y);
    PutI32(b, 24, r.nParams);
    for (int k = 0; k < kMaxParams; ++k) vnk::StoreF32(b + 28 + 4 * k, r.fParam[k]);
    PutI32(b, 48, r.nFree);
    std::memcpy(b + 52, r.bFixed, kMaxParams);
    for (int k = 0; k < kMaxParams; ++k) {
        vnk::StoreF32(b + 60 + 4 * k, r.fMin[k]);
        vnk::StoreF32(b + 80 + 4 * k, r.fMax[k]);
    }
    vnk::StoreF32(b + 100, r.fZre);
    vnk::StoreF32(b + 104, r.fZim);
    PutI32(b, 108, r.nLeft);
    for (int k = 0; k < kListSlots; ++k) PutI32(b, 112 + 4 * k, r.left[k]);
    PutI32(b, 192, r.nRight);
    for (int k = 0; k < kListSlots; ++k) PutI32(b, 196 + 4 * k, r.right[k]);
}

// Reads the fields that lie within the first n bytes of the image.
void LoadPart(const uint8_t* b, size_t n, CircuitElementRecord& r)
{
    // Slots of the right list that lie beyond n keep the zeros set here. The fields below offset
    // 196 are read whatever n is, so n must cover at least those.
    r = CircuitElementRecord{};
    std::memcpy(r.szName, b, sizeof r.szName);
    r.nType = GetI32(b, 12);
    r.x = GetI32(b, 16);
    r.y = GetI32(b, 20);
    r.nParams = GetI32(b, 24);
    for (int k = 0; k < kMaxParams; ++k) r.fParam[k] = vnk::LoadF32(b + 28 + 4 * k);
    r.nFree = GetI32(b, 48);
    std::memcpy(r.bFixed, b + 52, kMaxParams);
    for (int k = 0; k < kMaxParams; ++k) {
        r.fMin[k] = vnk::LoadF32(b + 60 + 4 * k);
        r.fMax[k] = vnk::LoadF32(b + 80 + 4 * k);
    }
    r.fZre = vnk::LoadF32(b + 100);
    r.fZim = vnk::LoadF32(b + 104);
    r.nLeft = GetI32(b, 108);
    for (int k = 0; k < kListSlots; ++k) r.left[k] = GetI32(b, 112 + 4 * k);
    r.nRight = GetI32(b, 192);
    // With n = 216, slot 4 ends at 196 + 16 + 4 = 216 and is read, while slot 5 would end at 220
    // and stays zero.
    for (int k = 0; 196 + 4 * size_t(k) + 4 <= n && k < kListSlots; ++k)
        r.right[k] = GetI32(b, 196 + 4 * k);
}

} // namespace

void StoreElement(const CircuitElementRecord& r, uint8_t out[kElementRecordBytes])
{
    StoreFull(r, out);
}

void LoadElement(const uint8_t in[kElementRecordBytes], CircuitElementRecord& r)
{
    LoadPart(in, kElementRecordBytes, r);
}

void StoreElementPrefix(const CircuitElementRecord& r, uint8_t out[kElementPrefixBytes])
{
    uint8_t full[kElementRecordBytes];
    StoreFull(r, full);
    std::memcpy(out, full, kElementPrefixBytes);
}

void LoadElementPrefix(const uint8_t in[kElementPrefixBytes], CircuitElementRecord& r)
{
    uint8_t full[kElementRecordBytes] = {};
    std::memcpy(full, in, kElementPrefixBytes);
    LoadPart(full, kElementPrefixBytes, r);
}

void StoreWire(const CircuitWireRecord& w, uint8_t out[kWireRecordBytes])
{
    PutI32(out, 0, w.nEndA);
    PutI32(out, 4, w.nEndB);
    PutI32(out, 8, w.nCorners);
    // All 21 points are stored whatever nCorners says, which keeps the size fixed: the last one
    // starts at 12 + 8 * 20 = 172 and ends at 180.
    for (int k = 0; k < kWirePoints; ++k) {
        PutI32(out, 12 + 8 * size_t(k), w.pt[k].x);
        PutI32(out, 16 + 8 * size_t(k), w.pt[k].y);
    }
}

void LoadWire(const uint8_t in[kWireRecordBytes], CircuitWireRecord& w)
{
    w.nEndA = GetI32(in, 0);
    w.nEndB = GetI32(in, 4);
    w.nCorners = GetI32(in, 8);
    for (int k = 0; k < kWirePoints; ++k) {
        w.pt[k].x = GetI32(in, 12 + 8 * size_t(k));
        w.pt[k].y = GetI32(in, 16 + 8 * size_t(k));
    }
}

} // namespace circuit
