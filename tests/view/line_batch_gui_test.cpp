// A line curve drawn as one batch leaves exactly the pixels of drawing every line: dense
// records (a random walk, CVs, noise that leaves the axes now and then, a steep step, a curve
// crossing every edge of the plot box, a record with gaps) at several image sizes and curve
// widths, each compared with the same curve drawn unbatched and with every line drawn
// straight onto the image from the points mapped by hand.
#include "GraphTestSupport.h"

#include "platform/ui/QPainterSurface.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Record {
    const char* name;
    std::vector<float> x, y;
    float xmin = 0, xmax = 10, ymin = 0, ymax = 10;
    bool reverseX = false;
};

constexpr int kPoints = 200000;

Record RandomWalk()
{
    Record r{"random walk", {}, {}};
    std::mt19937 gen(7);
    std::normal_distribution<float> step(0.0f, 0.05f);
    float y = 5;
    for (int i = 0; i < kPoints; ++i) {
        y = std::fmin(9.9f, std::fmax(0.1f, y + step(gen)));
        r.x.push_back(10.0f * i / kPoints);
        r.y.push_back(y);
    }
    return r;
}

Record Cv()
{
    Record r{"CV", {}, {}};
    for (int i = 0; i < kPoints; ++i) {
        double phase = std::fmod(10.0 * i / kPoints, 2.0); // five cycles back and forth
        double e = phase < 1 ? 10 * phase : 10 * (2 - phase);
        double sign = phase < 1 ? 1 : -1;
        r.x.push_back(static_cast<float>(e));
        r.y.push_back(static_cast<float>(5 + sign * 2 * std::tanh((e - 5) / 0.6) +
                                         0.01 * std::sin(i * 0.37)));
    }
    return r;
}

// Ten sweeps of 0.8 V with a wave of 10 uA and noise of 0.1 uA, on axes of the record's
// own units: every 64th point of a 16M-point record.
Record NoisyCv()
{
    Record r{"noisy CV", {}, {}, -0.2f, 0.6f, -1.2e-5f, 1.2e-5f};
    constexpr int kFull = 1 << 24, kStride = 64;
    for (int i = 0; i < kFull; i += kStride) {
        double t = static_cast<double>(i) / kFull;
        double phase = std::fmod(t * 10, 2.0);
        double e = phase < 1 ? 0.6 - 0.8 * phase : -0.2 + 0.8 * (phase - 1);
        r.x.push_back(static_cast<float>(e));
        r.y.push_back(static_cast<float>(1e-5 * std::tanh((0.25 - e) / 0.03) + 1e-7 * std::sin(i)));
    }
    return r;
}

// Noise over a third of the box from point to point: 12 to 80 lines a device column at the
// sizes drawn. Each line crosses hundreds of pixels, so more points would only paint the
// columns solid again (and take seconds to draw every line) without a case more.
Record Noise()
{
    Record r{"noise", {}, {}};
    std::mt19937 gen(11);
    std::normal_distribution<float> noise(5.0f, 2.2f); // leaves 0..10 now and then: pen up
    constexpr int kNoisePoints = kPoints / 10;
    for (int i = 0; i < kNoisePoints; ++i) {
        r.x.push_back(10.0f * i / kNoisePoints);
        r.y.push_back(noise(gen));
    }
    return r;
}

// Up from 1 to 9 at x = 3, a burst going up and down at x = 5 and down again at x = 7.
Record Step()
{
    Record r{"step", {}, {}};
    for (int i = 0; i < kPoints; ++i) {
        const float x = 10.0f * i / kPoints;
        r.x.push_back(x);
        r.y.push_back(x < 3 || x >= 7 ? 1.0f : 9.0f);
        if (i == kPoints / 2) {
            for (int k = 0; k < 400; ++k) {
                r.x.push_back(5.0f);
                r.y.push_back(k % 2 ? 1.5f + 0.01f * k : 8.5f - 0.01f * k);
            }
        }
    }
    return r;
}

// Starts left of the box and ends right of it, crossing the top and the bottom three
// times each, drawn with the X axis reversed.
Record Crossing()
{
    Record r{"crossing", {}, {}};
    r.reverseX = true;
    for (int i = 0; i < kPoints; ++i) {
        const double t = static_cast<double>(i) / kPoints;
        r.x.push_back(static_cast<float>(-1 + 12 * t));
        r.y.push_back(static_cast<float>(5 + 6.5 * std::sin(6 * M_PI * t) + 0.02 * std::sin(i)));
    }
    return r;
}

// The CV with runs of missing values: y not a number, x not a number, y infinite.
Record Gaps()
{
    Record r = Cv();
    r.name = "gaps";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < kPoints; i += 7919) {
        for (int k = i; k < i + 40 && k < kPoints; ++k) {
            switch ((i / 7919) % 3) {
            case 0: r.y[size_t(k)] = nan; break;
            case 1: r.x[size_t(k)] = nan; break;
            default: r.y[size_t(k)] = std::numeric_limits<float>::infinity(); break;
            }
        }
    }
    return r;
}

