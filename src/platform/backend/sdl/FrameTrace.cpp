/*
 * Turns the time stamps of each frame into one row of milliseconds between neighbouring stamps.
 * The constructor opens the file and writes the column names; while file_ is null, Add and the
 * destructor do nothing.
 */
#include "platform/backend/sdl/FrameTrace.h"

#include "platform/core/Log.h"

namespace engine {

namespace {
double Ms(FrameTrace::Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

FrameTrace::FrameTrace(const char* path) {
  if (!path || !*path) return;
  file_ = std::fopen(path, "w");
  if (!file_) {
    Log::Error(Str("Cannot write the frame trace to ", path));
    return;
  }
  std::fputs("frame t_s interval_ms game_ms draw_ms finish_ms wait_ms swap_ms cpu_ms drawn layer_drawn "
             "pictures_changed physics_steps\n",
             file_);
}

FrameTrace::~FrameTrace() {
  if (file_) std::fclose(file_);
}

void FrameTrace::Add(const Frame& f) {
  if (!file_) return;
  // The first row is measured against itself, so its t_s, interval_ms and cpu_ms are 0.
  if (first_) {
    first_ = false;
    origin_ = lastShown_ = f.shown;
    lastCpu_ = f.cpu;
  }
  // The values must keep the order of the header's columns. CPU time adds up over threads, so
  // cpu_ms can exceed interval_ms.
  std::fprintf(file_, "%ld %.4f %.2f %.2f %.2f %.2f %.2f %.2f %.2f %d %d %d %ld\n", frames_++,
               std::chrono::duration<double>(f.shown - origin_).count(), Ms(f.shown - lastShown_),
               Ms(f.drawStart - f.start), Ms(f.rendered - f.drawStart), Ms(f.finished - f.rendered),
               Ms(f.swapStart - f.finished), Ms(f.shown - f.swapStart),
               double(f.cpu - lastCpu_) * 1000.0 / CLOCKS_PER_SEC, f.drawn, f.layerDrawn,
               f.picturesChanged, f.physicsSteps);
  lastShown_ = f.shown;
  lastCpu_ = f.cpu;
}

}  // namespace engine
