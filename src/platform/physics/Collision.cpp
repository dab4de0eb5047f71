/*
 * Both accessors go through the other collider, so `collider` must not be null.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace engine {

SceneObject& Collision::sceneObject() const { return collider->sceneObject(); }

Transform& Collision::transform() const { return collider->transform(); }

}  // namespace engine
