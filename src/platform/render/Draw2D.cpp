/*
 * Turns 2D drawing calls into quads and triangles in one shared batch, and notes each call as a
 * Command even when GL is not available, so a headless run can still be examined through
 * LastFrame(). RunLayers() calls the layers in rising order; the drawing calls they make record
 * themselves, set the batch's clip and texture, then add their geometry. Measuring and drawing
 * text both go through LayoutText, so they break lines alike. Coordinates have y pointing up, with
 * a rect's x and y at its bottom left corner.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/render/Font.h"
#include "platform/render/GlState.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"

namespace engine {

namespace {

struct Layer {
  int order;
  Draw2D::LayerId id;
  std::function<void()> draw;
};

struct State {
  std::vector<Layer> layers;
  Draw2D::LayerId nextId = 1;
  // Each entry is already cut to the ones below it, so the last alone is the clip in force.
  std::vector<Rect> clips;
  std::vector<Draw2D::Command> recording;
  std::vector<Draw2D::Command> lastFrame;
  QuadBatch batch;
};

// Built on first use, so a static initialiser elsewhere may add a layer whatever order the
// initialisers run in.
State& S() {
  static State s;
  return s;
}

std::optional<Rect> CurrentClip() {
  if (S().clips.empty()) return std::nullopt;
  return S().clips.back();
}

void Record(Draw2D::Command c) {
  // Drawing outside a layer in a run that never draws (headless) must not pile up for ever.
  if (S().recording.size() >= 100000) S().recording.clear();
  // The clip is copied as it stands now, since the stack will have changed by the time the command
  // is read.
  if (auto clip = CurrentClip()) {
    c.clipped = true;
    c.clip = *clip;
  }
  S().recording.push_back(std::move(c));
}

bool Drawing() { return GlState::Available(); }

/// Turns points about a pivot, counter-clockwise by `degrees`.
struct Turn {
  Vec2 pivot;
  float c = 1, s = 0;
  Turn(const Rect& r, Vec2 pivot01, float degrees)
      : pivot(r.x + r.width * pivot01.x, r.y + r.height * pivot01.y),
        c(std::cos(degrees * kDeg2Rad)),
        s(std::sin(degrees * kDeg2Rad)) {}
  // Rotates the offset from the pivot: at 90 degrees c is 0 and s is 1, so an offset of (1, 0)
  // becomes (0, 1), a counter-clockwise turn with y up.
  Vec3 operator()(Vec2 p) const {
    Vec2 d = p - pivot;
    return Vec3(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c, 0.0f);
  }
};

/// GL texture coordinate of a point (0..1, origin bottom left) of a sprite's region.
Vec2 GlUv(const Rect& uv, Vec2 t) {
  // Regions count y from the bottom while texture rows start at the top, hence the flip: for a
  // region from y 0 to 0.5, its top edge (t.y = 1) lands at 0.5 and its bottom edge at 1.
  return Vec2(uv.x + uv.width * t.x, 1.0f - (uv.y + uv.height * t.y));
}

void AddRect(const Rect& r, const Rect& uv, const Color& color, const Turn& turn) {
  Vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  Vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vec3 p[4];
  Vec2 st[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = turn(corners[i]);
    st[i] = GlUv(uv, t[i]);
  }
  S().batch.AddQuad(p, st, color);
}

// Must come before the geometry it applies to, as the batch takes clip and texture as state and
// not with each quad. An empty clip is passed on too, which lifts the one set by an earlier shape.
void Begin(const std::shared_ptr<Texture>& texture) {
  S().batch.SetClip(CurrentClip());
  S().batch.SetTexture(texture);
}

/// Nine-slice: the border keeps its pixel size, the middle stretches.
void AddSliced(const Rect& r, const Sprite& sprite, const Color& color, float borderScale,
               const Turn& turn) {
  Vec2 px = sprite.pixelSize();
  Vec4 b = sprite.border;
  // The border is divided by the pixel size below, so a sprite without one draws nothing.
  if (px.x <= 0 || px.y <= 0) return;
  float lx = b.x * borderScale, by = b.y * borderScale, rx = b.z * borderScale,
        ty = b.w * borderScale;
  // Shrink the border when the rect is smaller than both borders together.
  float fx = (lx + rx) > r.width && lx + rx > 0 ? r.width / (lx + rx) : 1.0f;
  // Each axis shrinks by itself. Two borders of 20 in a rect 30 wide give a factor of 0.75: both
  // become 15 wide and the middle column, left with no width, is skipped in the loop.
  float fy = (by + ty) > r.height && by + ty > 0 ? r.height / (by + ty) : 1.0f;
  lx *= fx;
  rx *= fx;
  by *= fy;
  ty *= fy;
  float xs[4] = {r.x, r.x + lx, r.x + r.width - rx, r.x + r.width};
  float ys[4] = {r.y, r.y + by, r.y + r.height - ty, r.y + r.height};
  // The texture cuts use the unscaled border, so a scaled or shrunk border still shows its whole
  // part of the picture, only at another size.
  float us[4] = {0, b.x / px.x, 1 - b.z / px.x, 1};
  float vs[4] = {0, b.y / px.y, 1 - b.w / px.y, 1};
  const Rect& uv = sprite.uv();
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0 || cell.height <= 0) continue;
      Rect cellUv{uv.x + uv.width * us[i], uv.y + uv.height * vs[j], uv.width * (us[i + 1] - us[i]),
                  uv.height * (vs[j + 1] - vs[j])};
      AddRect(cell, cellUv, color, turn);
    }
}

/// The point where a ray from the centre of `r` at `angle` (radians) leaves the rect.
Vec2 RayToEdge(const Rect& r, float angle) {
  Vec2 c = r.Center();
  Vec2 d(std::cos(angle), std::sin(angle));
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  // A ray along an axis never meets the sides parallel to it; the huge distance lets the other
  // axis win and avoids dividing by zero. In a 200 x 100 rect at 45 degrees the distances are
  // about 141 and 71, so the ray leaves through the top, at (50, 50) from the centre.
  float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

void AddRadial(const Rect& r, const Rect& uv, const Color& color, const FillStyle& fill) {
  static constexpr float startAngles[4] = {-90.0f, 0.0f, 90.0f,
                                           180.0f};  // bottom, right, top, left
  float start = startAngles[std::clamp(fill.origin, 0, 3)] * kDeg2Rad;
  // Angles grow counter-clockwise, so a clockwise fill has a negative sweep.
  float sweep = Clamp01(fill.amount) * 2.0f * kPi * (fill.clockwise ? -1.0f : 1.0f);
  if (std::abs(sweep) < 1e-5f) return;
  // Break the sweep at the rect's corners so every fan triangle has its outer edge on one side.
  std::vector<float> angles{start};
  Vec2 c = r.Center();
  float corner[4];
  Vec2 cs[4] = {
      {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, {r.x, r.y}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) corner[i] = std::atan2(cs[i].y - c.y, cs[i].x - c.x);
  for (float a : corner) {
    // Distance along the sweep from the start, in the sweep's own direction.
    float rel = (a - start) * (sweep < 0 ? -1.0f : 1.0f);
    // The double fmod brings negative values into 0 to 2 pi as well. From the top (90 degrees)
    // clockwise by a quarter of a square, the corner at 45 degrees is 45 along the sweep and is
    // kept; the one at 135 is 315 along and is not.
    rel = std::fmod(std::fmod(rel, 2 * kPi) + 2 * kPi, 2 * kPi);
    // A corner at the very start or end is left out, as it would add a triangle with no area.
    if (rel > 1e-5f && rel < std::abs(sweep) - 1e-5f)
      angles.push_back(start + rel * (sweep < 0 ? -1.0f : 1.0f));
  }
  angles.push_back(start + sweep);
  // The corners were found in a fixed order, not the sweep's. The first and last angles are the
  // ends of the sweep and must keep their places.
  std::sort(angles.begin() + 1, angles.end() - 1,
            [&](float a, float b) { return sweep < 0 ? a > b : a < b; });
  // Divides by the rect's size: FilledImage turns away empty rects before this is reached.
  auto uvOf = [&](Vec2 p) {
    Vec2 t((p.x - r.x) / r.width, (p.y - r.y) / r.height);
    return GlUv(uv, t);
  };
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    Vec2 a = RayToEdge(r, angles[i]), b = RayToEdge(r, angles[i + 1]);
    Vec3 p[3] = {Vec3(c, 0), Vec3(a, 0), Vec3(b, 0)};
    Vec2 st[3] = {uvOf(c), uvOf(a), uvOf(b)};
    S().batch.AddTriangle(p, st, color);
  }
}

Font& FontOf(const TextStyle& style) { return style.bold ? Font::Bold() : Font::Regular(); }

// The anchors form a grid of three by three, read from the top left: 5 is column 2, row 1, so
// right-aligned and vertically centred.
int Column(TextAnchor a) { return int(a) % 3; }
int Row(TextAnchor a) { return int(a) / 3; }

}  // namespace

Draw2D::LayerId Draw2D::AddLayer(int order, std::function<void()> draw) {
  // Reset() does not restart the count, so an id kept from before it cannot remove a layer added
  // later.
  LayerId id = S().nextId++;
  auto& layers = S().layers;
  // upper_bound puts the new layer after those of equal order, so equals draw in the order they
  // were added.
  auto at = std::upper_bound(layers.begin(), layers.end(), order,
                             [](int o, const Layer& l) { return o < l.order; });
  layers.insert(at, Layer{order, id, std::move(draw)});
  return id;
}

void Draw2D::RemoveLayer(LayerId id) {
  auto& layers = S().layers;
  layers.erase(
      std::remove_if(layers.begin(), layers.end(), [id](const Layer& l) { return l.id == id; }),
      layers.end());
}

void Draw2D::Quad(const Rect& rect, const Color& color, float rotationDegrees, Vec2 pivot) {
  // Recorded before the tests below, so headless and fully transparent calls are listed too.
  Record(Command{Command::Kind::Quad, rect, color, nullptr, {}, 1.0f, rotationDegrees});
  if (!Drawing() || color.a <= 0.0f) return;
  Begin(nullptr);
  AddRect(rect, Rect{0, 0, 1, 1}, color, Turn(rect, pivot, rotationDegrees));
}

void Draw2D::Image(const Rect& rect, const std::shared_ptr<Sprite>& sprite, const Color& color,
                   float rotationDegrees, Vec2 pivot, bool sliced, float borderScale) {
  Record(Command{Command::Kind::Image, rect, color, sprite, {}, 1.0f, rotationDegrees});
  if (!Drawing() || color.a <= 0.0f) return;
  Begin(sprite ? sprite->texture() : nullptr);
  Turn turn(rect, pivot, rotationDegrees);
  // Without a border there is nothing to hold at a fixed size, so one stretched quad does.
  if (sprite && sliced && sprite->border != Vec4(0.0f)) {
    AddSliced(rect, *sprite, color, borderScale, turn);
  } else {
    AddRect(rect, sprite ? sprite->uv() : Rect{0, 0, 1, 1}, color, turn);
  }
}

void Draw2D::FilledImage(const Rect& rect, const std::shared_ptr<Sprite>& sprite,
                         const Color& color, const FillStyle& fill) {
  Command c{Command::Kind::FilledImage, rect, color, sprite, {}, Clamp01(fill.amount)};
  Record(c);
  // The empty sizes are refused here because the radial fill divides by them.
  if (!Drawing() || color.a <= 0.0f || fill.amount <= 0.0f || rect.width <= 0 || rect.height <= 0)
    return;
  Begin(sprite ? sprite->texture() : nullptr);
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  float amount = Clamp01(fill.amount);
  Turn none(rect, Vec2(0.5f), 0.0f);
  switch (fill.method) {
    case FillMethod::Horizontal: {
      bool fromRight = fill.origin == int(FillOrigin::Right);
      // The rect and the texture region are cut by the same share, so the picture is uncovered
      // rather than squeezed. Filling a quarter from the right of a rect 200 wide at x 0 draws 50
      // units from x 150, with the region's last quarter.
      Rect part{fromRight ? rect.x + rect.width * (1 - amount) : rect.x, rect.y,
                rect.width * amount, rect.height};
      Rect partUv{fromRight ? uv.x + uv.width * (1 - amount) : uv.x, uv.y, uv.width * amount,
                  uv.height};
      AddRect(part, partUv, color, none);
      break;
    }
    case FillMethod::Vertical: {
      bool fromTop = fill.origin == int(FillOrigin::Top);
      Rect part{rect.x, fromTop ? rect.y + rect.height * (1 - amount) : rect.y, rect.width,
                rect.height * amount};
      Rect partUv{uv.x, fromTop ? uv.y + uv.height * (1 - amount) : uv.y, uv.width,
                  uv.height * amount};
      AddRect(part, partUv, color, none);
      break;
    }
    case FillMethod::Radial360:
      // A full circle is the plain rect, so one quad replaces the fan.
      if (amount >= 1.0f) {
        AddRect(rect, uv, color, none);
      } else {
        AddRadial(rect, uv, color, fill);
      }
      break;
  }
}

void Draw2D::TexturedQuad(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv,
                          const Color& color, float rotationDegrees, Vec2 pivot) {
  Record(Command{Command::Kind::TexturedQuad, rect, color, nullptr, {}, 1.0f, rotationDegrees});
  if (!Drawing() || color.a <= 0.0f) return;
  Begin(texture);
  AddRect(rect, uv, color, Turn(rect, pivot, rotationDegrees));
}

TextLayout Draw2D::LayoutText(std::string_view text, const TextStyle& style, float wrapWidth) {
  Font& font = FontOf(style);
  Font::Metrics m = font.GetMetrics(style.size);
  TextLayout layout;
  layout.lineHeight = m.lineHeight * style.lineSpacing;
  layout.ascent = m.ascent;
  bool wrap = style.wrap && wrapWidth > 0.0f;
  std::size_t lineStart = 0, i = 0;
  float width = 0.0f;
  // The last place the line may break: after a run of spaces (end of the visible part, start of the
  // next).
  std::size_t breakEnd = std::string_view::npos, breakNext = 0;
  float breakWidth = 0.0f;
  // Closes the line at byte `end` and starts the next at byte `next`; the text between them is
  // dropped. The break is forgotten because it belonged to the finished line. Callers set `width`
  // themselves, as what carries over differs.
  auto endLine = [&](std::size_t end, std::size_t next, float w) {
    layout.lines.push_back(TextLine{lineStart, end, w});
    lineStart = next;
    breakEnd = std::string_view::npos;
  };
  while (i < text.size()) {
    // NextCodepoint moves `i` past the character, which may be several bytes, so its start is kept
    // here.
    std::size_t at = i;
    char32_t cp = Font::NextCodepoint(text, i);
    if (cp == U'\n') {
      // Spaces before the break do not count towards the line's width.
      bool trailing = breakEnd != std::string_view::npos && breakNext == at;
      endLine(at, i, trailing ? breakWidth : width);
      width = 0.0f;
      continue;
    }
    float adv = font.Advance(cp, style.size);
    if (cp == U' ') {
      // A space that does not follow straight on from the last one starts a new run; further
      // spaces just push breakNext along, so the whole run vanishes at a break.
      if (breakEnd == std::string_view::npos || breakNext != at) {
        breakEnd = at;
        breakWidth = width;
      }
      breakNext = i;
      width += adv;
      continue;
    }
    // Requiring a character already on the line keeps one wider than wrapWidth from producing
    // empty lines. With advances of 10 and a wrap width of 35, "aa bb" breaks at the first b (30 +
    // 10 > 35): the first line is bytes 0 to 2 with width 20, and the second starts at byte 3 with
    // width 0 before that b is added.
    if (wrap && width + adv > wrapWidth && at > lineStart) {
      if (breakEnd != std::string_view::npos && breakEnd > lineStart) {
        float rest = width - (breakWidth);
        // The spaces' width does not belong to either line.
        float spaces = 0.0f;
        for (std::size_t k = breakEnd; k < breakNext;)
          spaces += font.Advance(Font::NextCodepoint(text, k), style.size);
        endLine(breakEnd, breakNext, breakWidth);
        width = rest - spaces;
      } else {
        // No usable space on this line, so the word itself is split before this character.
        endLine(at, at, width);
        width = 0.0f;
      }
    }
    width += adv;
  }
  // Trailing spaces do not count towards the last line's width.
  float lastWidth = width;
  if (breakEnd != std::string_view::npos && breakNext == text.size()) lastWidth = breakWidth;
  // Added even for empty text, so there is at least one line and n - 1 below cannot wrap round.
  layout.lines.push_back(TextLine{lineStart, text.size(), lastWidth});
  for (const TextLine& l : layout.lines) layout.size.x = std::max(layout.size.x, l.width);
  std::size_t n = layout.lines.size();
  // Line spacing counts between baselines only; the first line's ascent and the last one's descent
  // close the block.
  layout.size.y = float(n - 1) * layout.lineHeight + m.ascent + m.descent;
  return layout;
}

Vec2 Draw2D::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
  return LayoutText(text, style, wrapWidth).size;
}

float Draw2D::Advance(std::string_view text, const TextStyle& style) {
  Font& font = FontOf(style);
  float w = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = Font::NextCodepoint(text, i);
    // Trailing spaces count here, unlike in MeasureText, and line breaks add nothing.
    if (cp != U'\n') w += font.Advance(cp, style.size);
  }
  return w;
}

Vec2 Draw2D::LineOrigin(const TextLayout& layout, std::size_t line, const Rect& box,
                        const TextStyle& style) {
  float lineWidth = line < layout.lines.size() ? layout.lines[line].width : 0.0f;
  float x = 0.0f;
  switch (Column(style.alignment)) {
    case 1:
      x = (box.width - lineWidth) * 0.5f;
      break;
    case 2:
      x = box.width - lineWidth;
      break;
    default:
      break;
  }
  float top = box.y + box.height;
  switch (Row(style.alignment)) {
    case 1:
      // Centres the whole block and not the single line: 40 of text in a box 100 high at y 0 has
      // its top at 70.
      top = box.y + box.height * 0.5f + layout.size.y * 0.5f;
      break;
    case 2:
      top = box.y + layout.size.y;
      break;
    default:
      break;
  }
  float baseline = top - layout.ascent - float(line) * layout.lineHeight;
  // The two parts differ: x is measured from the box's left edge, while the baseline already
  // includes box.y. Text() therefore adds box.x alone.
  return Vec2(x, baseline);
}

void Draw2D::Text(std::string_view text, const Rect& box, const TextStyle& style) {
  Command c{Command::Kind::Text, box, style.color};
  c.text = std::string(text);
  Record(std::move(c));
  if (!Drawing() || style.color.a <= 0.0f || text.empty()) return;
  Font& font = FontOf(style);
  if (!font.loaded()) return;
  TextLayout layout = LayoutText(text, style, box.width);
  // Glyph measures are scaled from the rounded size, held to 4..256, to the one asked for: 15.6
  // gives 15.6 / 16 = 0.975, and sizes above 256 are enlarged.
  float scale = style.size / std::clamp(std::round(style.size), 4.0f, 256.0f);
  Begin(font.atlas());
  const Texture& atlas = *font.atlas();
  for (std::size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    Vec2 origin = LineOrigin(layout, li, box, style);
    // Whole pixels keep glyph edges sharp.
    float pen = std::round(box.x + origin.x);
    float baseline = std::round(origin.y);
    for (std::size_t i = line.begin; i < line.end;) {
      char32_t cp = Font::NextCodepoint(text, i);
      const Font::Glyph& g = font.RasterisedGlyph(cp, style.size);
      // A glyph without pixels, such as a space, adds no quad but still moves the pen.
      if (g.width > 0 && g.height > 0) {
        float x0 = pen + g.left * scale, y1 = baseline + g.top * scale;
        float x1 = x0 + g.width * scale, y0 = y1 - g.height * scale;
        Vec3 p[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        // The atlas's size after this glyph joined it: growing keeps every glyph in place.
        const float aw = float(atlas.width()), ah = float(atlas.height());
        float u0 = g.atlas.x / aw, u1 = (g.atlas.x + g.atlas.width) / aw;
        // Atlas rows are counted from the top, so v needs no flip as in GlUv, and the glyph's
        // lower edge has the larger v.
        float vTop = g.atlas.y / ah, vBottom = (g.atlas.y + g.atlas.height) / ah;
        Vec2 st[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        S().batch.AddQuad(p, st, style.color);
      }
      pen += g.advance * scale;
    }
  }
}

void Draw2D::PushClip(const Rect& rect) {
  Rect r = rect;
  if (auto cur = CurrentClip()) {
    float x0 = std::max(r.x, cur->x), y0 = std::max(r.y, cur->y);
    float x1 = std::min(r.x + r.width, cur->x + cur->width),
          y1 = std::min(r.y + r.height, cur->y + cur->height);
    // Clips that do not meet give a size of 0, not a negative one, so nested clips stay empty too.
    r = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  S().clips.push_back(r);
}

void Draw2D::PopClip() {
  // A pop too many does nothing.
  if (!S().clips.empty()) S().clips.pop_back();
}

const std::vector<Draw2D::Command>& Draw2D::LastFrame() { return S().lastFrame; }

void Draw2D::RunLayers() {
  // Copy: a layer may add or remove layers while drawing.
  std::vector<std::function<void()>> draws;
  // A layer removed during this run is still called from the copy, and one added waits for the
  // next run.
  for (const Layer& l : S().layers) draws.push_back(l.draw);
  for (auto& d : draws) {
    d();
    // A clip left pushed by one layer must not cut the next one.
    S().clips.clear();
  }
  // Swapping hands over the commands without copying them; the older list, now in `recording`, is
  // emptied and its storage used again. References to commands taken from LastFrame() before this
  // no longer show the latest frame.
  S().lastFrame.swap(S().recording);
  S().recording.clear();
}

void Draw2D::Reset() {
  S().layers.clear();
  S().clips.clear();
  S().recording.clear();
  S().lastFrame.clear();
  S().batch.Clear();
}

QuadBatch& UiBatch() { return S().batch; }

}  // namespace engine
