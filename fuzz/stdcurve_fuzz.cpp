// libFuzzer target of the standard-curve readers (calibration ".cal" and standard addition
// ".sa"): any bytes are refused (the values unchanged) or read into values that encode to a
// file reading back the same, and the rows they give are fitted without fault. Seeded with
// files the program writes.
#include "FuzzSupport.h"
#include "analysis/StandardCurves.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool Same(const SRowsValues& a, const SRowsValues& b)
{
    return std::memcmp(a.m_afConc, b.m_afConc, sizeof a.m_afConc) == 0 &&
           std::memcmp(a.m_afPeak, b.m_afPeak, sizeof a.m_afPeak) == 0 &&
           std::memcmp(&a.m_fUnknownPeak, &b.m_fUnknownPeak, 4) == 0 &&
           a.m_strXTitle == b.m_strXTitle && a.m_strXUnit == b.m_strXUnit &&
           a.m_strYTitle == b.m_strYTitle && a.m_strYUnit == b.m_strYUnit &&
           a.m_strHeader == b.m_strHeader && a.m_strNote == b.m_strNote;
}

} // namespace

namespace {

// Decodes the input as either rows file and fits its rows; true when either decoded it.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    bool decoded = false;
    for (ERowsKind kind : {ERowsKind::Calibration, ERowsKind::StdAddition}) {
        SRowsValues v;
        v.m_strNote = "unchanged";
        const SRowsValues before = v;
        if (!DecodeRowsFile(kind, bytes, v)) {
            if (!Same(v, before)) __builtin_trap();
            continue;
        }
        decoded = true;
        SRowsValues again;
        if (!DecodeRowsFile(kind, EncodeRowsFile(kind, v), again) || !Same(v, again))
            __builtin_trap();
        const SRows rows = CollectRows(kind, v);
        if (rows.count < 0 || rows.count > 10) __builtin_trap();
        FitRows(kind, rows, v);
    }
    return decoded;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SRowsValues v;
    for (int i = 0; i < 4; ++i) v.m_afConc[i] = float(i + 1), v.m_afPeak[i] = 2e-6f * float(i + 1);
    v.m_fUnknownPeak = 3e-6f;
    v.m_strXTitle = "c", v.m_strXUnit = "mM";
    vnkfuzz::SeedAndRequireReach("stdcurve",
                                 {EncodeRowsFile(ERowsKind::Calibration, v),
                                  EncodeRowsFile(ERowsKind::StdAddition, v)},
                                 Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
