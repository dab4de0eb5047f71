#pragma once
#include <string>

#include "platform/render/Draw2D.h"
#include "platform/ui/Graphic.h"

namespace engine {

/// A text label laid out in the element's rectangle. Sizes are layout units, so the text grows
/// with the canvas.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 24.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines at word boundaries to fit the width; otherwise lines run past it.
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1.0f;
  /// An input field shows its caret here: before the character at this index, -1 for none.
  int caretIndex = -1;
  Color caretColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
  float caretWidth = 2.0f;

  /// The drawing style in pixels for the current window.
  TextStyle style() const;
  /// Width and height the text needs, in layout units (wrapped at the rectangle's width).
  Vec2 preferredSize() const;
  /// Where the caret is drawn, in screen pixels; false when there is no caret.
  bool CaretRect(Rect& caret) const;
  void Draw() const override;

 private:
  float PixelScale() const;
};

}  // namespace engine
