/*
 * Sorts frames into whole seconds counted from the first frame and keeps the smallest finished
 * count for Report.
 */
#include "platform/backend/sdl/PlayMeter.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void PlayMeter::Frame(Clock::time_point now, std::clock_t cpu) {
  if (!started_) {
    started_ = true;
    start_ = now;
    startCpu_ = cpu;
    return;
  }
  ++frames_;
  long second = long(std::chrono::duration<double>(now - start_).count());
  // A second with no frame at all (a stall) counts as one of none.
  while (second_ < second) {
    // With frames at 0.5, 0.9 and 2.1 s after the first, the last one closes second 0 with two
    // frames and second 1 with none, so slowest_ ends at 0.
    slowest_ = slowest_ < 0 ? inSecond_ : std::min(slowest_, inSecond_);
    inSecond_ = 0;
    ++second_;
  }
  ++inSecond_;
}

std::string PlayMeter::Report(Clock::time_point now, std::clock_t cpu) const {
  if (frames_ == 0) return {};
  double seconds = std::chrono::duration<double>(now - start_).count();
  double cpuSeconds = double(cpu - startCpu_) / CLOCKS_PER_SEC;
  char line[200];
  // Before any second has ended slowest_ is still -1, and the total stands in for it.
  std::snprintf(line, sizeof line,
                "play %ld frames in %.2f s: %.1f fps, slowest second %ld frames, %.4f cpu s per "
                "frame",
                frames_, seconds, double(frames_) / seconds, slowest_ < 0 ? frames_ : slowest_,
                cpuSeconds / double(frames_));
  return line;
}

}  // namespace engine
