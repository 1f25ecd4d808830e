#pragma once
// The document's two parameter sets: the setup fields (for the next run) and their data
// twins (belonging to the displayed data), with the point arrays and images they travel with.
//
// Every field is declared once in DocParamFields.h. Each block of a set is a plain struct of
// fixed-width values in record order, so a block can be walked value by value (the field
// tables below give name, type, offset and count for the serializers) and a whole block can be
// saved and restored by plain struct copy.
//
// Setup member m_<prefix><Name>, data twin m_<prefix>Data<Name>: m_nTechnique / m_nDataTechnique,
// m_fScanRate / m_fDataScanRate, m_abProcessed[18] / m_abDataProcessed[18].
#include "document/DocParamFields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// ---- block structs, generated from the field lists ---------------------------------------

#define VNK_SETUP_MEMBER(T, p, name, dim, rule) VNK_SETUP_MEMBER_##rule(T, p, name, dim)
#define VNK_SETUP_MEMBER_Both(T, p, name, dim) T m_##p##name dim{};
#define VNK_SETUP_MEMBER_NoTwin VNK_SETUP_MEMBER_Both
#define VNK_SETUP_MEMBER_OneWay VNK_SETUP_MEMBER_Both
#define VNK_SETUP_MEMBER_DataOnly(T, p, name, dim)

#define VNK_DATA_MEMBER(T, p, name, dim, rule) VNK_DATA_MEMBER_##rule(T, p, name, dim)
#define VNK_DATA_MEMBER_Both(T, p, name, dim) T m_##p##Data##name dim{};
#define VNK_DATA_MEMBER_NoTwin(T, p, name, dim)
#define VNK_DATA_MEMBER_OneWay VNK_DATA_MEMBER_Both
#define VNK_DATA_MEMBER_DataOnly VNK_DATA_MEMBER_Both

struct CSetupInfoBlock {
    VNK_INFO_FIELDS(VNK_SETUP_MEMBER)
};
struct CSetupIntBlock {
    VNK_INT_FIELDS(VNK_SETUP_MEMBER)
};
struct CSetupFloatBlock {
    VNK_FLOAT_FIELDS(VNK_SETUP_MEMBER)
};
struct CSetupArrays {
    VNK_ARRAY_FIELDS(VNK_SETUP_MEMBER)
};
struct CSetupStrings {
    VNK_STRING_FIELDS(VNK_SETUP_MEMBER)
};

struct CDataInfoBlock {
    VNK_INFO_FIELDS(VNK_DATA_MEMBER)
};
struct CDataIntBlock {
    VNK_INT_FIELDS(VNK_DATA_MEMBER)
};
struct CDataFloatBlock {
    VNK_FLOAT_FIELDS(VNK_DATA_MEMBER)
};
struct CDataArrays {
    VNK_ARRAY_FIELDS(VNK_DATA_MEMBER)
};
struct CDataStrings {
    VNK_STRING_FIELDS(VNK_DATA_MEMBER)
};

// Number of values of each setup block (the record's widths).
constexpr int kInfoBlockValues = 86;
constexpr int kIntBlockValues = 76;
constexpr int kFloatBlockValues = 105;
constexpr int kSetupStrings = 9;
constexpr int kDataStrings = 10;
static_assert(sizeof(CSetupInfoBlock) == kInfoBlockValues * 4, "information block is 86 int32");
static_assert(sizeof(CSetupIntBlock) == kIntBlockValues * 4, "integer block is 76 int32");
static_assert(sizeof(CSetupFloatBlock) == kFloatBlockValues * 4, "float block is 105 float");
static_assert(sizeof(CSetupStrings) == kSetupStrings * sizeof(std::string), "nine strings");
static_assert(sizeof(CDataStrings) == kDataStrings * sizeof(std::string), "ten strings");

// ---- field tables for walking a block -----------------------------------------------------

enum class EParamType { Int32, Float };
enum class ECopyRule { Both, NoTwin, OneWay, DataOnly };
enum class EParamBlock { Info, Int, Float, Arrays };