const std::vector<Record>& Records()
{
    static const std::vector<Record> all = {RandomWalk(), Cv(),       NoisyCv(), Noise(),
                                            Step(),       Crossing(), Gaps()};
    return all;
}

const struct {
    int w, h;
} kSizes[] = {{1000, 750}, {317, 211}, {2000, 1500}};

const GraphRect kBox{1000, 9000, 1000, 9000};

int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    if (a == b) return 0;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

void SetUpCurve(CGraph& g, vnk::DrawSurface& dc, const Record& r, int w, int h, int symbolSize)
{
    g.m_nAspectX = w;
    g.m_nAspectY = h;
    g.m_fXMin = r.xmin;
    g.m_fXMax = r.xmax;
    g.m_fYMin = r.ymin;
    g.m_fYMax = r.ymax;
    g.m_bReverseX = r.reverseX;
    g.m_nSymbol = 0;
    g.m_nSymbolSize = symbolSize;
    g.m_crCurve = 0x0000FF;
    g.m_rcPlot = kBox;
    g.SetCurvePen(dc);
    g.SelectSymbol(dc);
    g.m_bPenUp = 1;
}

// Every line between neighbouring points inside the ranges, mapped onto the plot box and
// the page (10000 x 10000 logical units, y up) and rounded to the nearest device pixel,
// drawn in red with a one-pixel pen.
void DrawEveryLine(QPainter& p, const Record& r, const GraphRect& box, int w, int h)
{
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Points on the frame belong to the plot, to a millionth of the range's size.
    auto slack = [](double lo, double hi) {
        return double(float(std::max({hi - lo, std::fabs(lo), std::fabs(hi)}) * 1e-6));
    };
    const double sx = slack(r.xmin, r.xmax), sy = slack(r.ymin, r.ymax);
    bool down = false;
    QPointF last;
    for (size_t i = 0; i < r.x.size(); ++i) {
        const double x = r.x[i], y = r.y[i];
        if (!(x >= r.xmin - sx && x <= r.xmax + sx && y >= r.ymin - sy && y <= r.ymax + sy)) {
            down = false;
            continue;
        }
        const double px =
            std::trunc((box.right - box.left) * (x - r.xmin) / (double(r.xmax) - r.xmin));
        const double py =
            std::trunc((box.top - box.bottom) * (y - r.ymin) / (double(r.ymax) - r.ymin));
        const double lx = r.reverseX ? box.right - px : box.left + px;
        const double ly = box.bottom + py;
        const QPointF at(std::floor(lx * (w / 10000.0) + 0.5),
                         std::floor(h + ly * (-h / 10000.0) + 0.5));
        if (down) p.drawLine(last, at);
        last = at;
        down = true;
    }
}

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class LineBatchPixels : public GraphGlobalsGuard {
protected:
    QImage Draw(const Record& r, int w, int h, int symbolSize, bool batched)
    {
        QImage image = White(w, h);
        vnk::QPainterSurface dc(&image);
        CGraph g;
        SetUpCurve(g, dc, r, w, h, symbolSize);
        if (batched) {
            vnk::LineBatch batch(dc);
            for (size_t i = 0; i < r.x.size(); ++i) g.PlotPoint(dc, r.x[i], r.y[i]);
            // A symbol drawn inside the batch goes on top of the curve, as it came.
            dc.Ellipse(4000, 4000, 6000, 6000);
        } else {
            for (size_t i = 0; i < r.x.size(); ++i) g.PlotPoint(dc, r.x[i], r.y[i]);
            dc.Ellipse(4000, 4000, 6000, 6000);
        }
        return image;
    }
};

TEST_F(LineBatchPixels, SamePixelsAsEveryLine)
{
    for (const Record& r : Records()) {
        for (auto s : kSizes) {
            for (int symbolSize : {1, 3}) {
                if (symbolSize > 1 && s.w != kSizes[0].w) continue; // wide lines: one size
                SCOPED_TRACE(testing::Message()
                             << r.name << " " << s.w << "x" << s.h << " size " << symbolSize);
                EXPECT_EQ(DifferingPixels(Draw(r, s.w, s.h, symbolSize, false),
                                          Draw(r, s.w, s.h, symbolSize, true)),
                          0);
            }
        }
    }
}

// The points of a record given to the graph in runs of uneven lengths, from one point to
// more than the graph keeps at a time.
void PlotInRuns(CGraph& g, vnk::DrawSurface& dc, const Record& r)
{
    static const int kLengths[] = {1, 7, 4096, 9000, 100000, 2};
    size_t at = 0;
    for (int k = 0; at < r.x.size(); ++k) {
        const size_t n = std::min(r.x.size() - at, size_t(kLengths[k % 6]));
        g.PlotPoints(dc, r.x.data() + at, r.y.data() + at, int(n));
        at += n;
    }
}

