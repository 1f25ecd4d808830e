// A line curve drawn as one batch leaves exactly the pixels of drawing every line: dense
// records (a random walk, a CV, a noise record that leaves the axes now and then) at
// several image sizes and curve widths, each compared with the same curve drawn unbatched.
#include "GraphTestSupport.h"

#include "platform/ui/QPainterSurface.h"

#include <QImage>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Record {
    const char* name;
    std::vector<float> x, y;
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

Record Noise()
{
    Record r{"noise", {}, {}};
    std::mt19937 gen(11);
    std::normal_distribution<float> noise(5.0f, 2.2f); // leaves 0..10 now and then: pen up
    for (int i = 0; i < kPoints; ++i) {
        r.x.push_back(10.0f * i / kPoints);
        r.y.push_back(noise(gen));
    }
    return r;
}

class LineBatchPixels : public GraphGlobalsGuard {
protected:
    QImage Draw(const Record& r, int w, int h, int symbolSize, bool batched)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        vnk::QPainterSurface dc(&image);
        CGraph g;
        g.m_nAspectX = w;
        g.m_nAspectY = h;
        g.m_fXMin = g.m_fYMin = 0;
        g.m_fXMax = g.m_fYMax = 10;
        g.m_nSymbol = 0;
        g.m_nSymbolSize = symbolSize;
        g.m_crCurve = 0x0000FF;
        g.m_rcPlot = GraphRect{1000, 9000, 1000, 9000};
        g.SetCurvePen(dc);
        g.SelectSymbol(dc);
        g.m_bPenUp = 1;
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
    const Record records[] = {RandomWalk(), Cv(), Noise()};
    const struct {
        int w, h;
    } sizes[] = {{1000, 750}, {317, 211}, {1600, 1200}};
    for (const Record& r : records) {
        for (auto s : sizes) {
            for (int symbolSize : {1, 3}) {
                SCOPED_TRACE(testing::Message()
                             << r.name << " " << s.w << "x" << s.h << " size " << symbolSize);
                const QImage every = Draw(r, s.w, s.h, symbolSize, false);
                const QImage batched = Draw(r, s.w, s.h, symbolSize, true);
                ASSERT_EQ(every.size(), batched.size());
                int differ = 0;
                for (int y = 0; y < every.height(); ++y)
                    for (int x = 0; x < every.width(); ++x)
                        differ += every.pixel(x, y) != batched.pixel(x, y);
                EXPECT_EQ(differ, 0);
            }
        }
    }
}

// Dashed curves restart their pattern with every line and are not merged: still the same.
TEST_F(LineBatchPixels, DashedLinesDrawnAsTheyCome)
{
    const Record r = Cv();
    auto draw = [&](bool batched) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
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
