#pragma once
// A binary record described once as a table of fixed-width fields, read and written by the
// same table so the two can never drift apart:
//   const BinaryField fields[] = {Field(g_nComPort), Field(g_afPiezoRange, 3), Reserved(16)};
//   WriteFields(writer, fields);  ReadFields(reader, fields);
#include "platform/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vnk {

struct BinaryField {
    enum Kind { I32, F32, F64, U8, RESERVED } kind;
    void* p;      // first element (null for RESERVED)
    size_t count; // elements (bytes for U8 and RESERVED)

    size_t Size() const
    {
        switch (kind) {
        case F64: return 8 * count;
        case U8:
        case RESERVED: return count;
        default: return 4 * count;
        }
    }
};

inline BinaryField Field(int32_t& v, size_t n = 1) { return {BinaryField::I32, &v, n}; }
inline BinaryField Field(uint32_t& v, size_t n = 1) { return {BinaryField::I32, &v, n}; }
inline BinaryField Field(float& v, size_t n = 1) { return {BinaryField::F32, &v, n}; }
inline BinaryField Field(double& v, size_t n = 1) { return {BinaryField::F64, &v, n}; }
inline BinaryField Field(uint8_t& v, size_t n = 1) { return {BinaryField::U8, &v, n}; }
template <typename T, size_t N> BinaryField Field(T (&a)[N]) { return Field(a[0], N); }
// Bytes written as zero and skipped on reading.
inline BinaryField Reserved(size_t bytes) { return {BinaryField::RESERVED, nullptr, bytes}; }

using BinaryFields = std::vector<BinaryField>;

size_t FieldsSize(const BinaryFields& fields);
void WriteFields(LeWriter& w, const BinaryFields& fields);
// Reads the fields in order and stops at the first one that lies past the end: that field
// and all later ones keep their values. Returns true when every field was read.
bool ReadFields(LeReader& r, const BinaryFields& fields);

} // namespace vnk
