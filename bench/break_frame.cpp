// A match frame in the real window (1280x720, under Xvfb and Mesa's llvmpipe) while the balls of
// the break run: drawn on the cached layer (the cloth, markings and tray kept from frame to
// frame), against the same frames drawn whole, in one run. Both runs play the same seeded break
// with the frame cap off, so they differ only in how the frame is drawn. What is compared is the
// process's CPU time per frame (the software renderer's threads included: on llvmpipe the cost
// of a frame is fill spread over every core, which wall time hides). The counter "x_whole" of
// the cached run is the ratio (lower is better).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "app/Runtime.h"
#include "match/Ball.h"
#include "match/PoolManager_Local.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 150;  // two and a half seconds of the break
double gWholeSeconds = 0.0;

bool BallsRunning(app::Runtime& rt) {
  auto* match = rt.engine().FindObjectOfType<PoolManager_Local>();
  if (!match) return false;
  for (int n = 0; n <= 15; ++n) {
    Ball* ball = match->GetBall(n);
    if (ball && ball->rigidBody() && engine::Length(ball->rigidBody()->velocity()) > 0.5f)
      return true;
  }
  return false;
}

/// CPU seconds per frame over the first frames of the computer's break.
double BreakFrames(benchmark::State& state, bool cached) {
  engine::Log::SetQuiet(true);
  engine::LaunchOptions o;
  o.windowWidth = 1280;
  o.windowHeight = 720;
  o.scene = "Game_Local";
  o.autoplay = true;
  o.seedGiven = true;
  o.seed = 5;
  o.dataDir = "/tmp/baize-bench-break-frame";
  auto window = engine::SdlBackend::Create(o);
  if (!window) {
    state.SkipWithError("no window (run under a display, e.g. xvfb-run)");
    return 0.0;
  }
  engine::SdlBackend& backend = *window;
  backend.SetFrameCap(false);
  backend.graphics().SetCachedLayer(cached);
  app::Runtime rt(o, std::move(window));
  rt.LoadStartScene();
  for (int i = 0; i < 60 * 30 && !BallsRunning(rt); ++i) rt.engine().Tick(kFrame);
  if (!BallsRunning(rt)) {
    state.SkipWithError("the break did not come");
    return 0.0;
  }
  double seconds = 0.0;
  for (auto _ : state) {
    std::clock_t start = std::clock();
    for (int i = 0; i < kFrames; ++i) rt.engine().Tick(kFrame);
    seconds += double(std::clock() - start) / CLOCKS_PER_SEC;
  }
  return seconds / double(state.iterations() * kFrames);
}

void BM_BreakFrameWhole(benchmark::State& state) {
  gWholeSeconds = BreakFrames(state, false);
  state.counters["cpu_ms_per_frame"] = gWholeSeconds * 1e3;
}
BENCHMARK(BM_BreakFrameWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BreakFrameCached(benchmark::State& state) {
  double frame = BreakFrames(state, true);
  state.counters["cpu_ms_per_frame"] = frame * 1e3;
  if (gWholeSeconds > 0.0) state.counters["x_whole"] = frame / gWholeSeconds;
}
BENCHMARK(BM_BreakFrameCached)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
