/*
 * Owns the sample buffers a plot test needs and gives a PlotDataState raw pointers into them, so
 * one object carries both the input and the result of PreparePlotArrays. A test picks a technique
 * and point count, fills the working arrays, attaches images or phases if needed, then calls
 * Prepare and reads the present arrays and the point range. The state points into the vectors, so
 * none may be resized once attached.
 */
#pragma once
// A small synthetic document for the plot preparation: working and present arrays of a
// fixed length and a PlotDataState pointing at them.
#include "view/PlotDataState.h"

#include <cstddef>
#include <vector>

using std::size_t;

struct PlotDoc {
    static constexpr long long kLength = 8192;
    std::vector<float> x, y, y2, dx, dy;
    std::vector<float> image, image2, dimage, dimage2;
    std::vector<int32_t> phase;
    PlotDataState s;

    // The present arrays start at -7, so an element the preparation never wrote stands out from a
    // computed 0.
    explicit PlotDoc(int technique, int points = 0, long long length = kLength)
        : x(size_t(length)), y(size_t(length)), y2(size_t(length)), dx(size_t(length), -7.0f),
          dy(size_t(length), -7.0f)
    {
        s.m_pfX = x.data();
        s.m_pfY = y.data();
        s.m_pfY2 = y2.data();
        s.m_pfDataX = dx.data();
        s.m_pfDataY = dy.data();
        s.dataLength = length;
        s.m_nTechnique = technique;
        SetPoints(points);
    }
    // The point count is also the block stride of the accessors, so set it before filling: with
    // 100 points X(2, 5) is element 205.
    void SetPoints(int points)
    {
        s.m_nPoints = points;
        s.m_nDataPoints = points;
    }
    void WithImages()
    {
        const size_t cells = 512 * 512;
        image.assign(cells, 0.0f);
        image2.assign(cells, 0.0f);
        dimage.assign(cells, -7.0f);
        dimage2.assign(cells, -7.0f);
        s.m_pfImage = image.data();
        s.m_pfImage2 = image2.data();
        s.m_pfDataImage = dimage.data();
        s.m_pfDataImage2 = dimage2.data();
    }
    void WithPhases(const std::vector<int32_t>& p)
    {
        phase = p;
        s.m_pnPointPhase = phase.data();
        s.phaseLength = (long long)phase.size();
    }
    // Block b, point j of the working arrays.
    float& X(int b, int j) { return x[size_t(b * s.m_nPoints + j)]; }
    float& Y(int b, int j) { return y[size_t(b * s.m_nPoints + j)]; }
    // Present-data arrays.
    float DX(int b, int j) const { return dx[size_t(b * s.m_nPoints + j)]; }
    float DY(int b, int j) const { return dy[size_t(b * s.m_nPoints + j)]; }
    void Prepare(int mode)
    {
        s.m_nDataPlotMode = mode;
        PreparePlotArrays(s);
    }
    int First() const { return s.m_nDataFirstPoint; }
    int Last() const { return s.m_nDataLastPoint; }
};
