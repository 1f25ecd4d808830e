/*
 * Turns the field lists into constant tables of names, types, offsets and copy rules, then uses
 * those tables to look up fields by name and to move a whole parameter record between the setup
 * set and the data set. Both full copies handle strings and process-wide values themselves, then
 * share one routine for the numeric blocks, point arrays and images. That routine takes its
 * direction as a flag, and the source set decides whether the third point array and the images are
 * copied.
 */
#include "document/DocParamSets.h"

#include "document/TechniqueId.h"
#include "platform/ZeroedFloats.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Declared without a body, so a list entry of any type but int32_t or float fails to compile.
template <class T> struct ParamTypeOf;
template <> struct ParamTypeOf<int32_t> {
    static constexpr EParamType value = EParamType::Int32;
};
template <> struct ParamTypeOf<float> {
    static constexpr EParamType value = EParamType::Float;
};

#define VNK_DATA_NAME_Both(p, name) "m_" #p "Data" #name
#define VNK_DATA_NAME_NoTwin(p, name) nullptr
// Names the Both macro without arguments; the argument list that follows in the row is then
// applied to it. A OneWay field therefore gets a twin name and offset just like a Both field, and
// only its rule differs.
#define VNK_DATA_NAME_OneWay VNK_DATA_NAME_Both
#define VNK_DATA_OFFSET_Both(p, name) offsetof(VNK_DB, m_##p##Data##name)
#define VNK_DATA_OFFSET_NoTwin(p, name) kNoTwin
#define VNK_DATA_OFFSET_OneWay VNK_DATA_OFFSET_Both

