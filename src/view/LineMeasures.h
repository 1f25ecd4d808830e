#pragma once
// The measures of a peak over its straight baseline: the point of the peak and the point
// nearest a given height above the line. Each looks at the points between the baseline's ends;
// a search whose candidates are refused one after the other (the stairs of a curve written to
// four digits, flats thousands of points wide near its tops) measured every one over a base
// window of up to the whole search range: seconds for a file of millions of points. With the
// bounds of the points in blocks a measure passes over the blocks that cannot hold the point
// it seeks and looks at the points of the others only: it finds the same point, first of its
// equals, and the same height.
#include <cstdint>
#include <vector>

namespace peakline {

// A straight line through two points of distinct x.
struct Line {
    double x1, y1, x2, y2;
    double At(double x) const { return y1 + (y2 - y1) * (x - x1) / (x2 - x1); }
};

// The least and greatest x and y of each block of kBlock points of [first, last), and of each
// group of kGroup blocks.
class PointBlocks {
public:
    static constexpr int kBlock = 64, kGroup = 64;
    // Over [first, last) of x and y: none (Holds is false) when a value is not finite.
    void Build(const float* x, const float* y, int first, int last);
    // Whether [lo, hi] lies within the points the bounds were built over.
    bool Holds(int lo, int hi) const { return !m_blocks.empty() && lo >= m_nFirst && hi < m_nLast; }

    struct Bounds {
        float xMin, xMax, yMin, yMax;
    };
    int BlockOf(int i) const { return (i - m_nFirst) / kBlock; }
    int GroupOf(int i) const { return (i - m_nFirst) / (kBlock * kGroup); }
    // The last index of block k, of group g.
    int LastOfBlock(int k) const { return m_nFirst + (k + 1) * kBlock - 1; }
    int LastOfGroup(int g) const { return m_nFirst + (g + 1) * kBlock * kGroup - 1; }
    const Bounds& Block(int k) const { return m_blocks[size_t(k)]; }
    const Bounds& Group(int g) const { return m_groups[size_t(g)]; }

private:
    std::vector<Bounds> m_blocks, m_groups;
    int m_nFirst = 0, m_nLast = 0;
};

// The peak over the line in [lo, hi]: the first index of the greatest y (the least, minima)
// that lies above (below) the line and beyond zero, with its height above the line; lo and 0
// when no point does. blocks: the bounds over the points, or null.
int PeakOverLine(const float* X, const float* Y, const Line& line, int lo, int hi, bool minima,
                 const PointBlocks* blocks, double* height, int64_t* steps);

// The first index of [from, to] whose height above the line is nearest to target, and that
// height when height is given.
int NearestHeight(const float* X, const float* Y, const Line& line, int from, int to, double target,
                  float* height, const PointBlocks* blocks = nullptr, int64_t* steps = nullptr);

// The first index of [lo, hi] whose y lies strictly between ylo and yhi and nearest the line
// halfway between first and second (a wave's half-wave point between its tangents), or -1
// when no y lies between.
int NearestMidline(const float* X, const float* Y, const Line& first, const Line& second, int lo,
                   int hi, double ylo, double yhi, const PointBlocks* blocks, int64_t* steps);

// The greatest distance of d over [lo, hi] from background, and the sign of the first d that
// is that far (0 when none is off it). blocks: the bounds over d as their y, or null.
struct Steepest {
    double size = 0, direction = 0;
};
Steepest SteepestOff(const float* d, int lo, int hi, double background, const PointBlocks* blocks,
                     int64_t* steps);

} // namespace peakline
