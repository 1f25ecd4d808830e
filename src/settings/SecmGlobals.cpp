/*
 * Expands the setting lists twice, once to define the globals and once to reset them, so a new
 * list entry gets both. A static initialiser at the end runs the reset before main.
 */
#include "settings/SecmGlobals.h"

#include <algorithm>

// The type comes from the default literal, so 200.0f makes a float and 200.0 would make a double.
#define VNK_DEFINE_SCALAR(name, def) decltype(def) name = def;
#define VNK_DEFINE_ARRAY(name, count, def) decltype(def) name[count] = {};
VNK_SECM_INT32(VNK_DEFINE_SCALAR)
VNK_SECM_FLOAT(VNK_DEFINE_SCALAR)
VNK_SECM_INT32_ARRAY(VNK_DEFINE_ARRAY)
VNK_SECM_FLOAT_ARRAY(VNK_DEFINE_ARRAY)
VNK_SECM_DOUBLE_ARRAY(VNK_DEFINE_ARRAY)
#undef VNK_DEFINE_SCALAR
#undef VNK_DEFINE_ARRAY

int32_t g_nSecmFileId = kSecmFileId;
double g_adStagePositions[kStagePositions][3] = {};
// Must stay above g_secmFilled, whose initialiser clears this string and so needs it constructed.
std::string g_strSecmFilePath;

void ResetSecmToDefaults()
{
#define VNK_RESET_SCALAR(name, def) name = def;
#define VNK_RESET_ARRAY(name, count, def) std::fill_n(name, count, def);
    VNK_SECM_INT32(VNK_RESET_SCALAR)
    VNK_SECM_FLOAT(VNK_RESET_SCALAR)
    VNK_SECM_INT32_ARRAY(VNK_RESET_ARRAY)
    VNK_SECM_FLOAT_ARRAY(VNK_RESET_ARRAY)
    VNK_SECM_DOUBLE_ARRAY(VNK_RESET_ARRAY)
#undef VNK_RESET_SCALAR
#undef VNK_RESET_ARRAY
    g_nSecmFileId = kSecmFileId;
    for (auto& p : g_adStagePositions) std::fill_n(p, 3, 0.0);
    g_strSecmFilePath.clear();
}

namespace {
// Fill the arrays with their defaults once before main.
[[maybe_unused]] const bool g_secmFilled = (ResetSecmToDefaults(), true);
} // namespace
