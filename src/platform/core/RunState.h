#pragma once
#include <functional>

namespace engine {

/// The process-wide state of the engine and its services — frame time, input, the random source,
/// the layer matrix and gravity, the camera and renderer registries, the current event system,
/// text focus, the listener volume — kept beside the code that reads it. Each registers how it
/// starts; the engine puts all of it back to that start when it is made and again when it ends,
/// so two runs in one process (tests) start equal and nothing of one run reaches the next.
/// (The screen size is the backend's: every backend sets it when it is made.)
class RunState {
 public:
  /// Registers one piece of state; made as a static object beside the state it resets.
  struct Entry {
    explicit Entry(std::function<void()> reset);
  };
  static void ResetAll();
};

}  // namespace engine
