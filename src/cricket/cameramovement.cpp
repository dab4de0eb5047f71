/*
 * Each update turns the object's offset from the target and its own rotation by the same angle, so
 * it keeps its distance, height and view of the target.
 */
#include "cricket/cameramovement.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace cricket {

void cameramovement::OnUpdate() {
  if (!target) return;
  const engine::Vec3 centre = target->transform().position();
  const engine::Quat turn = engine::AngleAxis(rotationangle, engine::Vec3(0, 1, 0));
  engine::Transform& t = transform();
  t.SetPosition(centre + turn * (t.position() - centre));
  t.SetRotation(turn * t.rotation());
}

}  // namespace cricket
