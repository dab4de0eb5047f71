// Resident memory of a process that keeps playing: matches with the computer on both sides,
// back to back, headless, for an hour of game clock. What is resident after the first minute
// (everything loaded, caches warm) is the baseline; the hour must end within 1 MB of it, so
// nothing grows with play. Reported as counters: the baseline, the end and the growth in KB.
#include <benchmark/benchmark.h>

#include <memory>

#include "ResidentMemory.h"
#include "app/Runtime.h"
#include "match/PoolManager_Local.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kWarmUpSeconds = 60.0;
constexpr double kPlaySeconds = 3600.0;
constexpr double kBoundKb = 1024.0;

void BM_AnHourOfMatchesBackToBack(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::LaunchOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seedGiven = true;
  options.seed = 11;
  options.dataDir = "/tmp/baize-bench-match-memory";
  for (auto _ : state) {
    app::Runtime runtime(options, std::make_unique<engine::HeadlessBackend>(kFrame));
    engine::Engine& engine = runtime.engine();
    engine.LoadSceneNow("Game_Local");
    double baseline = 0.0;
    int matches = 0;
    while (engine::Time::time < kPlaySeconds) {
      engine.Tick(kFrame);
      if (baseline == 0.0 && engine::Time::time >= kWarmUpSeconds) baseline = ResidentKb();
      auto* match = engine.FindObjectOfType<PoolManager_Local>();
      if (match && match->IsGameConcluded()) {
        engine.LoadSceneNow("Game_Local");
        ++matches;
      }
    }
    const double end = ResidentKb();
    state.counters["baseline_kb"] = baseline;
    state.counters["end_kb"] = end;
    state.counters["growth_kb"] = end - baseline;
    state.counters["matches"] = matches;
    if (end - baseline > kBoundKb)
      state.SkipWithError("grew by more than 1 MB after the first minute");
  }
}
BENCHMARK(BM_AnHourOfMatchesBackToBack)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
