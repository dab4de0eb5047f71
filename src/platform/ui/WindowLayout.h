#pragma once
// Screens laid out for the landscape window re-arrange themselves on windows of other shapes
// (a square window, a phone held upright). The canvas keeps 1280 layout units across on such a
// window and grows taller; what a screen does with the extra height it says in `arrange`.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class RectTransform;

class WindowLayout : public Component {
 public:
  /// Called with the canvas's size in layout units before the first frame is drawn and again
  /// whenever the window changes size.
  std::function<void(Vec2 canvasSize)> arrange;

  void OnStart() override { Run(); }
  void OnUpdate() override { Run(); }

  /// Where an element sits in its parent, kept to be put back or changed.
  struct Place {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale = 1.0f;
    static Place Of(const RectTransform& rect);
    void ApplyTo(RectTransform& rect) const;
  };

  /// The height of a list of rows `step` apart (a row and the spacing after it) that fits in
  /// `room`: a whole number of rows, never fewer than `fewest`.
  static float WholeRows(float room, float rowHeight, float spacing, int fewest = 1);

 private:
  void Run();
  Vec2 last_{0.0f};
};

}  // namespace engine
