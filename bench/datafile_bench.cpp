// Writing and reading a binary data file of 16,777,216 points (the largest data length),
// cyclic voltammetry with stored X values and two channels: 4 floats per point, 256 MB.
#include "datafile/CDataFile.h"
#include "platform/LittleEndian.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
constexpr int32_t kPoints = 16777216;

std::unique_ptr<CDataFile> MakeFile()
{
    auto f = std::make_unique<CDataFile>(kPoints * 2);
    f->m_nFileId = kDataFileId;
    f->m_bShowMessages = false;
    f->m_nTechnique = 0;
    f->m_nPoints = kPoints;
    f->m_bXStored = 1;
    f->m_bDualChannel = 1;
    for (int32_t i = 0; i < kPoints * 2; ++i) {
        f->m_pfX[i] = float(i) * 1e-4f;
        f->m_pfY[i] = float(i % 1000) * 1e-9f;
    }
    return f;
}

std::string Path() { return "/tmp/vnk_datafile_bench.bin"; }

void BM_WriteFile(benchmark::State& state)
{
    auto f = MakeFile();
    for (auto _ : state) {
        f->m_bReading = 0;
        f->OpenForWriteAndSave(Path());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPoints) * 16);
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The save as far as the disk: the file's data flushed with fdatasync before the clock stops.
void BM_WriteFileSynced(benchmark::State& state)
{
    auto f = MakeFile();
    for (auto _ : state) {
        f->m_bReading = 0;
        f->OpenForWriteAndSave(Path());
        const int fd = ::open(Path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPoints) * 16);
}
BENCHMARK(BM_WriteFileSynced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadFile(benchmark::State& state)
{
    MakeFile()->OpenForWriteAndSave(Path());
    CDataFile r(kPoints * 2);
    r.m_bShowMessages = false;
    r.m_nFileId = kDataFileId;
    r.m_strPathName = Path();
    for (auto _ : state) benchmark::DoNotOptimize(r.OpenAndRead());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPoints) * 16);
    std::remove(Path().c_str());
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
