// Drawing large data through CGraph: a CV-like curve plotted with PlotPoint onto a
// 1000 x 750 QImage through the QPainter surface (axes drawn once per iteration), as a line
// curve drawn as one batch (1M, 4M, 16M points), as the same line given as one run of points
// the way the view gives a record, drawn line by line, and as symbol curves; the point rate
// is reported as items per second.
#include "view/CGraph.h"

#include "platform/ui/QPainterSurface.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 1000, kHeight = 750;
constexpr int kMaxPoints = 1 << 24;

struct Curve {
    std::vector<float> x, y;
};

const Curve& FullCurve();

// The curve sampled to `points` points (the same sweeps, coarser).
const Curve& TestCurve(int points)
{
    static std::map<int, Curve> made;
    auto found = made.find(points);
    if (found != made.end()) return found->second;
    const Curve& full = FullCurve();
    Curve c;
    const int stride = kMaxPoints / points;
    for (int i = 0; i < kMaxPoints; i += stride) {
        c.x.push_back(full.x[size_t(i)]);
        c.y.push_back(full.y[size_t(i)]);
    }
    return made.emplace(points, std::move(c)).first->second;
}

const Curve& FullCurve()
{
    static const Curve curve = [] {
        Curve c;
        c.x.resize(kMaxPoints);
        c.y.resize(kMaxPoints);
        for (int i = 0; i < kMaxPoints; ++i) {
            double t = static_cast<double>(i) / kMaxPoints; // ten sweeps of 0.8 V
            double phase = std::fmod(t * 10, 2.0);
            double e = phase < 1 ? 0.6 - 0.8 * phase : -0.2 + 0.8 * (phase - 1);
            c.x[i] = static_cast<float>(e);
            c.y[i] = static_cast<float>(1e-5 * std::tanh((0.25 - e) / 0.03) + 1e-7 * std::sin(i));
        }
        return c;
    }();
    return curve;
}

void Plot(benchmark::State& state, int symbol, bool batched, int points, bool runs = false)
{
    const Curve& c = TestCurve(points);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        vnk::QPainterSurface dc(&image);
        CGraph g;
        g.m_nAspectX = kWidth;
        g.m_nAspectY = kHeight;
        g.m_nAxisWidth = 1;
        g.m_nSymbol = symbol;
        g.m_fXMin = -0.2f;
        g.m_fXMax = 0.6f;
        g.m_fYMin = -1.2e-5f;
        g.m_fYMax = 1.2e-5f;
        g.SetAxisTitles();
        g.CreateTools(dc);
        g.PaintBackground(dc);
        g.DrawXAxis(dc);
        g.DrawYAxis(dc);
        g.SetCurvePen(dc);
        g.SelectSymbol(dc);
        {
            std::optional<vnk::LineBatch> batch;
            if (batched) batch.emplace(dc);
            if (runs) g.PlotPoints(dc, c.x.data(), c.y.data(), points);
            else
                for (int i = 0; i < points; ++i) g.PlotPoint(dc, c.x[size_t(i)], c.y[size_t(i)]);
        }
        g.ReleaseTools(dc);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_PlotLine(benchmark::State& state) { Plot(state, 0, true, int(state.range(0))); }
// The same line given to the graph as one run of points, as the view gives a record.
void BM_PlotLineRuns(benchmark::State& state) { Plot(state, 0, true, int(state.range(0)), true); }
void BM_PlotLineEveryLine(benchmark::State& state) { Plot(state, 0, false, int(state.range(0))); }
void BM_PlotPixels1M(benchmark::State& state) { Plot(state, 1, true, 1 << 20); }
void BM_PlotFilledSquares1M(benchmark::State& state) { Plot(state, 5, true, 1 << 20); }

} // namespace

BENCHMARK(BM_PlotLine)->Arg(1 << 20)->Arg(1 << 22)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotLineRuns)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotLineEveryLine)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotPixels1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotFilledSquares1M)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
