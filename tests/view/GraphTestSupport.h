#pragma once
// Shared set-up of the graph tests: the default tick-label and title fonts and a guard that
// restores the process-wide label styles and switches after each test.
#include "view/CGraph.h"
#include "view/GraphGlobals.h"

#include <cstring>
#include <gtest/gtest.h>

inline vnk::LOGFONT GraphTestFont(int height, int weight, const char* face)
{
    vnk::LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

// The fonts the view gives a graph by default: tick labels, titles, text.
inline void SetDefaultGraphFonts(CGraph& g)
{
    g.m_lfLabel = GraphTestFont(-15, 400, "Arial Narrow");
    g.m_lfTitle = GraphTestFont(-21, 700, "Times New Roman");
    g.m_lfText = GraphTestFont(-11, 400, "Arial");
}

class GraphGlobalsGuard : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_nXLabelStyle = 0;
        g_nYLabelStyle = 0;
        g_bOrientalWindows = 0;
        g_bCvTimeDisplay = 0;
        g_nPointDrawMode = 0;
    }
};

inline bool operator==(const GraphRect& a, const GraphRect& b)
{
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top;
}
inline std::ostream& operator<<(std::ostream& os, const GraphRect& r)
{
    return os << "{" << r.left << ", " << r.right << ", " << r.bottom << ", " << r.top << "}";
}
namespace vnk {
inline std::ostream& operator<<(std::ostream& os, const POINT& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}
} // namespace vnk
