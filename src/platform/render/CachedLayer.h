#pragma once
// The first part of a frame kept on the GPU between frames. A frame is drawn as a list of
// pieces (the clear and the still backdrop, the world that moves, then the 2D layers' runs) in
// the order they cover one another; while the leading pieces stay as they were, the window
// starts each frame from a copy of them and draws only the rest. On a software renderer, as on a
// phone's GPU, the cost of a frame is its fill: the cloth under the balls is the largest part.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class CachedLayer {
 public:
  using Pieces = std::vector<std::uint64_t>;  // one hash per piece, in drawing order

  CachedLayer() = default;
  ~CachedLayer();
  CachedLayer(const CachedLayer&) = delete;
  CachedLayer& operator=(const CachedLayer&) = delete;

  /// How many leading pieces of `frame` the layer holds for a width x height window (0: none).
  std::size_t Covers(const Pieces& frame, int width, int height) const;
  /// Makes the layer, at the window's size, the target of the drawing that follows; false when
  /// the context cannot keep one (logged once; the caller draws straight to the window).
  bool Begin(int width, int height);
  /// Back to the window: the layer now holds `pieces`. One that showed a picture still being
  /// made (`provisional`) is drawn again next frame.
  void End(Pieces pieces, bool provisional);
  /// Starts the window's frame as a copy of the layer: its colours, and its depth when `depth`.
  /// False when the copy cannot be made (the caller draws the whole frame instead).
  bool CopyToWindow(bool depth);
  /// Forgets what the layer holds.
  void Clear() { pieces_.clear(); }

 private:
  void Release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  Pieces pieces_;
  bool provisional_ = false;
  bool unavailable_ = false;
  bool depthCopyChecked_ = false;
};

}  // namespace engine
