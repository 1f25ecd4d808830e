// A repaint of a big record through the view, as an expose of its window paints it: a
// noisy cyclic voltammogram of ten sweeps at the length of a 100 MB data file (12.5M
// points) and at a tenth of it, drawn into a 1000 x 750 image with axes, legend and texts,
// with and without the results beside the plot.
#include "BenchSettingsFolder.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Args: the points of the record; 1 with the results beside the plot (the peaks searched
// at every paint), 0 without them.
void BM_RepaintBigRecord(benchmark::State& state)
{
    BenchSettingsFolder folder("vnk-bench-repaint");
    ResetSettingsToDefaults();
    ResetSecmToDefaults();
    ResetProcessGlobals();
    g_bDelayCalibrated = 1;
    g_bPortOpened = 1;
    g_nDataLengthSetting = 6; // 16M points an array
    auto doc = std::make_unique<CRoDoc>();
    CRoDoc& d = *doc;
    const int n = int(state.range(0));
    d.m_nTechnique = d.m_nDataTechnique = TECH_CV;
    for (int i = 0; i < n && i < d.m_nArrayLength; ++i) {
        const double phase = std::fmod(10.0 * i / n, 2.0);
        const double e = phase < 1 ? 0.6 - 0.8 * phase : -0.2 + 0.8 * (phase - 1);
        d.m_pfDataX[i] = d.m_pfX[i] = float(e);
        d.m_pfDataY[i] = d.m_pfY[i] =
            float(1e-5 * std::tanh((0.25 - e) / 0.03) + 1e-7 * std::sin(i));
    }
    d.m_nPoints = d.m_nDataPoints = n;
    d.m_nDataFirstPoint = 0;
    d.m_nDataLastPoint = n;
    d.m_bPlotEnabled = 1;
    CRoView view(doc.get());
    view.resize(1000, 750);
    view.m_nLastPaintTechnique = TECH_CV;
    view.m_bShowResult = int(state.range(1));
    QImage image(1000, 750, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        vnk::QPainterSurface dc(&image);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RepaintBigRecord)
    ->Args({1250000, 1})
    ->Args({12500000, 1})
    ->Args({12500000, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
