/*
 * Packs three calibration blocks behind two identifiers and unpacks them again. Encoding writes
 * the blocks unchecked; decoding tests both identifiers and each block.
 */
#include "stage/PiezoFile.h"

#include "platform/LittleEndian.h"
#include "stage/PiezoCalibration.h"

namespace vnk::stage {

std::vector<uint8_t> EncodePiezoFile(const uint8_t (&blocks)[3][8])
{
    vnk::LeWriter w;
    w.I32(kPiezoFileId1);
    w.I32(kPiezoFileId2);
    for (const auto& b : blocks) w.Bytes(b, sizeof b);
    return w.Data();
}

bool DecodePiezoFile(const std::vector<uint8_t>& bytes, uint8_t (&blocks)[3][8])
{
    vnk::LeReader r(bytes);
    int32_t id1 = 0, id2 = 0;
    // Blocks land here first, so a file refused at its third block leaves the caller's array as it
    // was.
    uint8_t read[3][8];
    if (!r.I32(id1) || id1 != kPiezoFileId1 || !r.I32(id2) || id2 != kPiezoFileId2) return false;
    for (auto& b : read)
        if (!r.Bytes(b, sizeof b) || !PlausibleFileBlock(b)) return false;
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 8; ++i) blocks[a][i] = read[a][i];
    return true;
}

std::string PathExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/c" gives "".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

} // namespace vnk::stage
