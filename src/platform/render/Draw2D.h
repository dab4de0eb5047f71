#pragma once
// Screen-space drawing for the UI: quads, sprites, fills, text and clip rectangles.
//
// Positions are pixels with the origin at the bottom left of the window, y up (the same space
// as touches). UI code registers a layer; after the world is drawn the renderer calls the
// layers in ascending order, and everything they draw lands on top of the scene. Calls made
// outside a layer during a frame's updates are drawn with that frame's UI, under the layers.
//
// Headless runs have no GL: the calls are still recorded (see `LastFrame`) and the text
// measuring works, because the font metrics come from FreeType, not from the GPU.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Sprite;
class Texture;

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts. Horizontal: Left or Right. Vertical: Bottom or Top.
/// Radial360: the edge the sweep starts from (Bottom, Right, Top, Left).
enum class FillOrigin {
  Left = 0,
  Bottom = 0,
  Right = 1,
  Top = 1,
  RadialBottom = 0,
  RadialRight = 1,
  RadialTop = 2,
  RadialLeft = 3
};

struct FillStyle {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;  ///< 0..1
  int origin = 0;       ///< a FillOrigin value, as int
  bool clockwise = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float size = 24.0f;  ///< font size in pixels (the em height)
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  ///< break lines at word boundaries to fit the box's width
  bool bold = false;
  float lineSpacing = 1.0f;  ///< multiple of the font's line height
};

/// One laid-out line: bytes [begin, end) of the text, its width in pixels.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;
};

struct TextLayout {
  std::vector<TextLine> lines;
  Vec2 size{0.0f};          ///< widest line, and the height of all lines
  float lineHeight = 0.0f;  ///< distance between baselines
  float ascent = 0.0f;      ///< baseline below the top of a line
};

class Draw2D {
 public:
  using LayerId = int;
  /// Registers a drawing function; layers run in ascending `order` (ties: first added first).
  static LayerId AddLayer(int order, std::function<void()> draw);
  static void RemoveLayer(LayerId id);

  /// A solid quad. `rotationDegrees` turns it counter-clockwise about `pivot` (0..1 of the rect).
  static void Quad(const Rect& rect, const Color& color, float rotationDegrees = 0.0f,
                   Vec2 pivot = Vec2(0.5f));
  /// A sprite stretched over `rect`, tinted by `color`. A missing sprite draws a solid quad.
  /// `sliced` keeps the sprite's border (nine-slice) at its pixel size, scaled by `borderScale`.
  static void Image(const Rect& rect, const std::shared_ptr<Sprite>& sprite, const Color& color,
                    float rotationDegrees = 0.0f, Vec2 pivot = Vec2(0.5f), bool sliced = false,
                    float borderScale = 1.0f);
  /// A sprite shown up to `fill.amount` (shot timers use the radial fill).
  static void FilledImage(const Rect& rect, const std::shared_ptr<Sprite>& sprite,
                          const Color& color, const FillStyle& fill);
  /// A texture region (`uv` in 0..1, origin bottom left) over `rect`.
  static void TexturedQuad(const Rect& rect, const std::shared_ptr<Texture>& texture,
                           const Rect& uv, const Color& color, float rotationDegrees = 0.0f,
                           Vec2 pivot = Vec2(0.5f));

  /// Text inside `box`, aligned and wrapped as the style says. Lines past the box are still drawn
  /// (clip if they must not show). Invalid UTF-8 bytes draw as '?'.
  static void Text(std::string_view utf8, const Rect& box, const TextStyle& style);
  /// Lines of `utf8` for a box `wrapWidth` wide (0 or less: no wrapping; '\n' always breaks).
  static TextLayout LayoutText(std::string_view utf8, const TextStyle& style, float wrapWidth);
  /// Width and height the text takes, wrapped at `wrapWidth` (0: unwrapped).
  static Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0.0f);
  /// Horizontal advance of the first `byteCount` bytes of one line of text (for carets).
  static float Advance(std::string_view utf8, const TextStyle& style);
  /// Where the glyphs of line `line` of a `Text(utf8, box, style)` call start, from the left of
  /// the box, and that line's baseline y in screen pixels. For carets and selections.
  static Vec2 LineOrigin(const TextLayout& layout, std::size_t line, const Rect& box,
                         const TextStyle& style);

  /// Clip rectangles nest: each push intersects with the current one.
  static void PushClip(const Rect& rect);
  static void PopClip();

  /// What the layers drew, kept for tests (headless runs included). Cleared at each frame.
  struct Command {
    enum class Kind { Quad, Image, FilledImage, TexturedQuad, Text };
    Kind kind = Kind::Quad;
    Rect rect;
    Color color;
    std::shared_ptr<Sprite> sprite;
    std::string text;
    float fillAmount = 1.0f;
    float rotation = 0.0f;
    bool clipped = false;
    Rect clip;
  };
  static const std::vector<Command>& LastFrame();

  /// Runs every layer once and keeps the recorded commands (the renderer calls this each
  /// frame; headless tests may call it to see what the UI would draw).
  static void RunLayers();
  /// Removes every layer and recorded command (tests, scene reset).
  static void Reset();
};

}  // namespace engine
