/*
 * Switching the component on or off makes the current world, if any, rebuild the object's physics;
 * no force is applied here.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void ConstantForce::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

void ConstantForce::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Rebuild(sceneObject());
}

}  // namespace engine