// The plotted curve is the curve of its points mapped by hand, every line drawn, whether
// the graph is given its points one by one or in runs.
TEST_F(LineBatchPixels, SamePixelsAsTheMappedPointsJoined)
{
    for (const Record& r : Records()) {
        for (auto s : kSizes) {
            QImage expected = White(s.w, s.h);
            {
                QPainter p(&expected);
                DrawEveryLine(p, r, kBox, s.w, s.h);
            }
            for (bool runs : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << r.name << " " << s.w << "x" << s.h << (runs ? " runs" : " points"));
                QImage plotted = White(s.w, s.h);
                {
                    vnk::QPainterSurface dc(&plotted);
                    CGraph g;
                    SetUpCurve(g, dc, r, s.w, s.h, 1);
                    vnk::LineBatch batch(dc);
                    if (runs) PlotInRuns(g, dc, r);
                    else
                        for (size_t i = 0; i < r.x.size(); ++i) g.PlotPoint(dc, r.x[i], r.y[i]);
                }
                EXPECT_EQ(DifferingPixels(plotted, expected), 0);
            }
        }
    }
}

// One graph draws a curve, then the same curve on other ranges in another plot box: the
// second goes where its own ranges and box put it.
TEST_F(LineBatchPixels, RangesAndBoxChangedBetweenCurves)
{
    const Record& first = Records()[1];
    Record second = first;
    second.ymin = -5;
    second.ymax = 20;
    second.xmax = 12;
    const GraphRect otherBox{500, 9500, 3000, 7000};
    const int w = 600, h = 450;
    QImage plotted = White(w, h);
    {
        vnk::QPainterSurface dc(&plotted);
        CGraph g;
        SetUpCurve(g, dc, first, w, h, 1);
        vnk::LineBatch batch(dc);
        for (size_t i = 0; i < first.x.size(); ++i) g.PlotPoint(dc, first.x[i], first.y[i]);
        g.m_fXMax = second.xmax;
        g.m_fYMin = second.ymin;
        g.m_fYMax = second.ymax;
        g.m_rcPlot = otherBox;
        g.m_bPenUp = 1;
        for (size_t i = 0; i < second.x.size(); ++i) g.PlotPoint(dc, second.x[i], second.y[i]);
    }
    QImage expected = White(w, h);
    {
        QPainter p(&expected);
        DrawEveryLine(p, first, kBox, w, h);
        DrawEveryLine(p, second, otherBox, w, h);
    }
    EXPECT_EQ(DifferingPixels(plotted, expected), 0);
}

// The page moved on the device in the middle of a batch: the lines after it start from
// the current position where it now lies.
TEST_F(LineBatchPixels, MappingChangedInsideABatch)
{
    auto draw = [](bool batched) {
        QImage image = White(400, 300);
        vnk::QPainterSurface dc(&image);
        auto lines = [&] {
            dc.MoveTo(0, 5000);
            for (int i = 0; i <= 4000; ++i)
                dc.LineTo(i, 5000 + static_cast<int>(3000 * std::sin(i * 0.01)));
            dc.SetViewportOrg(37, 250);
            for (int i = 4000; i <= 10000; ++i)
                dc.LineTo(i, 5000 + static_cast<int>(3000 * std::sin(i * 0.01)));
            dc.SetViewportExt(300, -200);
            for (int i = 10000; i >= 0; i -= 3)
                dc.LineTo(i, 2000 + static_cast<int>(1000 * std::cos(i * 0.02)));
        };
        if (batched) {
            vnk::LineBatch batch(dc);
            lines();
        } else {
            lines();
        }
        return image;
    };
    EXPECT_EQ(DifferingPixels(draw(false), draw(true)), 0);
}

// Dashed curves restart their pattern with every line and are not merged: still the same.
TEST_F(LineBatchPixels, DashedLinesDrawnAsTheyCome)
{
    const Record r = Cv();
    auto draw = [&](bool batched) {
        QImage image = White(400, 300);
        vnk::QPainterSurface dc(&image);
        dc.SelectPen(vnk::MakePen(vnk::PS_DASH, 1, 0));
        auto lines = [&] {
            dc.MoveTo(0, 5000);
            for (size_t i = 0; i < r.x.size(); i += 50)
                dc.LineTo(static_cast<int>(r.x[i] * 1000), static_cast<int>(r.y[i] * 1000));
        };
        if (batched) {
            vnk::LineBatch batch(dc);
            lines();
        } else {
            lines();
        }
        return image;
    };
    EXPECT_TRUE(draw(true) == draw(false));
}

} // namespace
