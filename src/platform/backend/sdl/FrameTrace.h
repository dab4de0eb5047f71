#pragma once
// One line a frame, for finding what makes a slow frame: when it was shown, how long since the
// one before, and where its time went (the game's own work from the input to the drawing, the
// drawing handed to the renderer, the renderer finishing it, the wait for the frame's slot, the
// swap), with what else happened in it (a picture arrived, the cached layer was
// drawn again, physics steps taken, the process's CPU time). Written to the file named by
// BAIZE_FRAME_TRACE, from the first frame shown on; nothing is kept or written without it.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace engine {

class FrameTrace {
 public:
  using Clock = std::chrono::steady_clock;
  /// What the backend saw of one frame.
  struct Frame {
    Clock::time_point start;      // input pumped
    Clock::time_point drawStart;  // the game's work done, the drawing begins
    Clock::time_point rendered;   // the frame's drawing is handed to the renderer
    Clock::time_point finished;   // the renderer has finished it (pacing ourselves)
    Clock::time_point swapStart;  // the frame's slot came, the swap begins
    Clock::time_point shown;      // swapped (or, a still frame, left as it was)
    bool drawn = false;
    bool layerDrawn = false;
    bool picturesChanged = false;
    long physicsSteps = 0;
    std::clock_t cpu = 0;  // the process's, when shown
  };

  /// Opens the file `path` names (none: the trace is off).
  explicit FrameTrace(const char* path);
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  bool on() const { return file_ != nullptr; }
  void Add(const Frame& f);

 private:
  std::FILE* file_ = nullptr;
  bool first_ = true;
  long frames_ = 0;
  Clock::time_point origin_{};
  Clock::time_point lastShown_{};
  std::clock_t lastCpu_ = 0;
};

}  // namespace engine
