#pragma once
// The still part of a frame kept on the GPU between frames. A frame is drawn as a list of
// pieces (the clear and the still backdrop, the world that moves, then the 2D layers' runs) in
// the order they cover one another. The layer holds the first piece and any later one that stays
// as it was and touches no piece before it that changes: drawn there early it looks as it would
// have in its place, since nothing it could cover or be covered by was moved ahead of it. The
// window starts each frame from a copy of the layer and draws only the other pieces. On a
// software renderer, as on a phone's GPU, the cost of a frame is its fill: the cloth under the
// balls and the match's panels beside the table are most of it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class CachedLayer {
 public:
  /// Where a piece draws, in window pixels (x0 >= x1 or y0 >= y1: nowhere).
  struct Area {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Area& o) const {
      return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
  };
  struct Piece {
    std::uint64_t hash = 0;  // equal for two pieces that draw the same
    Area area;
  };
  using Pieces = std::vector<Piece>;
  /// Indices into a frame's pieces, in drawing order.
  using Selection = std::vector<std::size_t>;

  CachedLayer() = default;
  ~CachedLayer();
  CachedLayer(const CachedLayer&) = delete;
  CachedLayer& operator=(const CachedLayer&) = delete;

  /// The pieces of `frame` the layer holds for a width x height window, usable as they are
  /// (empty: none; otherwise the first piece is among them). `depth`: the frame needs the
  /// layer's depth too.
  Selection Covers(const Pieces& frame, int width, int height, bool depth) const;
  /// The pieces of `frame` worth keeping, given the frame before it: the first piece if it is as
  /// it was, then each later one that is as it was and overlaps no piece before it left out.
  /// `drawnEachFrame` (when not `kNone`) is left out however still it is.
  static constexpr std::size_t kNone = std::size_t(-1);
  static Selection Keepable(const Pieces& frame, const Pieces& last,
                            std::size_t drawnEachFrame = kNone);

  /// Where the layer must be drawn again for it to hold the pieces `keep` of `frame` instead of
  /// what it holds: the area of the pieces it holds that are not among them and of those among
  /// them it does not hold. None when it must be drawn whole: the backdrop changed, the window's
  /// size, the depth it needs, a placeholder on it, or nearly the whole window to draw anyway.
  std::optional<Area> Mends(const Pieces& frame, const Selection& keep, int width, int height,
                            bool depth) const;
  /// The same for a layer holding the pieces `held` (their backdrop first), whatever its state.
  static std::optional<Area> ChangedArea(const Pieces& held, const Pieces& frame,
                                         const Selection& keep, int width, int height);
  /// Makes the layer, at the window's size, the target of the drawing that follows; false when
  /// the context cannot keep one (logged once; the caller draws straight to the window). A
  /// layer has a depth buffer only once a frame needs one (`depth`): the menus and the match's
  /// flat backdrop never do.
  bool Begin(int width, int height, bool depth);
  /// Back to the window: the layer now holds the pieces `kept` of `frame`. One that showed a
  /// picture still being made is `provisional` (an arrival changes the frame's first piece, so it
  /// is drawn again then, not before).
  void End(const Pieces& frame, const Selection& kept, bool provisional);
  /// Starts the window's frame as a copy of the layer: its colours, and its depth when `depth`.
  /// False when the copy cannot be made (the caller draws the whole frame instead).
  bool CopyToWindow(bool depth);
  /// Forgets what the layer holds.
  void Clear() { hashes_.clear(); }
  /// Whether what the layer holds shows a placeholder.
  bool provisional() const { return provisional_ && !hashes_.empty(); }

 private:
  void Release();
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint64_t> hashes_;  // of the pieces held, in drawing order
  std::vector<Area> areas_;            // where each of them draws
  bool provisional_ = false;
  bool unavailable_ = false;
  bool depthCopyChecked_ = false;
};

}  // namespace engine
