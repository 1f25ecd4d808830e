// Drawing large data through CGraph: 1M points of a CV-like curve plotted with PlotPoint
// onto a 1000 x 750 QImage through the QPainter surface (axes drawn once per iteration),
// as a line curve and as a symbol curve; the point rate is reported as items per second.
#include "view/CGraph.h"

#include "platform/ui/QPainterSurface.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 1000, kHeight = 750;
constexpr int kPoints = 1 << 20;

struct Curve {
    std::vector<float> x, y;
};

const Curve& TestCurve()
{
    static const Curve curve = [] {
        Curve c;
        c.x.resize(kPoints);
        c.y.resize(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            double t = static_cast<double>(i) / kPoints; // ten sweeps of 0.8 V
            double phase = std::fmod(t * 10, 2.0);
            double e = phase < 1 ? 0.6 - 0.8 * phase : -0.2 + 0.8 * (phase - 1);
            c.x[i] = static_cast<float>(e);
            c.y[i] = static_cast<float>(1e-5 * std::tanh((0.25 - e) / 0.03) + 1e-7 * std::sin(i));
        }
        return c;
    }();
    return curve;
}

void Plot(benchmark::State& state, int symbol)
{
    const Curve& c = TestCurve();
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
        for (int i = 0; i < kPoints; ++i) g.PlotPoint(dc, c.x[i], c.y[i]);
        g.ReleaseTools(dc);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_PlotLine1M(benchmark::State& state) { Plot(state, 0); }
void BM_PlotPixels1M(benchmark::State& state) { Plot(state, 1); }
void BM_PlotFilledSquares1M(benchmark::State& state) { Plot(state, 5); }

} // namespace

BENCHMARK(BM_PlotLine1M)->Unit(benchmark::kMillisecond);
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
