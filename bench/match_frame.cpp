// The local match, headless. First the cost of one frame of the whole "Game_Local" scene while
// the sixteen balls run as a moment after a break (the match controller waiting for them to stop,
// every ball's stopping rules, the players, cues and display), against the physics steps of that
// frame alone on the same scene in the same run; the ratio of the two is printed at the end.
// Then whole matches with the computer on both sides, as game time over wall time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SpreadBalls.h"
#include "app/Runtime.h"
#include "match/Ball.h"
#include "match/PoolManager_Local.h"
#include "match/TableBody.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "players/CueController.h"
#include "players/Player.h"

using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerIteration = 15;  // a quarter of a second
constexpr float R = TableBody::BALL_RADIUS;

std::unique_ptr<app::Runtime> MakeRuntime(bool autoplay, std::uint64_t seed) {
  engine::Log::SetQuiet(true);
  engine::LaunchOptions options;
  options.headless = true;
  options.autoplay = autoplay;
  options.seedGiven = true;
  options.seed = seed;
  options.dataDir = "/tmp/baize-bench-match-frame";
  return std::make_unique<app::Runtime>(options, std::make_unique<engine::HeadlessBackend>(kFrame));
}

using bench::BallState;

// A pass-and-play match just after its break was struck: the controller waits for the balls.
struct BrokenRack {
  std::unique_ptr<app::Runtime> runtime = MakeRuntime(false, 5);
  PoolManager_Local* match = nullptr;
  std::vector<BallState> start;

  BrokenRack() {
    PoolManager_Local::isAgainstAI = false;
    runtime->engine().LoadSceneNow("Game_Local");
    match = runtime->engine().FindObjectOfType<PoolManager_Local>();
    while (match->TurnCount() < 1) Tick();
    Player& breaker = Player::Of(*match->CurrentPlayer());
    breaker.CueController()->HitCueBall(Vec3(4.8f, 0.0f, 0.0f), Vec3(0.0f));
    breaker.EndTurn(false);
    Tick();
    start = bench::SpreadBalls();
    Set(start);
  }
  ~BrokenRack() { PoolManager_Local::isAgainstAI = true; }

  void Tick() { runtime->engine().Tick(kFrame); }
  engine::RigidBody& Body(int n) { return *match->GetBall(n)->rigidBody(); }

  void Set(const std::vector<BallState>& s) {
    for (int n = 0; n <= 15; ++n) {
      Ball& ball = *match->GetBall(n);
      ball.transform().SetPosition(s[static_cast<size_t>(n)].position);
      Body(n).SetVelocity(s[static_cast<size_t>(n)].velocity);
      Body(n).SetAngularVelocity(s[static_cast<size_t>(n)].spin);
    }
  }
  int Moving() {
    int moving = 0;
    for (int n = 0; n <= 15; ++n) moving += engine::Length(Body(n).velocity()) > 0.05f ? 1 : 0;
    return moving;
  }
};

void BM_LocalMatchFrame(benchmark::State& state) {
  BrokenRack table;
  int moving = 0;
  for (auto _ : state) {
    table.Set(table.start);
    for (int i = 0; i < kFramesPerIteration; ++i) table.Tick();
    moving += table.Moving();
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerIteration);
  state.counters["moving_at_end"] =
      static_cast<double>(moving) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LocalMatchFrame)->Unit(benchmark::kMicrosecond);

// The baseline: only the fixed physics steps those frames take (two of 1/120 s per frame).
void BM_PhysicsStepsOfAFrame(benchmark::State& state) {
  BrokenRack table;
  engine::PhysicsWorld& physics = *engine::PhysicsWorld::Current();
  const int steps = static_cast<int>(kFrame / engine::Time::fixedDeltaTime + 0.5f);
  for (auto _ : state) {
    table.Set(table.start);
    for (int i = 0; i < kFramesPerIteration * steps; ++i)
      physics.Step(engine::Time::fixedDeltaTime);
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerIteration);
}
BENCHMARK(BM_PhysicsStepsOfAFrame)->Unit(benchmark::kMicrosecond);

// Whole matches, the computer on both sides, from the rack to the end-of-match pop-up.
void BM_AutoplayMatch(benchmark::State& state) {
  double gameSeconds = 0.0, wallSeconds = 0.0;
  std::uint64_t seed = 1;
  int matches = 0, turns = 0;
  for (auto _ : state) {
    auto runtime = MakeRuntime(true, seed++);
    const auto begin = std::chrono::steady_clock::now();
    runtime->engine().LoadSceneNow("Game_Local");
    auto* match = runtime->engine().FindObjectOfType<PoolManager_Local>();
    while (!runtime->engine().quitting() && engine::Time::time < 3600.0)
      runtime->engine().Tick(kFrame);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    gameSeconds += engine::Time::time;
    turns += match ? match->TurnCount() : 0;
    ++matches;
  }
  state.counters["game_over_wall"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["game_s_per_match"] = gameSeconds / matches;
  state.counters["turns_per_match"] = static_cast<double>(turns) / matches;
}
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

// Prints the frame's cost over the physics alone once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.benchmark_name() == "BM_LocalMatchFrame") frame = run.GetAdjustedRealTime();
      if (run.benchmark_name() == "BM_PhysicsStepsOfAFrame") physics = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (frame > 0.0 && physics > 0.0)
      std::printf("local match frame / its physics steps alone: %.2f\n", frame / physics);
  }

 private:
  double frame = 0.0, physics = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
