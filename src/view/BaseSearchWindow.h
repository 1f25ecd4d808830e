#pragma once
// The baseline-end searches of the voltammetric peak search over a window that only moves
// forward. Each candidate asks for the nearest derivative of a given sign inside its window,
// else for the window's largest or smallest derivative; a walk over the window per candidate
// costs points x window on a flat stretch, where every point is a candidate. Kept here are
// the window's signed indices and its running extremes (monotone queues), so a search of
// the whole range costs a bounded number of steps per point, whatever the window's width.
// The answers are those of CDataProc::FindLeftBase and FindRightBase over the same window.
#include <deque>

class BaseSearchWindow {
public:
    // d: the derivative; towardsLow: a left-base search (walks from the window's top down,
    // and of equal extremes the highest index is the one found), else a right-base search
    // (walks up: the lowest index).
    BaseSearchWindow(const float* d, bool towardsLow) : m_d(d), m_bTowardsLow(towardsLow) {}

    // False when [lo, hi] does not follow the windows before it (either end moved back); the
    // caller then walks. An empty window (hi < lo) is always accepted and changes nothing.
    bool MoveTo(int lo, int hi);

    // Over the window last moved to (not empty): the index the walk stops at, the first one
    // whose derivative is < 0 (rising) or > 0 (not rising) in the walk's direction, or -1.
    int FirstOfSign(bool rising) const;
    // The index of the largest (not rising) or smallest (rising) derivative, the walk's first
    // one on a tie.
    int Extreme(bool rising) const;
    // The points taken into the window so far: each at most once, whatever the moves.
    long long Pushed() const { return m_nPushed; }

private:
    void Push(int j);
    void Expire(int lo);

    const float* m_d;
    bool m_bTowardsLow;
    int m_nLo = 0, m_nHi = -1;              // the window's points pushed so far: [m_nLo, m_nHi]
    std::deque<int> m_positive, m_negative; // indices with d > 0, d < 0, in order
    std::deque<int> m_max, m_min;           // candidates for the extremes
    long long m_nPushed = 0;
};
