#pragma once
// The eye the world is drawn through. The view follows the game's left-handed convention: with
// the camera looking straight down, world +x points right and +z up the screen (the view matrix
// mirrors x, and the renderer turns the front-face winding round to match).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 100.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view's height in world units
  /// On a window narrower than this shape (width over height), the view grows taller so that it
  /// stays as wide as it is at this shape: what is framed side to side stays in view. 0: off.
  float minimumAspect = 0.0f;
  Color backgroundColor = Color::Hex(0x10151c);

  /// The camera tagged "MainCamera", else the first live camera; none without one.
  static Camera* main();

  Mat4 viewMatrix() const;
  /// GL clip space (depth -1..1).
  Mat4 projectionMatrix() const;
  float aspect() const;
  /// Half the view's height at one world unit in front of the camera (perspective), or in world
  /// units (orthographic), after `minimumAspect`.
  float halfHeight() const;

  /// The world point at pixel (x, y) (origin bottom left) and `z` world units in front of the
  /// camera.
  Vec3 ScreenToWorld(const Vec3& screen) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const { return ScreenToWorld(screen); }
  /// Pixel position of a world point, and its distance in front of the camera as z.
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
