/*
 * Gathers frame times as they come and sums them up on request. Frame keeps running counts and
 * closes each second as time passes it; Report sorts a copy of the times, so it changes nothing.
 */
#include "platform/backend/sdl/PlayMeter.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void PlayMeter::Frame(Clock::time_point now, std::clock_t cpu, bool drawn) {
  if (!started_) {
    started_ = true;
    start_ = last_ = now;
    startCpu_ = cpu;
    frameMs_.reserve(60 * 120);
    return;
  }
  ++frames_;
  if (drawn) ++drawn_;
  frameMs_.push_back(float(std::chrono::duration<double, std::milli>(now - last_).count()));
  last_ = now;
  long second = long(std::chrono::duration<double>(now - start_).count());
  // A second with no frame at all (a stall) counts as one of none.
  while (second_ < second) {
    // Frames at 0.5, 0.9 and 2.1 s: the third closes second 0 with 2 frames and second 1 with
    // none, so slowest_ becomes 0. The second still running is never compared.
    slowest_ = slowest_ < 0 ? inSecond_ : std::min(slowest_, inSecond_);
    inSecond_ = 0;
    ++second_;
  }
  ++inSecond_;
}

std::string PlayMeter::Report(Clock::time_point now, std::clock_t cpu) const {
  // Past this check frameMs_ holds at least one time, which the clamp and back() below need.
  if (frames_ == 0) return {};
  double seconds = std::chrono::duration<double>(now - start_).count();
  double cpuSeconds = double(cpu - startCpu_) / CLOCKS_PER_SEC;
  std::vector<float> sorted = frameMs_;
  std::sort(sorted.begin(), sorted.end());
  // The frame time that 99.9 % of frames take no longer than (the nearest rank).
  std::size_t rank = std::size_t(double(sorted.size()) * 0.999 + 0.999999);
  // For 100 times the rank is int(99.9 + 0.999999) = 100, so index 99, the longest.
  float p999 = sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
  char line[300];
  std::snprintf(line, sizeof line,
                "play %ld frames in %.2f s: %.1f fps, slowest second %ld frames, %.4f cpu s per "
                "frame, p99.9 frame %.1f ms, longest %.1f ms, %ld drawn, %.4f cpu s per drawn "
                "frame",
                frames_, seconds, double(frames_) / seconds, slowest_ < 0 ? frames_ : slowest_,
                cpuSeconds / double(frames_), double(p999), double(sorted.back()), drawn_,
                drawn_ ? cpuSeconds / double(drawn_) : 0.0);
  return line;
}

}  // namespace engine
