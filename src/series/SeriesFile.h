#pragma once
// What a series file (SeriesNN.cpp) is written in: the technique ids, the binding blocks, the
// dialogs more than one series opens and the single-channel plans, with the names they use
// brought in. A series file defines only BuildSeriesNN(); SeriesCatalog.cpp builds each
// descriptor once and hands it out as SeriesNN(). Include it from the series files alone.
#include "document/TechniqueId.h"
#include "series/SeriesBlocks.h"
#include "series/SeriesCatalog.h"
#include "series/SeriesDialogs.h"
#include "series/SeriesPlans.h"

using namespace blocks;
using namespace rules;
using bind::F;
using bind::Int;
