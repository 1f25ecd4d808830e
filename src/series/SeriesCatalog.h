#pragma once
// The per-series technique-parameter classes: each is the engine over its series' descriptor.
// BuildSeriesNN() (in SeriesNN.cpp) assembles a descriptor; SeriesNN() is that descriptor,
// built once.
#include "series/CTechParamsSeries.h"

// clang-format off
#define VNK_SERIES_LIST(X)                                                                    \
    X(01) X(02) X(03) X(04) X(05) X(06) X(07) X(08) X(09) X(10) X(11) X(12) X(13) X(14) X(15)  \
    X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26)
// clang-format on

#define VNK_SERIES_CLASS(nn)                                                                       \
    SeriesDescriptor BuildSeries##nn();                                                            \
    const SeriesDescriptor& Series##nn();                                                          \
    class CTechParamsSeries##nn : public CTechParamsSeries {                                       \
    public:                                                                                        \
        CTechParamsSeries##nn() : CTechParamsSeries(Series##nn()) {}                               \
    };

VNK_SERIES_LIST(VNK_SERIES_CLASS)

#undef VNK_SERIES_CLASS
