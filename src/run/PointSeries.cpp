/*
 * Sums readings until a point is complete, stores it at the current index, and halves the whole
 * store once its last place is filled. Add returning true must be followed by Commit before the
 * next Add, since only Commit clears the sums, rearms the countdown and advances the index.
 */
#include "run/PointSeries.h"

#include <algorithm>
#include <iterator>

CPointSeries::CPointSeries(float* x, float* y, int capacity, const int64_t* offsets, int series,
                           int perPoint)
    : m_x(x), m_y(y), m_capacity(std::max(capacity, 1)),
      m_series(std::clamp(series, 1, kMaxSeries)), m_firstPerPoint(std::max(1, perPoint))
{
    for (int s = 0; s < m_series; ++s) m_offset[s] = offsets ? offsets[s] : 0;
    Restart();
}

CPointSeries::CPointSeries(float* x, float* y, int capacity, int perPoint)
    : CPointSeries(x, y, capacity, nullptr, 1, perPoint)
{
}

void CPointSeries::Restart()
{
    m_index = 0;
    m_perPoint = m_firstPerPoint;
    m_countdown = m_firstPerPoint;
    std::fill(std::begin(m_sum), std::end(m_sum), 0.0f);
}

bool CPointSeries::Add(double t, const float* values)
{
    for (int s = 0; s < m_series; ++s) m_sum[s] = static_cast<float>(double(m_sum[s]) + values[s]);
    if (--m_countdown > 0) return false;
    m_x[m_index] = static_cast<float>(t);
    for (int s = 0; s < m_series; ++s)
        m_y[m_offset[s] + m_index] =
            m_held[s] ? values[s] : static_cast<float>(double(m_sum[s]) / m_perPoint);
    return true;
}

bool CPointSeries::Commit()
{
    const bool full = m_index >= m_capacity - 1;
    // Halving comes before the countdown is set, which must take the doubled count. With capacity
    // 8, filling index 7 leaves four points at 0 to 3, and the next goes to 4.
    if (full) Halve();
    std::fill(std::begin(m_sum), std::end(m_sum), 0.0f);
    m_countdown = m_perPoint;
    ++m_index;
    return full;
}

void CPointSeries::Halve()
{
    const int pairs = m_capacity / 2;
    for (int j = 0; j < pairs; ++j) {
        m_x[j] = m_x[2 * j + 1];
        for (int s = 0; s < m_series; ++s) {
            float* q = m_y + m_offset[s];
            q[j] = static_cast<float>((double(q[2 * j]) + q[2 * j + 1]) / 2);
        }
    }
    m_index = pairs - 1;
    m_perPoint *= 2;
}
