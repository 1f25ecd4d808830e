/*
 * Saves and loads a multiplexer set through the field list of SetFields, so both directions share
 * one layout. A read goes into a local set, which must pass Valid before it replaces the caller's.
 */
#include "document/MuxSetFile.h"

#include "platform/BinaryFields.h"
#include "platform/Paths.h"

#include <cmath>
#include <vector>

namespace {

vnk::BinaryFields SetFields(SMuxSet& s)
{
    vnk::BinaryFields f;
    // The push order is the file layout: 64 channels of five 4-byte fields and the closing flag
    // make 1284 bytes.
    for (int k = 0; k < 64; ++k) {
        f.push_back(vnk::Field(s.selected[k]));
        f.push_back(vnk::Field(s.on[k]));
        f.push_back(vnk::Field(s.scan[k]));
        f.push_back(vnk::Field(s.sensIndex[k]));
        f.push_back(vnk::Field(s.potential[k]));
    }
    f.push_back(vnk::Field(s.groupParam));
    return f;
}

bool IsFlag(int32_t v) { return v == 0 || v == 1; }

bool Valid(const SMuxSet& s)
{
    if (!IsFlag(s.groupParam)) return false;
    for (int k = 0; k < 64; ++k) {
        if (!IsFlag(s.selected[k]) || !IsFlag(s.on[k]) || !IsFlag(s.scan[k])) return false;
        if (s.sensIndex[k] < 0 || s.sensIndex[k] > 6) return false;
        // A NaN would pass the limit comparison, since comparing with it is false, so finiteness
        // is tested first.
        if (!std::isfinite(s.potential[k]) || std::fabs(s.potential[k]) > MuxPotentialLimit(k))
            return false;
    }
    return true;
}

} // namespace

float MuxPotentialLimit(int k) { return k % 8 == 0 ? 3.276f : 2.0f; }

bool WriteMuxSetFile(const std::string& path, const SMuxSet& set, int* error)
{
    // The field list needs a set it may write to, hence the copy of the const argument.
    SMuxSet copy = set;
    vnk::LeWriter w;
    vnk::WriteFields(w, SetFields(copy));
    return vnk::WriteFileBytes(path, w.Data(), error);
}

MuxSetRead ReadMuxSetFile(const std::string& path, SMuxSet& set)
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(path, bytes)) return MuxSetRead::CannotOpen;
    if (bytes.size() < kMuxSetFileBytes) return MuxSetRead::NotASet;
    SMuxSet read;
    vnk::LeReader r(bytes);
    if (!vnk::ReadFields(r, SetFields(read)) || !Valid(read)) return MuxSetRead::NotASet;
    set = read;
    return MuxSetRead::Ok;
}
