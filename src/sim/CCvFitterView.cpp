// The CV fitter's marks in the view and the number compaction of its texts. The fit window
// marks and the elapsed time are drawn by the fit itself; until it comes they draw nothing.
#include "sim/CCvFitter.h"

#include <cstring>

void CCvFitter::DrawFitWindow(vnk::DrawSurface* /*pDC*/) {}

void CCvFitter::DrawElapsedTime(vnk::DrawSurface* /*pDC*/, bool /*running*/) {}

void CCvFitter::TrimZeros(char* text)
{
    if (!text || !std::strchr(text, '.') || std::strpbrk(text, "eE")) return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '0') text[--n] = '\0';
    if (n > 0 && text[n - 1] == '.') text[--n] = '\0';
}

void CCvFitter::TrimExponent(char* text)
{
    if (!text) return;
    char* e = std::strpbrk(text, "eE");
    if (!e) return;
    char* digits = e + 1;
    if (*digits == '+' || *digits == '-') ++digits;
    char* p = digits;
    while (*p == '0' && p[1] >= '0' && p[1] <= '9') ++p;
    if (p != digits) std::memmove(digits, p, std::strlen(p) + 1);
}
