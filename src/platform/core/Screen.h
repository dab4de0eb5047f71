#pragma once

namespace engine {

/// The drawable area in pixels, set by the backend (the headless one keeps its configured size).
struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static inline float dpi = 96.0f;
};

}  // namespace engine
