// The cost of one frame of the engine with 1,000 components (empty update) and 1,000 running
// sequences, against the floor: 1,000 virtual calls plus 1,000 coroutine resumes in a plain loop.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

constexpr int kCount = 1000;

struct Empty : engine::Component {
  void OnUpdate() override {}
};

engine::Sequence Forever() {
  for (;;) co_await engine::NextFrame();
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  engine::HeadlessBackend backend;
  engine::Engine eng(&backend);
  std::vector<Empty*> comps;
  for (int i = 0; i < kCount; ++i)
    comps.push_back(&engine::CreateObject("c").AddComponent<Empty>());
  for (int i = 0; i < kCount; ++i) comps[static_cast<size_t>(i)]->StartSequence(Forever());
  eng.Tick(1.0f / 60.0f);
  for (auto _ : state) eng.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame);

// ---- The floor ----
struct Base {
  virtual ~Base() = default;
  virtual void Update() = 0;
};
struct Impl : Base {
  int n = 0;
  void Update() override { benchmark::DoNotOptimize(++n); }
};
// A second override keeps the compiler from turning the floor's calls into direct ones, which
// the engine's calls can never be; the two kinds come in runs so the calls predict as well as
// the engine's calls on one component type do.
struct OtherImpl : Base {
  int n = 0;
  void Update() override { benchmark::DoNotOptimize(--n); }
};

struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
};
Bare BareForever() {
  for (;;) co_await std::suspend_always{};
}

void BM_PlainLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> objs;
  for (int i = 0; i < kCount; ++i) {
    if (i < kCount / 2)
      objs.push_back(std::make_unique<Impl>());
    else
      objs.push_back(std::make_unique<OtherImpl>());
  }
  std::vector<Bare> coros;
  for (int i = 0; i < kCount; ++i) coros.push_back(BareForever());
  for (auto _ : state) {
    for (auto& o : objs) o->Update();
    for (auto& c : coros) c.h.resume();
  }
  for (auto& c : coros) c.h.destroy();
}
BENCHMARK(BM_PlainLoop);

}  // namespace

BENCHMARK_MAIN();
