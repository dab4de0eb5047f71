#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectLayout.h"

namespace engine {

class Graphic;

/// The root of a UI tree, drawn over the whole window. Its layout units follow a reference
/// resolution: the canvas is `referenceResolution` units big on a window of that size and
/// scales with the window, matching its width, its height or a blend of both (as phone UIs do).
/// UI objects under it are scene objects with a RectTransform and their graphics.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280.0f, 720.0f};
  /// 0: the canvas keeps the reference width, 1: the reference height; between: a blend.
  float matchWidthOrHeight = 0.5f;
  /// Instead of the match: the whole reference rectangle stays on screen, the canvas growing
  /// in whichever direction the window is the longer (the height match on a wide window, the
  /// width match on a narrow one).
  bool expand = false;
  /// False: one layout unit is one pixel whatever the window.
  bool scaleWithScreenSize = true;
  /// Canvases draw and take touches in this order (higher on top).
  int sortingOrder = 0;

  /// Pixels per layout unit on the current window.
  float scaleFactor() const;
  static float ScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
  static float ExpandScaleFactor(Vec2 screen, Vec2 reference);
  /// The canvas's own size in layout units.
  Vec2 size() const;
  /// The canvas's space: its pivot (the window's centre) and its scale.
  UiSpace space() const;

  /// Runs the layout groups of every canvas (children before their parents), so rectangles
  /// read right after objects were added or changed.
  static void ForceUpdateCanvases();
  /// The live root canvases in drawing order.
  static std::vector<Canvas*> All();
  /// The graphics of this canvas that are shown, in drawing order (last on top).
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  /// Draws the canvas through Draw2D (the renderer runs this in its UI layer).
  void Draw() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int layer_ = -1;
};

}  // namespace engine
