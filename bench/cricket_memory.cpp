// Resident memory of a cricket tournament played by the computer, headless, from the cricket
// menu to the final (seed 2 wins all nine games). Each new opponent brings its own kit, so each
// innings draws a new set of people: what the first innings leaves resident is the baseline, and
// the rest of the tournament must stay within 5 MiB of it. Reported as counters: the resident
// memory at the end of each innings, the baseline, the highest after it and the growth in KB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ResidentMemory.h"
#include "app/Runtime.h"
#include "cricket/TournamentManager.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMaxSeconds = 3600.0;
constexpr double kBoundKb = 5.0 * 1024.0;

void BM_ATournamentOfNineInnings(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::LaunchOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seedGiven = true;
  options.seed = 2;
  options.dataDir = "/tmp/baize-bench-cricket-memory";
  for (auto _ : state) {
    app::Runtime runtime(options, std::make_unique<engine::HeadlessBackend>(kFrame));
    engine::Engine& engine = runtime.engine();
    engine.LoadSceneNow("CricketMenu");
    // The game of the series moves on as each innings is won, after the final to no game.
    int game = -1;
    int innings = 0;
    double baseline = 0.0, highest = 0.0;
    while (!engine.quitting() && engine::Time::time < kMaxSeconds) {
      engine.Tick(kFrame);
      const bool inMatch = cricket::TournamentManager::single != nullptr;
      if (!inMatch || cricket::TournamentManager::currentGameInSeries == game) continue;
      game = cricket::TournamentManager::currentGameInSeries;
      if (game <= 0) continue;  // the first innings is being set up
      const double now = ResidentKb();
      state.counters["innings" + std::to_string(++innings) + "_kb"] = now;
      if (baseline == 0.0) baseline = now;
      highest = std::max(highest, now);
    }
    // The final's win moves the series on once more, to no game: that was the last sample.
    highest = std::max(highest, ResidentKb());
    state.counters["baseline_kb"] = baseline;
    state.counters["highest_kb"] = highest;
    state.counters["growth_kb"] = highest - baseline;
    state.counters["innings"] = innings;
    if (innings < 9) state.SkipWithError("the tournament ended before its final");
    if (highest - baseline > kBoundKb)
      state.SkipWithError("grew by more than 5 MiB after the first innings");
  }
}
BENCHMARK(BM_ATournamentOfNineInnings)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
