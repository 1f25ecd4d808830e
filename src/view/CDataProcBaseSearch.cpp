// The forward-moving window of the peak search's baseline-end searches.
#include "view/BaseSearchWindow.h"

bool BaseSearchWindow::MoveTo(int lo, int hi)
{
    if (hi < lo) return true;
    if (lo < m_nLo || hi < m_nHi) return false;
    if (lo > m_nHi) { // a window apart from the last one: start afresh
        m_positive.clear();
        m_negative.clear();
        m_max.clear();
        m_min.clear();
        m_nHi = lo - 1;
    }
    m_nLo = lo;
    while (m_nHi < hi) Push(++m_nHi);
    Expire(lo);
    return true;
}

void BaseSearchWindow::Push(int j)
{
    ++m_nPushed;
    const float v = m_d[j];
    if (v > 0.0f) m_positive.push_back(j);
    if (v < 0.0f) m_negative.push_back(j);
    // A walk from the top keeps the later of equal extremes, a walk from the bottom the
    // earlier one: an equal value displaces the queue's last entry only in the first case.
    if (m_bTowardsLow) {
        while (!m_max.empty() && m_d[m_max.back()] <= v) m_max.pop_back();
        while (!m_min.empty() && m_d[m_min.back()] >= v) m_min.pop_back();
    } else {
        while (!m_max.empty() && m_d[m_max.back()] < v) m_max.pop_back();
        while (!m_min.empty() && m_d[m_min.back()] > v) m_min.pop_back();
    }
    m_max.push_back(j);
    m_min.push_back(j);
}

void BaseSearchWindow::Expire(int lo)
{
    for (std::deque<int>* q : {&m_positive, &m_negative, &m_max, &m_min})
        while (!q->empty() && q->front() < lo) q->pop_front();
}

int BaseSearchWindow::FirstOfSign(bool rising) const
{
    const std::deque<int>& q = rising ? m_negative : m_positive;
    if (q.empty()) return -1;
    return m_bTowardsLow ? q.back() : q.front();
}

int BaseSearchWindow::Extreme(bool rising) const { return rising ? m_min.front() : m_max.front(); }
