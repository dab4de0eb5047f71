/*
 * Sends solid collisions and trigger entries through one handler, which logs the touch and
 * deactivates the ball when the other object carries the HideBall tag.
 */
#include "cricket/Ball1.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace cricket {

void Ball1::OnCollisionEnter(const engine::Collision& collision) {
  Touched(collision.sceneObject());
}
void Ball1::OnTriggerEnter(engine::Collider& other) { Touched(other.sceneObject()); }

void Ball1::Touched(engine::SceneObject& other) {
  engine::Log::Debug("hit " + other.tag + " " + other.name);
  if (other.CompareTag("HideBall")) sceneObject().SetActive(false);
}

}  // namespace cricket
