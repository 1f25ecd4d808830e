#include "series/SeriesParams.h"

#include "series/SeriesNumerics.h"

#include <cstddef>
#include <type_traits>

namespace seriesfield {
namespace {

struct Slot {
    Info info;
    size_t offset;
};

#define VNK_SERIES_SLOT_S(type, name)                                                              \
    {{#name, std::is_floating_point<type>::value, 1}, offsetof(SeriesParams, name)},
#define VNK_SERIES_SLOT_A(type, name, size)                                                        \
    {{#name, std::is_floating_point<type>::value, size}, offsetof(SeriesParams, name)},

const Slot kSlots[kSeriesFieldCount] = {VNK_SERIES_FIELDS(VNK_SERIES_SLOT_S, VNK_SERIES_SLOT_A)};

void* At(const SeriesParams& p, SeriesField field, int element)
{
    if (field < 0 || field >= kSeriesFieldCount) return nullptr;
    const Slot& s = kSlots[field];
    if (element < 0 || element >= s.info.size) return nullptr;
    auto* base = reinterpret_cast<const char*>(&p) + s.offset;
    return const_cast<char*>(base) + size_t(element) * 4;
}

} // namespace

const Info& Describe(SeriesField field) { return kSlots[field].info; }

float* FloatAt(SeriesParams& p, SeriesField field, int element)
{
    return Describe(field).isFloat ? static_cast<float*>(At(p, field, element)) : nullptr;
}

int32_t* IntAt(SeriesParams& p, SeriesField field, int element)
{
    return Describe(field).isFloat ? nullptr : static_cast<int32_t*>(At(p, field, element));
}

double Get(const SeriesParams& p, SeriesField field, int element)
{
    const void* v = At(p, field, element);
    if (!v) return 0;
    return Describe(field).isFloat ? double(*static_cast<const float*>(v))
                                   : double(*static_cast<const int32_t*>(v));
}

void Set(SeriesParams& p, SeriesField field, int element, double v)
{
    void* slot = At(p, field, element);
    if (!slot) return;
    if (Describe(field).isFloat) {
        *static_cast<float*>(slot) = float(v);
        return;
    }
    double n;
    if (seriesnum::TruncInt(v, n)) *static_cast<int32_t*>(slot) = int32_t(n);
}

std::string ElementName(SeriesField field, int element)
{
    const Info& info = Describe(field);
    if (info.size == 1) return info.name;
    return std::string(info.name) + "[" + std::to_string(element) + "]";
}

} // namespace seriesfield
