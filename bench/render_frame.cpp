// One frame of the showcase scene in the real window (1280x720, under Xvfb and Mesa's llvmpipe
// in CI), against the floor measured in the same run: clearing and swapping an empty frame.
// The frame cap is off for both. The showcase's counter "x_empty" is the ratio (target: <= 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/Runtime.h"
#include "scenes/ShowcaseScene.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

namespace {

double gEmptyFrameSeconds = 0.0;

std::unique_ptr<app::Runtime> MakeWindow() {
  engine::Log::SetQuiet(true);
  {
    engine::LaunchOptions o;
    o.windowWidth = 1280;
    o.windowHeight = 720;
    auto backend = engine::SdlBackend::Create(o);
    if (!backend) return nullptr;
    backend->SetFrameCap(false);
    auto r = std::make_unique<app::Runtime>(o, std::move(backend));
    r->engine().SetSceneList({
        {"Showcase", scenes::BuildShowcaseScene},
        {"Empty",
         [] {
           engine::SceneObject& cam = engine::CreateObject("Main Camera");
           cam.tag = "MainCamera";
           cam.transform().SetPosition(engine::Vec3(0, 1.6f, 0));
           cam.transform().SetEulerAngles(engine::Vec3(90, 0, 0));
           cam.AddComponent<engine::Camera>();
         }},
    });
    return r;
  }
}

/// The window, made once for both benchmarks (a second window would measure a colder driver),
/// and closed before the program's statics go.
std::unique_ptr<app::Runtime>& WindowSlot() {
  static std::unique_ptr<app::Runtime> runtime = MakeWindow();
  return runtime;
}
app::Runtime* Window() { return WindowSlot().get(); }
engine::Graphics& WindowGraphics(app::Runtime* rt) {
  return static_cast<engine::SdlBackend&>(rt->backend()).graphics();
}

/// Runs the scene's frames; answers seconds per frame.
double RunFrames(benchmark::State& state, const char* scene) {
  app::Runtime* rt = Window();
  if (!rt) {
    state.SkipWithError("no window (run under a display, e.g. xvfb-run)");
    return 0.0;
  }
  rt->engine().LoadSceneNow(scene);
  // Warm up: textures made and uploaded, shaders compiled, the driver's caches full.
  for (int i = 0; i < 90; ++i) rt->engine().Tick(1.0f / 60.0f);
  auto start = std::chrono::steady_clock::now();
  std::int64_t frames = 0;
  for (auto _ : state) {
    // Unchanged frames are normally skipped; here every frame is drawn and swapped.
    WindowGraphics(rt).RequestRedraw();
    rt->engine().Tick(1.0f / 60.0f);
    ++frames;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return frames ? seconds / double(frames) : 0.0;
}

void BM_EmptyFrame(benchmark::State& state) { gEmptyFrameSeconds = RunFrames(state, "Empty"); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ShowcaseFrame(benchmark::State& state) {
  double frame = RunFrames(state, "Showcase");
  if (gEmptyFrameSeconds > 0.0) state.counters["x_empty"] = frame / gEmptyFrameSeconds;
  state.counters["draw_calls"] = WindowGraphics(Window()).lastFrame().drawCalls;
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  WindowSlot().reset();
  benchmark::Shutdown();
  return 0;
}
