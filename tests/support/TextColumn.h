#pragma once
// The text column of a recorded paint, by the tops of its lines (window units of the text
// viewport): the parameter and result lines at the column's left edge and the legend rows at
// the legend's names, with the heights of the legend's samples.
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"

#include <vector>

namespace vnk::test {

struct TextColumn {
    // Side lines before the legend, the legend rows, the side lines after the legend.
    std::vector<int> side, legend, after;
    std::vector<int> samples; // everything but text drawn from the first row's sample on
};

inline TextColumn ColumnOf(const vnk::RecordingSurface& dc)
{
    TextColumn c;
    const std::vector<vnk::DrawOp>& ops = dc.Ops();
    size_t lastSide = 0, lastRow = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind != vnk::DrawOp::Text) continue;
        const int x = ops[i].pts[0].x, y = ops[i].pts[0].y;
        const bool sideLine =
            x == 8000 && (ops[i].color == g_crParameter || ops[i].color == g_crResults);
        if (sideLine && c.legend.empty()) c.side.push_back(y), lastSide = i;
        else if (sideLine) c.after.push_back(y);
        if (x == 8250) c.legend.push_back(y), lastRow = i;
    }
    for (size_t i = lastSide + 1; i < lastRow; ++i)
        if (ops[i].kind != vnk::DrawOp::Text)
            for (const vnk::POINT& p : ops[i].pts) c.samples.push_back(p.y);
    return c;
}

// The smallest distance between two following lines of a column part.
inline int LineStepOf(const std::vector<int>& tops)
{
    int step = 0;
    for (size_t i = 1; i < tops.size(); ++i) {
        const int d = tops[i - 1] - tops[i];
        if (d > 0 && (step == 0 || d < step)) step = d;
    }
    return step;
}

} // namespace vnk::test
