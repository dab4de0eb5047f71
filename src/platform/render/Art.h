#pragma once
// The game's pictures: SVG files under assets/art, rasterised by librsvg when first drawn, and
// the generated ball pictures (faces for the 3D balls, flat pictures for the panels).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Sprite;
class Texture;

class Art {
 public:
  /// A picture from assets/art (for example "ui/button.svg"); the same sprite for the same
  /// arguments. None (and a log line) when the file is missing or is not SVG.
  /// The sprite's pixel size is the SVG's own size. A `data-slice="left bottom right top"`
  /// attribute on the root element sets the nine-slice border.
  /// `screenSide` (when above 0): the most window pixels the picture's longest side is ever
  /// drawn across on a 1280x720 window (a crowd far away in a 3D scene); it is made no larger,
  /// in proportion on other windows.
  static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f,
                                      Vec2 pivot = Vec2(0.5f), int screenSide = 0);
  /// Starts rasterising the picture that `Load` with these arguments gives, in the background,
  /// so that it is ready when a coming screen draws it.
  static void Prefetch(const std::string& path, float pixelsPerUnit = 100.0f,
                       Vec2 pivot = Vec2(0.5f));
  /// Every picture made from SVG (`Load` and `FromSvg`) is kept in `folder` once made, as its
  /// pixels, and read back from there instead of being made again while its SVG and size are
  /// the same: a launch after the first never opens the SVG library (nor cairo, Pango or
  /// fontconfig, and the memory they keep). The folder is held to a budget, the pictures least
  /// recently used going first. Takes effect for sprites loaded after it; empty keeps none.
  static void KeepOnDisk(const std::string& folder);
  /// A picture from SVG text (generated art); not cached.
  static std::shared_ptr<Sprite> FromSvg(const std::string& svgText, const std::string& name,
                                         float pixelsPerUnit = 100.0f, Vec2 pivot = Vec2(0.5f),
                                         int screenSide = 0);

  /// The face of ball `number` (0 the cue ball, 1..15) for a sphere mesh's texture coordinates:
  /// a solid colour, a white ball with a stripe band (9..15), white discs with the number, the
  /// cue ball plain with a small dot. Made in the background when first drawn.
  static std::shared_ptr<Texture> BallTexture(int number);
  /// A flat, shaded picture of ball `number` for panels and lists (64x64 pixels).
  static std::shared_ptr<Sprite> BallSprite(int number);
  /// The picture of an empty ball slot.
  static std::shared_ptr<Sprite> EmptyBallSprite();
  /// The main colour of ball `number` (the cue ball's ivory for 0).
  static Color BallColor(int number);

  /// Forgets cached pictures (tests).
  static void ClearCache();
  /// How many SVG pictures have been rasterised so far (tests of laziness).
  static int rasterisedCount();
};

}  // namespace engine
