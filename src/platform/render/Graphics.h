#pragma once
// Draws a frame: the main camera's view of every live renderer, then the 2D layers on top.
// The window backend owns one for its GL context: made once the context is current, gone
// before the context is. Headless runs never draw, and the renderers keep their data for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Graphics {
 public:
  /// Compiles what a first frame of sprites and text needs into the current GL context; see ok().
  Graphics();
  /// Forgets everything uploaded to the context, which is about to go.
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  /// False when the context cannot run our shaders.
  bool ok() const;
  /// Compiles the lit programs the world's meshes and balls need, once the first frame is up
  /// (a frame that needs them sooner compiles them then). False (logged) when they cannot be.
  bool CompileRest();

  /// Draws one frame into the current context at Screen::width x Screen::height, unless it
  /// would look exactly like the last one drawn.
  void RenderFrame();
  /// Whether the last RenderFrame drew (otherwise the screen already shows it: no swap needed).
  bool frameDrawn() const;
  /// The next frame is drawn whatever it looks like (the window was uncovered, a screenshot).
  void RequestRedraw();
  /// On (the default): the still first part of a frame is kept between frames and each frame
  /// drawn on a copy of it. Off: every frame drawn whole, the way to check they look the same.
  void SetCachedLayer(bool on);
  /// The back buffer's pixels, RGBA rows from the top.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  /// Writes RGBA rows from the top as a PNG file; false (logged) when it cannot.
  static bool WritePng(const std::string& path, int width, int height,
                       const std::vector<std::uint8_t>& rgba);

  /// Numbers of the last frame, for the benchmark and tests.
  struct Stats {
    int meshes = 0;
    int sprites = 0;
    int drawCalls = 0;
    bool layerDrawn = false;  // the cached layer was drawn again this frame
    bool layerMended = false;  // ... only where its pieces changed
    bool layerUsed = false;   // the frame started from the cached layer
    int piecesOnLayer = 0;    // how many of the frame's pieces came from it
  };
  const Stats& lastFrame() const;

 private:
  struct Pipeline;
  std::unique_ptr<Pipeline> pipeline_;
};

}  // namespace engine
