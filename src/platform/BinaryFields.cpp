/*
 * Sizes, writes and reads a record by walking one field table in order, so the table's order is
 * the byte layout. The fields only point at the caller's variables, which must outlive the table.
 */
#include "platform/BinaryFields.h"

namespace vnk {

size_t FieldsSize(const BinaryFields& fields)
{
    size_t n = 0;
    for (const auto& f : fields) n += f.Size();
    return n;
}

void WriteFields(LeWriter& w, const BinaryFields& fields)
{
    for (const auto& f : fields) {
        switch (f.kind) {
        case BinaryField::I32: w.I32Array(static_cast<const int32_t*>(f.p), f.count); break;
        case BinaryField::F32: w.F32Array(static_cast<const float*>(f.p), f.count); break;
        case BinaryField::F64:
            // Doubles go one at a time, eight bytes each, matching the size the table reports.
            for (size_t i = 0; i < f.count; ++i) w.F64(static_cast<const double*>(f.p)[i]);
            break;
        case BinaryField::U8: w.Bytes(f.p, f.count); break;
        case BinaryField::RESERVED: w.Zeros(f.count); break;
        }
    }
}

bool ReadFields(LeReader& r, const BinaryFields& fields)
{
    for (const auto& f : fields) {
        // Checked per whole field, so an array is never partly filled: three floats need 12 bytes,
        // and with 10 left none is read.
        if (r.Remaining() < f.Size()) return false;
        switch (f.kind) {
        case BinaryField::I32: r.I32Array(static_cast<int32_t*>(f.p), f.count); break;
        case BinaryField::F32: r.F32Array(static_cast<float*>(f.p), f.count); break;
        case BinaryField::F64:
            for (size_t i = 0; i < f.count; ++i) r.F64(static_cast<double*>(f.p)[i]);
            break;
        case BinaryField::U8: r.Bytes(f.p, f.count); break;
        case BinaryField::RESERVED: r.Skip(f.count); break;
        }
    }
    return true;
}

} // namespace vnk
