/*
 * Converts the stage settings between their globals and the byte image of the settings file. One
 * field list, built by SecmFields, drives encoding, decoding and the offset lookup, so the three
 * agree on the layout. The list points at the globals themselves, so decoding changes the live
 * settings directly.
 */
#include "document/SecmConfig.h"

#include "platform/BinaryFields.h"
#include "settings/SecmGlobals.h"

#include <cmath>
#include <cstring>

using vnk::Field;

namespace {

// Every field after the identifier, in file order.
vnk::BinaryFields SecmFields()
{
    // The order and size of these entries are the file format; moving one shifts every later
    // offset.
    return {
        Field(g_bStageMaxSpeed),
        Field(g_afPiezoCounts),
        Field(g_afPiezoRange),
        Field(g_abPiezoInvert),
        Field(g_anPiezoOffset),
        Field(g_anPiezoCenter),
        Field(g_afProbeReserved),
        Field(g_adStepperZero),
        Field(g_adStepperPos),
        Field(g_nProbeReserved),
        Field(g_adStagePositions[0][0], kStagePositions * 3),
        Field(g_fStageSpeed),
    };
}

} // namespace

std::vector<uint8_t> EncodeSecmFile()
{
    vnk::LeWriter w;
    w.I32(kSecmFileId);
    WriteFields(w, SecmFields());
    return w.Data();
}

namespace {

// A speed, position or calibration read as no number (a damaged file) keeps the value it
// had before the read.
template <typename T> void KeepFinite(T* now, const T* before, size_t n)
{
    // Checked per element, so one bad value in an array does not discard its good neighbours.
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(now[i])) now[i] = before[i];
}

} // namespace

SecmReadResult DecodeSecmFile(const std::vector<uint8_t>& bytes)
{
    vnk::LeReader r(bytes);
    int32_t id = 0;
    // A short or foreign file leaves here before any global is touched.
    if (!r.I32(id) || id != kSecmFileId) return SecmReadResult::Ignored;
    const vnk::BinaryFields fields = SecmFields();
    // The old bytes must be copied before ReadFields, which overwrites the globals they come from.
    std::vector<std::vector<uint8_t>> before;
    for (const auto& f : fields) {
        const auto* p = static_cast<const uint8_t*>(f.p);
        before.emplace_back(p, p + f.Size());
    }
    const bool whole = ReadFields(r, fields);
    // Runs after a short read too, since fields ahead of the cut may already hold new values.
    // Integer fields need no check, as every bit pattern is a number.
    for (size_t k = 0; k < fields.size(); ++k) {
        const vnk::BinaryField& f = fields[k];
        if (f.kind == vnk::BinaryField::F32) {
            std::vector<float> old(f.count);
            std::memcpy(old.data(), before[k].data(), f.Size());
            KeepFinite(static_cast<float*>(f.p), old.data(), f.count);
        } else if (f.kind == vnk::BinaryField::F64) {
            std::vector<double> old(f.count);
            std::memcpy(old.data(), before[k].data(), f.Size());
            KeepFinite(static_cast<double*>(f.p), old.data(), f.count);
        }
    }
    return whole ? SecmReadResult::Complete : SecmReadResult::CutShort;
}

long SecmOffsetOf(const void* p)
{
    // Counting starts behind the 4-byte identifier, so the first field is at 4. An address inside
    // a field, not at its start, gives -1.
    long offset = 4;
    for (const auto& f : SecmFields()) {
        if (f.p == p) return offset;
        offset += static_cast<long>(f.Size());
    }
    return -1;
}
