/*
 * Defines the settings globals from the header's lists and puts them back to their defaults from
 * the same lists. Colours and fonts have tables of their own, applied by ApplyDefaultColors and
 * ApplyDefaultFonts, which also work without a full reset. A static initialiser runs
 * ResetSettingsToDefaults once before main, since arrays start out as zeros.
 */
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstring>

#define VNK_DEFINE_INT32(name, def) int32_t name = def;
#define VNK_DEFINE_FLOAT(name, def) float name = def;
#define VNK_DEFINE_INT32_ARRAY(name, count, def) int32_t name[count] = {};
#define VNK_DEFINE_TEXT(name) std::string name;
VNK_SETTINGS_INT32(VNK_DEFINE_INT32)
VNK_SETTINGS_FLOAT(VNK_DEFINE_FLOAT)
VNK_SETTINGS_INT32_ARRAY(VNK_DEFINE_INT32_ARRAY)
VNK_SETTINGS_TEXT(VNK_DEFINE_TEXT)
#undef VNK_DEFINE_INT32
#undef VNK_DEFINE_FLOAT
#undef VNK_DEFINE_INT32_ARRAY
#undef VNK_DEFINE_TEXT

int32_t g_nFileId = kConfigFileId;
int32_t g_nConfigVersion = kConfigVersion;

int32_t g_anFontSize[kFontSizeCount] = {};

// clang-format off
const vnk::COLORREF kDefaultColors[kColorTableSize] = {
    0x0000FF, 0xFF0000, 0x000080, 0x008000, 0x800000, 0x00FF00, 0x008080,
    0x800080, 0x808000, 0xC0C000, // curves 0..9
    0xFFFFFF,                     // background
    0x008040,                     // grid
    0x800000,                     // axis
    0x800000,                     // axis label
    0x008000,                     // axis title
    0x808000,                     // header
    0x000080,                     // parameter
    0xFF0000,                     // results
    0x800080,                     // numerical
    0x800080,                     // inserted text
};
// clang-format on

vnk::COLORREF g_crColors[kColorTableSize] = {};
// This pointer and the references below are views into g_crColors, not copies: writing g_crGrid
// changes entry 11. Their indexes have to follow the order of kDefaultColors.
vnk::COLORREF* const g_crCurve = g_crColors;
vnk::COLORREF& g_crBackground = g_crColors[10];
vnk::COLORREF& g_crGrid = g_crColors[11];
vnk::COLORREF& g_crAxis = g_crColors[12];
vnk::COLORREF& g_crAxisLabel = g_crColors[13];
vnk::COLORREF& g_crAxisTitle = g_crColors[14];
vnk::COLORREF& g_crHeader = g_crColors[15];
vnk::COLORREF& g_crParameter = g_crColors[16];
vnk::COLORREF& g_crResults = g_crColors[17];
vnk::COLORREF& g_crNumerical = g_crColors[18];
vnk::COLORREF& g_crInsertedText = g_crColors[19];
vnk::COLORREF g_crCustom[kCustomColors] = {};

vnk::LOGFONT g_aLogFont[kFontCount];

void ApplyDefaultColors()
{
    // A COLORREF keeps red in its low byte, so the first curve's 0x0000FF is red and 0xFF0000 is
    // blue.
    std::copy_n(kDefaultColors, kColorTableSize, g_crColors);
    std::fill_n(g_crCustom, kCustomColors, 0xFFFFFFu);
    std::fill_n(g_anLegendSymbol, 10, 0);
    std::fill_n(g_anLegendSize, 10, 1);
    g_nGridStyle = 0;
    g_nAxisThickness = 1;
}

namespace {

// Holds just the font fields that differ between slots; DefaultLogFont sets the shared ones.
struct FontDefault {
    int32_t height, weight;
    uint8_t pitchAndFamily;
    const char* face;
};

// Entries 0..7 of the font table.
// clang-format off
const FontDefault kDefaultFonts[kFontCount] = {
    {-10, 400, 50, "Arial Narrow"}, {-16, 700, 50, "Courier New"},
    {-11, 400, 50, "Arial Narrow"}, {-11, 400, 34, "Arial"},
    {-11, 400, 34, "Arial"},        {-16, 700, 34, "Arial"},
    {-21, 700, 18, "Times New Roman"}, {-15, 400, 34, "Arial Narrow"},
};
// clang-format on

} // namespace

vnk::LOGFONT DefaultLogFont(int slot)
{
    vnk::LOGFONT f{};
    // A slot outside 0 to 7 gets the zeroed font, which also keeps the table reads below in
    // bounds.
    if (slot < 0 || slot >= kFontCount) return f;
    // A negative lfHeight asks for a character height, a positive one for a cell height that
    // includes internal leading.
    f.lfHeight = kDefaultFonts[slot].height;
    f.lfWeight = kDefaultFonts[slot].weight;
    f.lfOutPrecision = 3;
    f.lfClipPrecision = 2;
    f.lfQuality = 1;
    f.lfPitchAndFamily = kDefaultFonts[slot].pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed struct supplies the terminator even
    // for a name that fills the limit.
    std::strncpy(f.lfFaceName, kDefaultFonts[slot].face, vnk::LF_FACESIZE - 1);
    return f;
}

const int32_t kDefaultFontSizes[kFontSizeCount] = {11, 16, 12, 8, 8, 12, 6};

void ApplyDefaultFonts()
{
    // The fonts and the point sizes are separate tables with different lengths, 8 and 7, so an
    // index into one does not fit the other.
    for (int i = 0; i < kFontCount; ++i) g_aLogFont[i] = DefaultLogFont(i);
    std::copy_n(kDefaultFontSizes, kFontSizeCount, g_anFontSize);
}

void ResetSettingsToDefaults()
{
// The reset macros assign to existing globals where the earlier ones defined them; a text has no
// default in its list and is just cleared.
#define VNK_RESET_SCALAR(name, def) name = def;
#define VNK_RESET_ARRAY(name, count, def) std::fill_n(name, count, def);
#define VNK_RESET_TEXT(name) name.clear();
    VNK_SETTINGS_INT32(VNK_RESET_SCALAR)
    VNK_SETTINGS_FLOAT(VNK_RESET_SCALAR)
    VNK_SETTINGS_INT32_ARRAY(VNK_RESET_ARRAY)
    VNK_SETTINGS_TEXT(VNK_RESET_TEXT)
#undef VNK_RESET_SCALAR
#undef VNK_RESET_ARRAY
#undef VNK_RESET_TEXT
    g_nFileId = kConfigFileId;
    g_nConfigVersion = kConfigVersion;
    // Runs after the lists, so its own literals win for the legend symbols and sizes, grid style
    // and axis thickness. A default changed in the list for one of these has to be changed there
    // too.
    ApplyDefaultColors();
    ApplyDefaultFonts();
}

namespace {
// Arrays cannot take their defaults in a brace list from one value: fill them once before
// main (nothing reads them during static start-up).
[[maybe_unused]] const bool g_settingsFilled = (ResetSettingsToDefaults(), true);
} // namespace