// One table row; VNK_SB and VNK_DB name the setup and data block of the list being expanded.
#define VNK_FIELD_ROW(T, p, name, dim, rule)                                                       \
    {"m_" #p #name,                                                                                \
     VNK_DATA_NAME_##rule(p, name),                                                                \
     ParamTypeOf<T>::value,                                                                        \
     ECopyRule::rule,                                                                              \
     offsetof(VNK_SB, m_##p##name),                                                                \
     VNK_DATA_OFFSET_##rule(p, name),                                                              \
     static_cast<int>(sizeof(T dim) / sizeof(T)),                                                  \
     static_cast<int>(offsetof(VNK_SB, m_##p##name) / 4)},

#define VNK_SB CSetupInfoBlock
#define VNK_DB CDataInfoBlock
// The row macro picks up VNK_SB and VNK_DB where it is expanded, so both must be defined around
// each table. Example: Processed follows six single flags and GraphFlags[2], so its first value
// has index 8 and its count is 18.
const SParamField kInfoFields[] = {VNK_INFO_FIELDS(VNK_FIELD_ROW)};
#undef VNK_SB
#undef VNK_DB
#define VNK_SB CSetupIntBlock
#define VNK_DB CDataIntBlock
const SParamField kIntFields[] = {VNK_INT_FIELDS(VNK_FIELD_ROW)};
#undef VNK_SB
#undef VNK_DB
#define VNK_SB CSetupFloatBlock
#define VNK_DB CDataFloatBlock
const SParamField kFloatFields[] = {VNK_FLOAT_FIELDS(VNK_FIELD_ROW)};
#undef VNK_SB
#undef VNK_DB
#define VNK_SB CSetupArrays
#define VNK_DB CDataArrays
const SParamField kArrayFields[] = {VNK_ARRAY_FIELDS(VNK_FIELD_ROW)};
#undef VNK_SB
#undef VNK_DB

template <size_t N> constexpr SParamBlockDesc Desc(const SParamField (&fields)[N])
{
    return {fields, static_cast<int>(N)};
}
// The order must match the numeric values of EParamBlock, because lookups cast between the enum
// and this index.
const SParamBlockDesc kBlocks[] = {Desc(kInfoFields), Desc(kIntFields), Desc(kFloatFields),
                                   Desc(kArrayFields)};

template <class T> void Assign(T& to, const T& from) { to = from; }
// Chosen for array members such as PlotText[4], which plain assignment cannot copy.
template <class T, size_t N> void Assign(T (&to)[N], const T (&from)[N])
{
    std::copy(from, from + N, to);
}

// A null pointer or a length of zero or less leaves the destination untouched; the length test
// also keeps a negative value from becoming a huge size_t.
void CopyPoints(float* to, const float* from, int32_t length)
{
    if (to && from && length > 0) vnk::CopyFloatsKeepingZeroPages(to, from, size_t(length));
}

bool IsImageTechnique(int32_t technique) { return technique == TECH_SECM || technique == TECH_SPC; }

} // namespace

const SParamBlockDesc& ParamBlockFields(EParamBlock block)
{
    return kBlocks[static_cast<int>(block)];
}

// Accepts the setup or the data name and returns the same row for both, so the caller must compare
// names to learn which set was meant. pBlock is written only on a hit. "m_nDataModel" finds the
// setup field DataModel, since Model has no twin that would claim that name.
const SParamField* FindParamField(const char* pszName, EParamBlock* pBlock)
{
    for (int b = 0; b < 4; ++b) {
        const SParamBlockDesc& desc = kBlocks[b];
        for (int i = 0; i < desc.nFields; ++i) {
            const SParamField& f = desc.pFields[i];
            if (std::strcmp(f.pszName, pszName) == 0 ||
                (f.pszDataName && std::strcmp(f.pszDataName, pszName) == 0)) {
                if (pBlock) *pBlock = static_cast<EParamBlock>(b);
                return &f;
            }
        }
    }
    return nullptr;
}

// Copies value by value, so the filter can accept single elements of an array field. Fields
// without a twin are skipped before the filter is asked.
void CDocParamSets::CopyValues(EParamBlock block, bool toData, const ValueFilter& take)
{
    auto* setup = static_cast<char*>(SetupBlock(block));
    auto* data = static_cast<char*>(DataBlock(block));
    const SParamBlockDesc& desc = ParamBlockFields(block);
    for (int i = 0; i < desc.nFields; ++i) {
        const SParamField& f = desc.pFields[i];
        if (f.nDataOffset == kNoTwin) continue;
        for (int k = 0; k < f.nCount; ++k) {
            if (!take(f, k)) continue;
            char* s = setup + f.nOffset + 4 * k;
            char* d = data + f.nDataOffset + 4 * k;
            // One 4-byte copy serves int32 and float alike; the offsets are in bytes, so element 2
            // lies 8 bytes past the start of its field.
            std::memcpy(toData ? d : s, toData ? s : d, 4);
        }
    }
}

void* CDocParamSets::SetupBlock(EParamBlock block)
{
    return const_cast<void*>(static_cast<const CDocParamSets*>(this)->SetupBlock(block));
}

void* CDocParamSets::DataBlock(EParamBlock block)
{
    return const_cast<void*>(static_cast<const CDocParamSets*>(this)->DataBlock(block));
}

const void* CDocParamSets::SetupBlock(EParamBlock block) const
{
    switch (block) {
    // The cast to the base class moves the pointer to that block's own start, which is what the
    // table offsets are measured from. Going through void* without it would address the wrong
    // block.
    case EParamBlock::Info: return static_cast<const CSetupInfoBlock*>(this);
    case EParamBlock::Int: return static_cast<const CSetupIntBlock*>(this);
    case EParamBlock::Float: return static_cast<const CSetupFloatBlock*>(this);
    case EParamBlock::Arrays: return static_cast<const CSetupArrays*>(this);
    }
    return nullptr;
}

const void* CDocParamSets::DataBlock(EParamBlock block) const
{
    switch (block) {
    case EParamBlock::Info: return static_cast<const CDataInfoBlock*>(this);
    case EParamBlock::Int: return static_cast<const CDataIntBlock*>(this);
    case EParamBlock::Float: return static_cast<const CDataFloatBlock*>(this);
    case EParamBlock::Arrays: return static_cast<const CDataArrays*>(this);
    }
    return nullptr;
}

#define VNK_STR_TO_DATA(T, p, name, dim, rule) VNK_STR_TO_DATA_##rule(p, name)
#define VNK_STR_TO_DATA_Both(p, name) Assign(m_##p##Data##name, m_##p##name);
// Expands to nothing, because the setup set has no such member; the two copy methods pair the data
// string with the process-wide text instead.
#define VNK_STR_TO_DATA_DataOnly(p, name)
#define VNK_STR_TO_SETUP(T, p, name, dim, rule) VNK_STR_TO_SETUP_##rule(p, name)
#define VNK_STR_TO_SETUP_Both(p, name) Assign(m_##p##name, m_##p##Data##name);
#define VNK_STR_TO_SETUP_DataOnly(p, name)

void CDocParamSets::CopySetupToData(const SDocPointArrays& arrays)
{
    VNK_STRING_FIELDS(VNK_STR_TO_DATA)
    m_strDataRefElectrode = g_strRefElectrode;
    m_bDataRdeDuringRun = g_bRdeDuringRun;
    CopyRecordAndPoints(arrays, true);
}

// Besides the setup set, this overwrites the process-wide reference electrode and rotating
// electrode values, so the effect reaches beyond this document.
void CDocParamSets::CopyDataToSetup(const SDocPointArrays& arrays)
{
    VNK_STRING_FIELDS(VNK_STR_TO_SETUP)
    g_strRefElectrode = m_strDataRefElectrode;
    g_bRdeDuringRun = m_bDataRdeDuringRun;
    CopyRecordAndPoints(arrays, false);
}

// The numeric blocks, the point arrays (the third only when the source set uses it) and, for
// the imaging techniques of the source set, the two images.
void CDocParamSets::CopyRecordAndPoints(const SDocPointArrays& a, bool toData)
{
    // OneWay fields pass only towards setup. AuxPoints, for example, keeps its data value when
    // setup is copied to data, but is carried over in the other direction.
    for (EParamBlock b :
         {EParamBlock::Info, EParamBlock::Int, EParamBlock::Float, EParamBlock::Arrays})
        CopyValues(b, toData, [toData](const SParamField& f, int) {
            return f.rule == ECopyRule::Both || (!toData && f.rule == ECopyRule::OneWay);
        });

    // Both lists must keep the same order, since the copies below pair them by index.
    float* setup[] = {a.pfX, a.pfY, a.pfY2, a.pfImage, a.pfImage2};
    float* data[] = {a.pfDataX, a.pfDataY, a.pfDataY2, a.pfDataImage, a.pfDataImage2};
    float* const* to = toData ? data : setup;
    float* const* from = toData ? setup : data;
    CopyPoints(to[0], from[0], a.nLength);
    CopyPoints(to[1], from[1], a.nLength);
    // When the source has no third array, the destination's old values stay in place; its copied
    // HasY2 flag is what marks them as unused.
    if (toData ? m_bHasY2 : m_bDataHasY2) CopyPoints(to[2], from[2], a.nLength);
    if (IsImageTechnique(toData ? m_nTechnique : m_nDataTechnique)) {
        // Image size is fixed at kImageSide squared and does not depend on nLength.
        CopyPoints(to[3], from[3], kImageSide * kImageSide);
        CopyPoints(to[4], from[4], kImageSide * kImageSide);
    }
}
