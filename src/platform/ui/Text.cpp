/*
 * Converts a label's layout-unit settings into a pixel style, then measures, places the caret and
 * draws with it. All three share style(), which keeps the caret and the measured size in step with
 * the drawn glyphs.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextEditBuffer.h"

namespace engine {

// The vertical scale alone sets the glyph size: a font size of 24 at scale 1.5 becomes 36 pixels.
float Text::PixelScale() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->space().scale.y : 1.0f;
}

TextStyle Text::style() const {
  TextStyle s;
  s.size = fontSize * PixelScale();
  s.color = drawColor();
  s.alignment = alignment;
  s.wrap = wrap;
  s.bold = bold;
  s.lineSpacing = lineSpacing;
  return s;
}

// Measured in pixels and divided back, so 300 by 60 pixels at scale 2 gives 150 by 30. The scale
// check guards that division.
Vec2 Text::preferredSize() const {
  const RectTransform* rt = rectTransform();
  float scale = PixelScale();
  float wrapWidth = (wrap && rt) ? rt->screenRect().width : 0.0f;
  if (scale <= 0.0f) return Vec2(0.0f);
  return Draw2D::MeasureText(text, style(), wrapWidth) / scale;
}

bool Text::CaretRect(Rect& caret) const {
  const RectTransform* rt = rectTransform();
  if (caretIndex < 0 || !rt) return false;
  Rect box = rt->screenRect();
  TextStyle s = style();
  TextLayout layout = Draw2D::LayoutText(text, s, wrap ? box.width : 0.0f);
  std::size_t caretByte = TextEditBuffer::ByteOffset(text, static_cast<std::size_t>(caretIndex));
  // Picks the last line starting at or before the caret. With lines starting at bytes 0 and 6,
  // byte 6 belongs to the second line.
  std::size_t line = 0;
  for (std::size_t i = 0; i < layout.lines.size(); ++i)
    if (layout.lines[i].begin <= caretByte) line = i;
  std::size_t lineBegin = layout.lines.empty() ? 0 : layout.lines[line].begin;
  Vec2 origin;
  if (layout.lines.empty()) {
    // An empty field: the caret stands where the first glyph would.
    TextLayout one = Draw2D::LayoutText(" ", s, 0.0f);
    // The space lends only its line height and ascent; its width must not shift the caret.
    one.lines[0].width = 0.0f;
    one.size.x = 0.0f;
    origin = Draw2D::LineOrigin(one, 0, box, s);
    layout = one;
  } else {
    origin = Draw2D::LineOrigin(layout, line, box, s);
  }
  float x = box.x + origin.x +
            Draw2D::Advance(std::string_view(text).substr(lineBegin, caretByte - lineBegin), s);
  // The part of the line under the baseline: height 30 with ascent 24 puts the caret's bottom 6
  // below it.
  float below = layout.lineHeight - layout.ascent;
  float width = caretWidth * PixelScale();
  caret = {x - width * 0.5f, origin.y - below, width, layout.lineHeight};
  return true;
}

void Text::Draw() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Draw2D::Text(text, rt->screenRect(), style());
  Rect caret;
  if (CaretRect(caret)) {
    Color c = caretColor;
    // caretColor does not pass through drawColor(), so the group's fade is applied here.
    c.a *= groupAlpha();
    Draw2D::Quad(caret, c);
  }
}

}  // namespace engine
