// A repaint of the biggest curves a user opens or records, with the results beside the plot:
// a 1,000,000-row CSV of potentials 1 uV apart, a Gaussian peak on a flat zero tail, imported
// at the 4096K data length; a 4,650,000-row CSV of a sine (peaks with flat printed tops) and
// one of a straight line, at the longest data length (16384K); and an i-t record of 1,000,000
// points; each drawn into a 1000 x 750 image. The first paint of an opened file (its peak
// search) and the repaints after it (a resize) are timed apart.
#include "BenchSettingsFolder.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 1000000;

std::unique_ptr<CRoDoc> NewDocument(int dataLengthSetting)
{
    ResetSettingsToDefaults();
    ResetSecmToDefaults();
    ResetProcessGlobals();
    g_bDelayCalibrated = 1;
    g_bPortOpened = 1;
    g_nDataLengthSetting = dataLengthSetting;
    return std::make_unique<CRoDoc>();
}

void Repaint(benchmark::State& state, CRoDoc& doc, int technique, int rows = kRows)
{
    CRoView view(&doc);
    view.resize(1000, 750);
    view.m_nLastPaintTechnique = technique;
    view.m_bShowResult = 1;
    QImage image(1000, 750, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        vnk::QPainterSurface dc(&image);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rows));
}

// A file of rows (E, i) from f(k) opened at the longest data length, the current printed
// with format; false when not whole.
std::unique_ptr<CRoDoc> OpenLargeCsv(const std::string& path, int rows, double (*f)(double e),
                                     const char* format)
{
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        for (int k = 0; k < rows; ++k) {
            const double e = -0.5 + k * 1e-6;
            std::fprintf(out, format, e, f(e));
        }
        std::fclose(out);
    }
    vnk::Prompt::SetResponder([](const vnk::PromptRequest&) { return vnk::IDOK; });
    auto doc = NewDocument(6);
    if (!doc->OnOpenDocument(path) || doc->m_nPoints != rows) return nullptr;
    return doc;
}

constexpr int kLargeRows = 4650000;
double Sine(double e) { return 1e-5 * std::sin(2 * 3.14159265358979 * e / 0.5); }
double Straight(double e) { return 1e-6 + 2e-6 * e; }

// The first paint of the opened file (freshView: a new view each time, whose peak search has
// not run, as after File > Open), or its repaints in one view (a resize). The current is
// written to 12 decimals (7 digits of the sine), or as a user's export has it, to 4
// significant digits: the sine's tops are then stairs of equal values, thousands of points
// wide.
void LargeCsv(benchmark::State& state, const char* name, double (*f)(double), bool freshView,
              const char* format = "%.6f,%.12f\n")
{
    BenchSettingsFolder folder(std::string("vnk-bench-large-") + name);
    auto doc = OpenLargeCsv(folder.path + "/" + name + ".csv", kLargeRows, f, format);
    if (!doc) {
        state.SkipWithError("the CSV was not imported whole");
        return;
    }
    if (!freshView) return Repaint(state, *doc, doc->m_nTechnique, kLargeRows);
    QImage image(1000, 750, QImage::Format_RGB32);
    for (auto _ : state) {
        CRoView view(doc.get());
        view.resize(1000, 750);
        view.m_nLastPaintTechnique = doc->m_nTechnique;
        view.m_bShowResult = 1;
        image.fill(Qt::white);
        vnk::QPainterSurface dc(&image);
        view.OnDraw(&dc);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kLargeRows));
}

void BM_FirstPaintLargeSineCsv(benchmark::State& s) { LargeCsv(s, "sine", Sine, true); }
void BM_FirstPaintLargeLineCsv(benchmark::State& s) { LargeCsv(s, "line", Straight, true); }
void BM_FirstPaintLargeSineFourDigitsCsv(benchmark::State& s)
{
    LargeCsv(s, "sine4", Sine, true, "%.6f,%.3e\n");
}
void BM_RepaintLargeSineCsv(benchmark::State& s) { LargeCsv(s, "sine", Sine, false); }
void BM_RepaintLargeLineCsv(benchmark::State& s) { LargeCsv(s, "line", Straight, false); }
BENCHMARK(BM_FirstPaintLargeSineCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintLargeLineCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintLargeSineFourDigitsCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepaintLargeSineCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintLargeLineCsv)->Unit(benchmark::kMillisecond);

// The file opened as File > Open imports it (4096K: every row is kept), then repainted.
void BM_RepaintImportedCsv(benchmark::State& state)
{
    BenchSettingsFolder folder("vnk-bench-imported-repaint");
    const std::string path = folder.path + "/peak.csv";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        for (int k = 0; k < kRows; ++k) {
            const double e = -0.5 + k * 1e-6;
            std::fprintf(f, "%.6f,%.12f\n", e, 1e-5 * std::exp(-0.5 * e * e / (0.02 * 0.02)));
        }
        std::fclose(f);
    }
    vnk::Prompt::SetResponder([](const vnk::PromptRequest&) { return vnk::IDOK; });
    auto doc = NewDocument(4);
    if (!doc->OnOpenDocument(path) || doc->m_nPoints != kRows) {
        state.SkipWithError("the CSV was not imported whole");
        return;
    }
    Repaint(state, *doc, doc->m_nTechnique);
}
BENCHMARK(BM_RepaintImportedCsv)->Unit(benchmark::kMillisecond);

// An amperometric i-t record of 1,000,000 points, 0.01 s apart: injection peaks on a drift.
void BM_RepaintCurrentTime(benchmark::State& state)
{
    BenchSettingsFolder folder("vnk-bench-it-repaint");
    auto doc = NewDocument(2);
    CRoDoc& d = *doc;
    d.m_nTechnique = d.m_nDataTechnique = TECH_IT;
    d.m_fSampleInterval = 0.01f;
    for (int i = 0; i < kRows; ++i) {
        const double t = 0.01 * (i + 1);
        const double u = std::fmod(t, 50.0) - 25.0;
        d.m_pfDataX[i] = d.m_pfX[i] = float(t);
        d.m_pfDataY[i] = d.m_pfY[i] =
            float(1e-8 + 1e-12 * t + 2e-8 * std::exp(-0.5 * u * u) + 1e-11 * std::sin(i));
    }
    d.m_nPoints = d.m_nDataPoints = kRows;
    d.m_nDataFirstPoint = 0;
    d.m_nDataLastPoint = kRows;
    d.m_bPlotEnabled = 1;
    Repaint(state, d, TECH_IT);
}
BENCHMARK(BM_RepaintCurrentTime)->Unit(benchmark::kMillisecond);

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
