#pragma once
// Draws a frame: the main camera's view of every live renderer, then the 2D layers on top.
// The window backend makes a GL context current and calls Begin/End around the engine's
// draw hook; headless runs never draw, and the renderers keep their data for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Engine;

class Graphics {
 public:
  /// Hooks the frame's drawing into the engine (drawing happens only once a context exists).
  explicit Graphics(Engine& engine);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  /// The backend made a GL context current (call again for a new one); false when the
  /// context cannot run our shaders.
  static bool AttachContext();
  /// The context is about to go: forget everything uploaded to it.
  static void DetachContext();
  static bool hasContext();

  /// Draws one frame into the current context at Screen::width x Screen::height, unless it
  /// would look exactly like the last one drawn.
  static void RenderFrame();
  /// Whether the last RenderFrame drew (otherwise the screen already shows it: no swap needed).
  static bool frameDrawn();
  /// The next frame is drawn whatever it looks like (the window was uncovered, a screenshot).
  static void RequestRedraw();
  /// The back buffer's pixels, RGBA rows from the top.
  static std::vector<std::uint8_t> ReadPixels(int width, int height);
  /// Writes RGBA rows from the top as a PNG file; false (logged) when it cannot.
  static bool WritePng(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgba);

  /// Numbers of the last frame, for the benchmark and tests.
  struct Stats {
    int meshes = 0;
    int sprites = 0;
    int drawCalls = 0;
  };
  static const Stats& lastFrame();

 private:
  Engine& engine_;
  int hook_ = 0;
};

}  // namespace engine
