#pragma once
// Readings averaged into stored points, with the in-place halving when the points fill their
// place: one to six series side by side in a Y buffer, their times in an X buffer. The live
// runs store through it as they read, and Retrieve rebuilds a run's points from its logged
// readings through the same arithmetic, so both hold the same values to the last bit.
//
// The arithmetic: a series' readings are summed in single precision; a point is that sum
// divided by the readings per point; halving averages each pair in double precision, keeps
// the later time of the pair, and doubles the readings per point.
#include <cstdint>

// The time of reading k (1 the first) at interval dt, as the clock-paced runs stamp it: k dt in
// double precision, rounded once to single, so long runs keep their spacing.
inline float ReadingTime(uint64_t k, float dt) { return static_cast<float>(double(k) * dt); }

class CPointSeries {
public:
    static constexpr int kMaxSeries = 6;
    // x: the times of the points; y + offsets[s]: the points of series s; capacity: places of
    // each series; perPoint: readings per point before any halving. A held series keeps the
    // last reading of each point instead of the mean (it is halved all the same).
    CPointSeries(float* x, float* y, int capacity, const int64_t* offsets, int series,
                 int perPoint = 1);
    // One series at y.
    CPointSeries(float* x, float* y, int capacity, int perPoint = 1);
    void SetHeld(int series) { m_held[series] = true; }

    // Adds a reading of each series (values[0 .. series)); true when that completes a point,
    // stored at Index() (the time of its last reading, the means) and not yet counted.
    bool Add(double t, const float* values);
    // Counts the point of the last Add; when it filled the last place, the points are halved
    // first. True when they were halved (the caller doubles its spacing).
    bool Commit();
    // Back to the start of the buffers, with the first readings per point again.
    void Restart();

    int Index() const { return m_index; }
    int Points() const { return m_index; } // after Commit: the points stored
    int PerPoint() const { return m_perPoint; }
    int Capacity() const { return m_capacity; }
    int Series() const { return m_series; }

private:
    void Halve();

    float* m_x;
    float* m_y;
    int m_capacity;
    int m_series;
    int64_t m_offset[kMaxSeries] = {};
    bool m_held[kMaxSeries] = {};
    int m_firstPerPoint;
    int m_perPoint = 1, m_countdown = 1, m_index = 0;
    float m_sum[kMaxSeries] = {};
};
