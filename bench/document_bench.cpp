// Document start-up costs: constructing a document (settings files, data arrays of the
// chosen length zeroed), the same start retrieving a damaged retrieve file, and encoding /
// decoding the settings file with a full macro text.
#include "document/CRoDoc.h"
#include "document/SettingsFile.h"
#include "document/TechniqueId.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"

#include "BenchSettingsFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The settings of a first start, with the delay loop calibrated and the port tried.
void ResetForAStart()
{
    ResetSettingsToDefaults();
    ResetSecmToDefaults();
    ResetProcessGlobals();
    g_bDelayCalibrated = 1;
    g_bPortOpened = 1;
}

// Arg: the data-length setting 0..6 (262,144 to 16,777,216 points per array).
void BM_ConstructDocument(benchmark::State& state)
{
    BenchSettingsFolder folder("vnk-bench-doc");
    ResetForAStart();
    for (auto _ : state) {
        g_nDataLengthSetting = static_cast<int32_t>(state.range(0));
        CRoDoc doc;
        benchmark::DoNotOptimize(doc.m_pfDataY);
    }
    state.SetLabel(std::to_string(kDataLengthBase << state.range(0)) + " points x 6 arrays");
}
BENCHMARK(BM_ConstructDocument)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// A start with the retrieve option on and a retrieve file whose record width would take
// 8 GB a record (100 records of two floats behind it): refused, the start stays as quick
// as BM_ConstructDocument at the default length.
void BM_ConstructDocumentRefusingADamagedRetrieveFile(benchmark::State& state)
{
    BenchSettingsFolder folder("vnk-bench-doc");
    ResetForAStart();
    g_nDataLengthSetting = 0;
    {
        CRoDoc first;
        g_bRetrieveEnabled = 1;
        first.WriteConfig(true);
    }
    RetrieveHeader h;
    h.Technique() = TECH_CV;
    h.RecordFloats() = 0x7FFFFFFF;
    vnk::LeWriter w;
    vnk::WriteFields(w, RetrieveHeaderFields(h));
    for (int i = 0; i < 200; ++i) w.F32(float(i));
    vnk::WriteFileBytes(vnk::SettingsFile(".tmp"), w.Data());
    for (auto _ : state) {
        CRoDoc doc;
        benchmark::DoNotOptimize(doc.m_nPoints);
    }
    g_bRetrieveEnabled = 0;
}
BENCHMARK(BM_ConstructDocumentRefusingADamagedRetrieveFile)->Unit(benchmark::kMillisecond);

void BM_SettingsFileRoundTrip(benchmark::State& state)
{
    ResetSettingsToDefaults();
    g_strMacroText.assign(kMaxSettingsText, 'x');
    ConfigDocValues doc;
    for (auto _ : state) {
        const auto bytes = EncodeSettingsFile(doc);
        ConfigDocValues read;
        benchmark::DoNotOptimize(DecodeSettingsFile(bytes, read));
    }
}
BENCHMARK(BM_SettingsFileRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_DelayCalibration(benchmark::State& state)
{
    for (auto _ : state) CalibrateDelayLoop();
    state.SetLabel(std::to_string(g_nLoopsPerMs) + " loops per ms");
}
BENCHMARK(BM_DelayCalibration)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
