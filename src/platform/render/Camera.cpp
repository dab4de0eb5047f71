/*
 * Builds the view and projection matrices from a camera's transform and lens settings, and
 * converts between pixels and world points with the same half-height, so both directions agree.
 * Enabled cameras stand in one static list, in the order they were enabled, and main() picks from
 * it. The window's size is read from Screen at each call, so a resize needs no update here.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/RunState.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
const RunState::Entry resetCameras{[] { Cameras().clear(); }};
void Remove(Camera* c) {
  Cameras().erase(std::remove(Cameras().begin(), Cameras().end(), c), Cameras().end());
}
}  // namespace

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->sceneObject().CompareTag("MainCamera")) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::OnEnable() {
  // Enabling twice must not list a camera twice.
  if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end())
    Cameras().push_back(this);
}
void Camera::OnDisable() { Remove(this); }
void Camera::OnDestroy() { Remove(this); }

float Camera::aspect() const {
  return Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.0f;
}

float Camera::halfHeight() const {
  float half = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float a = aspect();
  // At minimumAspect 1.6, a window of shape 0.8 doubles the half-height, so the half-width (0.8
  // times that) stays what it was at 1.6.
  if (minimumAspect > 0.0f && a > 0.0f && a < minimumAspect) half *= minimumAspect / a;
  return half;
}

Mat4 Camera::viewMatrix() const {
  // Rows: right, up, and back (GL looks down -z). The world is left-handed, so this basis is
  // a mirror image of a right-handed camera's: exactly the flip the top view needs.
  const Transform& t = transform();
  Vec3 r = Normalize(t.right()), u = Normalize(t.up()), f = Normalize(t.forward()),
       eye = t.position();
  Mat4 v(1.0f);
  v[0][0] = r.x;
  v[1][0] = r.y;
  v[2][0] = r.z;
  v[0][1] = u.x;
  v[1][1] = u.y;
  v[2][1] = u.z;
  v[0][2] = -f.x;
  v[1][2] = -f.y;
  v[2][2] = -f.z;
  // Moves the eye to the origin. The third sign differs because its row holds -f: a point 3 units
  // ahead gets view z -3.
  v[3][0] = -Dot(r, eye);
  v[3][1] = -Dot(u, eye);
  v[3][2] = Dot(f, eye);
  return v;
}

Mat4 Camera::projectionMatrix() const {
  float n = nearClipPlane, f = farClipPlane, a = aspect();
  Mat4 p(0.0f);
  if (orthographic) {
    float h = halfHeight(), w = h * a;
    p[0][0] = 1.0f / w;
    p[1][1] = 1.0f / h;
    p[2][2] = -2.0f / (f - n);
    p[3][2] = -(f + n) / (f - n);
    p[3][3] = 1.0f;
    return p;
  }
  float t = 1.0f / halfHeight();
  p[0][0] = t / a;
  p[1][1] = t;
  p[2][2] = -(f + n) / (f - n);
  // Clip w becomes the distance in front of the camera; after the divide, depth runs from -1 at
  // the near plane to 1 at the far one.
  p[2][3] = -1.0f;
  p[3][2] = -2.0f * f * n / (f - n);
  return p;
}

Vec3 Camera::ScreenToWorld(const Vec3& screen) const {
  const Transform& t = transform();
  float w = float(std::max(Screen::width, 1)), h = float(std::max(Screen::height, 1));
  float nx = screen.x / w * 2.0f - 1.0f, ny = screen.y / h * 2.0f - 1.0f;
  // In perspective the view widens with distance, so at z 0 any pixel gives the camera's own
  // position.
  float halfH = orthographic ? halfHeight() : halfHeight() * screen.z;
  float halfW = halfH * aspect();
  return t.position() + Normalize(t.right()) * (nx * halfW) + Normalize(t.up()) * (ny * halfH) +
         Normalize(t.forward()) * screen.z;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
  float depth = Dot(world - transform().position(), Normalize(transform().forward()));
  // In perspective a point level with the eye has no pixel. One behind it still gets x and y, so
  // check the sign of z.
  if (std::abs(clip.w) < 1e-9f) return Vec3(0.0f, 0.0f, depth);
  Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
  return Vec3((ndc.x + 1.0f) * 0.5f * float(Screen::width),
              (ndc.y + 1.0f) * 0.5f * float(Screen::height), depth);
}

}  // namespace engine
