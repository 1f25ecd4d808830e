#include "document/SecmConfig.h"

#include "platform/BinaryFields.h"
#include "settings/SecmGlobals.h"

using vnk::Field;

namespace {

// Every field after the identifier, in file order.
vnk::BinaryFields SecmFields()
{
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

SecmReadResult DecodeSecmFile(const std::vector<uint8_t>& bytes)
{
    vnk::LeReader r(bytes);
    int32_t id = 0;
    if (!r.I32(id) || id != kSecmFileId) return SecmReadResult::Ignored;
    return ReadFields(r, SecmFields()) ? SecmReadResult::Complete : SecmReadResult::CutShort;
}

long SecmOffsetOf(const void* p)
{
    long offset = 4;
    for (const auto& f : SecmFields()) {
        if (f.p == p) return offset;
        offset += static_cast<long>(f.Size());
    }
    return -1;
}
