#pragma once
// Techniques whose cycle count is the segment (or step) count as edited: their dialogs set the
// one from the other, and each run starts from the count as edited (a stopped run leaves the
// count it did with its data).
#include "technique/TechniqueId.h"

constexpr bool CyclesFollowSegments(int32_t t)
{
    return t == TECH_CV || t == TECH_SCV || t == TECH_TAFEL || t == TECH_CA || t == TECH_CC ||
           t == TECH_CP || t == TECH_DPA || t == TECH_DDPA || t == TECH_TPA;
}
