#pragma once
#include <cstdint>

namespace engine {

/// Frame timing. Scaled time stops when `timeScale` is 0; real time never does.
struct Time {
  static inline float deltaTime =
      0.0f;  ///< scaled seconds of this frame (the fixed step inside a physics step)
  static inline float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame
  static inline float timeScale = 1.0f;
  static inline double time = 0.0;      ///< scaled seconds since start
  static inline double realtime = 0.0;  ///< real seconds since start
  static inline float fixedDeltaTime = 1.0f / 120.0f;
  static inline std::uint64_t frameCount = 0;
  static inline std::uint64_t physicsStepCount = 0;
  static inline bool inPhysicsStep = false;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = realtime = 0.0;
    fixedDeltaTime = 1.0f / 120.0f;
    frameCount = physicsStepCount = 0;
    inPhysicsStep = false;
  }
};

}  // namespace engine
