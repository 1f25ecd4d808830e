// Text export and import of a 1,000,000-point cyclic voltammogram (potential and current,
// 4 significant figures, comma separated): the listing written to a file and the same file
// imported, in MB/s of text. bench/compare_textio.sh runs numpy's savetxt/loadtxt beside it.
#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"
#include "platform/LittleEndian.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int kPoints = 1000000;
constexpr int kLength = 3 * kPoints + 16; // the import reads into a third of the arrays

const std::string& TextPath()
{
    static const std::string path = "/tmp/vnk_textio_bench.txt";
    return path;
}

void FillCv(CDataFile& f)
{
    f.m_nTechnique = 0;
    f.m_strTechName = "Cyclic Voltammetry";
    f.m_nYear = 2026, f.m_nMonth = 12, f.m_nDay = 15;
    f.m_fInitE = 0.5f, f.m_fHighE = 0.5f, f.m_fLowE = -0.5f, f.m_fInitPN = 0;
    f.m_fScanRate = 0.1f;
    f.m_fSampleInterval = 0.000002f;
    f.m_fSegments = 2;
    f.m_nPoints = kPoints;
    f.m_nLastPoint = kPoints;
    for (int i = 0; i < kPoints; ++i) {
        const double e = i < kPoints / 2 ? 0.5 - 2e-6 * i : -0.5 + 2e-6 * (i - kPoints / 2);
        f.m_pfX[i] = float(e);
        f.m_pfY[i] = float(1e-5 * std::exp(-e * e / 0.01) + 1e-7 * std::sin(i * 0.001));
    }
}

STextFormat DataOnly()
{
    STextFormat fmt;
    fmt.bMemo = 1;
    fmt.bParameters = 1;
    fmt.bResults = 0; // the peak search is not part of the text cost
    return fmt;
}

size_t FileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}

void BM_WriteCvText(benchmark::State& state)
{
    CDataFile f(kLength);
    FillCv(f);
    for (auto _ : state) {
        CDataListDlg list;
        list.Fill(f, DataOnly());
        list.m_strFileName = TextPath();
        benchmark::DoNotOptimize(list.WriteTextFile());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize(TextPath())));
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_WriteCvText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportCvText(benchmark::State& state)
{
    {
        CDataFile f(kLength);
        FillCv(f);
        CDataListDlg list;
        list.Fill(f, DataOnly());
        list.m_strFileName = TextPath();
        list.WriteTextFile();
    }
    std::vector<uint8_t> bytes;
    vnk::ReadFileBytes(TextPath(), bytes);
    for (auto _ : state) {
        CDataFile in(kLength);
        in.m_bShowMessages = false;
        benchmark::DoNotOptimize(in.ImportText(TextPath()));
        if (in.m_nPoints != kPoints) state.SkipWithError("not every point came back");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_ImportCvText)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
