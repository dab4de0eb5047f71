#pragma once
// What a run of frames cost once the window was up: frames a second over the whole run and in
// its slowest whole second, the frame times' 99.9th percentile and longest, and the process's
// CPU seconds per frame and per drawn frame (the software renderer's threads included). The
// start-up before the first frame is left out, so the figures are those of play. Printed at
// exit when BAIZE_REPORT_FRAMES is set.
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace engine {

class PlayMeter {
 public:
  using Clock = std::chrono::steady_clock;
  /// One frame shown at `now`, drawn or (a still screen) shown as it was; the first one starts
  /// the count.
  void Frame(Clock::time_point now, std::clock_t cpu, bool drawn = true);
  /// One line: "play N frames in S s: F fps, slowest second M frames, C cpu s per frame,
  /// p99.9 frame P ms, longest L ms, D drawn, E cpu s per drawn frame"; empty before a second
  /// frame.
  std::string Report(Clock::time_point now, std::clock_t cpu) const;

 private:
  bool started_ = false;
  Clock::time_point start_{};
  Clock::time_point last_{};
  std::clock_t startCpu_ = 0;
  long frames_ = 0;         // after the first
  long drawn_ = 0;          // of those, drawn
  long second_ = 0;         // whole seconds since the first frame, of the frame counted last
  long inSecond_ = 0;       // frames counted in that second
  long slowest_ = -1;       // fewest frames in a whole second that ended (-1: none yet)
  std::vector<float> frameMs_;  // each frame's time since the one before
};

}  // namespace engine
