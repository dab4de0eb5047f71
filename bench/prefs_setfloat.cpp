// What one SetFloat costs the game (the coin balance, the spin pad...) against the least a
// durable write can cost on this disk: one write() plus fdatasync() of a small file. Both run
// in the same temporary directory in the same run; the report prints p50 and p99 of each and
// their ratios.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Samples {
  std::vector<double> micros;
  void Add(Clock::duration d) {
    micros.push_back(std::chrono::duration<double, std::micro>(d).count());
  }
  // Sorts the samples in place and picks one without interpolating: for 6000 samples, p = 0.50
  // takes index 3000. The clamp keeps p = 1.0 on the last element, and an empty set gives 0, which
  // main reads as "not measured".
  double Percentile(double p) {
    if (micros.empty()) return 0.0;
    std::sort(micros.begin(), micros.end());
    size_t index =
        std::min(micros.size() - 1, static_cast<size_t>(p * static_cast<double>(micros.size())));
    return micros[index];
  }
};

// Global because the benchmark functions fill them and main reads them after the run.
Samples storeSamples;
Samples syncSamples;

// The directory is made on the first call and its path kept, so both benchmarks and the final
// removal use the same one. mkdtemp overwrites the X's in place, hence the mutable string.
std::string BenchDirectory() {
  static std::string dir = [] {
    std::string pattern = (fs::temp_directory_path() / "baize-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return dir;
}

void BM_PreferenceStoreSetFloat(benchmark::State& state) {
  auto store = engine::PreferenceStore::OpenFile(BenchDirectory());
  float value = 0.0f;
  for (auto _ : state) {
    auto start = Clock::now();
    store->SetFloat("CoinBalance", value);
    storeSamples.Add(Clock::now() - start);
    // A new value each time, so no call repeats the number just stored.
    value += 1.0f;
  }
}

void BM_WriteAndFdatasync(benchmark::State& state) {
  std::string path = (fs::path(BenchDirectory()) / "baseline.bin").string();
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot create the baseline file");
    return;
  }
  char record[32] = {};
  for (auto _ : state) {
    auto start = Clock::now();
    // Writing at offset 0 keeps the file at 32 bytes, so after the first pass no sync has to cover
    // a grown file. A short write counts as failure and leaves no sample.
    if (pwrite(fd, record, sizeof record, 0) != static_cast<ssize_t>(sizeof record) ||
        fdatasync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
    syncSamples.Add(Clock::now() - start);
    ++record[0];
  }
  close(fd);
}

// The fixed count leaves about 60 samples above p99.
BENCHMARK(BM_WriteAndFdatasync)->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreferenceStoreSetFloat)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  double syncP50 = syncSamples.Percentile(0.50), syncP99 = syncSamples.Percentile(0.99);
  double storeP50 = storeSamples.Percentile(0.50), storeP99 = storeSamples.Percentile(0.99);
  std::printf("\nwrite+fdatasync      p50 %9.1f us   p99 %9.1f us\n", syncP50, syncP99);
  std::printf("PreferenceStore::SetFloat p50 %9.1f us   p99 %9.1f us\n", storeP50, storeP99);
  if (syncP50 > 0 && syncP99 > 0)
    std::printf("ratio SetFloat / write+fdatasync:  p50 %.2f   p99 %.2f\n", storeP50 / syncP50,
                storeP99 / syncP99);
  // With an error code, a failed removal does not throw and the exit status stays 0.
  std::error_code ignored;
  fs::remove_all(BenchDirectory(), ignored);
  return 0;
}
