#pragma once
// The drawing value types the stored settings and the drawing code share: a colour as
// 0x00BBGGRR and the font description with the field layout of the stored font record.
#include <cstdint>

namespace vnk {

using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// Face names hold at most LF_FACESIZE - 1 characters plus the terminator.
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

// Drawing surface types: points, sizes, rectangles, pens, brushes, fonts, text metrics
// and the attribute flags of the drawing surface (platform/DrawSurface.h).
struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};

// Rectangle in the order of the device context's RECT (logical units; with the page's
// y-up mapping "top" is the larger y).
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

enum PenStyle : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};

// A pen, brush or font as the surface selects it. `created` is false for an object whose
// handle does not exist (never created or deleted): selecting it leaves the surface's
// current object in place, as selecting a null handle does.
struct Pen {
    bool created = false;
    int style = PS_SOLID;
    int width = 1; // logical units; 0 and 1 draw one device pixel wide
    COLORREF color = 0;
};

struct Brush {
    bool created = false;
    bool hollow = false;
    COLORREF color = 0;
};

struct Font {
    bool created = false;
    LOGFONT lf;
};

inline Pen MakePen(int style, int width, COLORREF color) { return Pen{true, style, width, color}; }
inline Brush MakeBrush(COLORREF color) { return Brush{true, false, color}; }
inline Font MakeFont(const LOGFONT& lf) { return Font{true, lf}; }

struct TEXTMETRIC {
    int32_t tmHeight = 0;          // logical y units
    int32_t tmAscent = 0;          // logical y units
    int32_t tmDescent = 0;         // logical y units
    int32_t tmExternalLeading = 0; // logical y units
    int32_t tmAveCharWidth = 0;    // logical x units
    int32_t tmMaxCharWidth = 0;    // logical x units: the widest character
};

// Text alignment flags.
enum : unsigned {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
    TA_HORZMASK = 6,
    TA_VERTMASK = 24,
};

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };
enum : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
// Raster operations of pens and filled shapes: draw the pen's colour, or invert the pixels
// under it whatever the colour (drawing the same line twice leaves the picture as it was).
enum : int { R2_NOT = 6, R2_COPYPEN = 13 };

} // namespace vnk
