#include "series/SeriesCatalog.h"

#define VNK_SERIES_ACCESSOR(nn)                                                                    \
    const SeriesDescriptor& Series##nn()                                                           \
    {                                                                                              \
        static const SeriesDescriptor d = BuildSeries##nn();                                       \
        return d;                                                                                  \
    }

VNK_SERIES_LIST(VNK_SERIES_ACCESSOR)

#undef VNK_SERIES_ACCESSOR