struct SParamField {
    const char* pszName;     // setup member, "m_nTechnique"
    const char* pszDataName; // data twin, "m_nDataTechnique"; nullptr without a twin
    EParamType type;
    ECopyRule rule;
    size_t nOffset;     // byte offset in the setup block struct
    size_t nDataOffset; // byte offset in the data block struct; kNoTwin without a twin
    int nCount;         // 1, or the array length
    int nIndex;         // index of the first value among the setup block's values
};
constexpr size_t kNoTwin = static_cast<size_t>(-1);

struct SParamBlockDesc {
    const SParamField* pFields;
    int nFields;
};
// The fields of one block in record order.
const SParamBlockDesc& ParamBlockFields(EParamBlock block);
// The field whose setup or data name is pszName, or nullptr.
const SParamField* FindParamField(const char* pszName, EParamBlock* pBlock = nullptr);

// ---- the sets and the arrays they carry --------------------------------------------------

constexpr int kImageSide = 512; // images are 512 by 512 floats, row by row

// The point arrays and images that travel with the sets: the document's working (setup) and
// present-data arrays, nLength floats each, and its 512 by 512 images. A null pointer is
// skipped.
struct SDocPointArrays {
    float* pfX = nullptr;
    float* pfY = nullptr;
    float* pfY2 = nullptr;
    float* pfDataX = nullptr;
    float* pfDataY = nullptr;
    float* pfDataY2 = nullptr;
    float* pfImage = nullptr;
    float* pfImage2 = nullptr;
    float* pfDataImage = nullptr;
    float* pfDataImage2 = nullptr;
    int32_t nLength = 0;
};

struct CDocParamSets : CSetupInfoBlock,
                       CSetupIntBlock,
                       CSetupFloatBlock,
                       CSetupArrays,
                       CSetupStrings,
                       CDataInfoBlock,
                       CDataIntBlock,
                       CDataFloatBlock,
                       CDataArrays,
                       CDataStrings {
    CDocParamSets() = default;
    CDocParamSets(const CDocParamSets&) = delete;
    CDocParamSets& operator=(const CDocParamSets&) = delete;

    // Data twin of the process-wide g_bRdeDuringRun (no setup field).
    int32_t m_bDataRdeDuringRun = 0;

    // The setup information block as its 86 values in record order: m_anDataInfo[0] is
    // m_bPolarographic, m_anDataInfo[71] m_bDpaPulseCurrents.
    int32_t* const m_anDataInfo = reinterpret_cast<int32_t*>(static_cast<CSetupInfoBlock*>(this));
    // The nine setup strings in record order ([0] code, [1] name, [2] header, [3] note,
    // [4..7] the plot texts, [8] serial number) and the ten data strings ([8] the reference
    // electrode, [9] the serial number).
    std::string* const m_strInfo = &static_cast<CSetupStrings*>(this)->m_strTechCode;
    std::string* const m_strDataInfo = &static_cast<CDataStrings*>(this)->m_strDataTechCode;
    // The series-letter code of the instrument that made the data goes by both names.
    int32_t& m_nModelExt = m_nModelLetter;
    int32_t& m_nDataModelExt = m_nDataModelLetter;

    // Makes the data set describe the setup set: the record, the two process-wide twins, the
    // point arrays over their whole length (the third only with m_bHasY2), and the images for
    // SECM and SPC. The document's CopySetupToData() passes its own arrays.
    void CopySetupToData(const SDocPointArrays& arrays);
    // The reverse, deciding by the data set's m_bDataHasY2 and technique, and in addition
    // bringing back the twins of m_nAuxPoints and m_fSampleInterval2.
    void CopyDataToSetup(const SDocPointArrays& arrays);

    // Copies, value by value, the values of a block's twinned fields that take() accepts
    // (field, element index), setup -> data when toData, else data -> setup.
    using ValueFilter = std::function<bool(const SParamField&, int)>;
    void CopyValues(EParamBlock block, bool toData, const ValueFilter& take);

    // Base address of a block of either set, for walking it with ParamBlockFields.
    void* SetupBlock(EParamBlock block);
    void* DataBlock(EParamBlock block);
    const void* SetupBlock(EParamBlock block) const;
    const void* DataBlock(EParamBlock block) const;

private:
    void CopyRecordAndPoints(const SDocPointArrays& arrays, bool toData);
};
