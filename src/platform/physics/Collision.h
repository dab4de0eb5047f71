#pragma once
// What a contact event carries. The values are copies taken right after the physics step;
// the pointers are valid for the duration of the handler only.
#include "platform/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  Collider* thisCollider = nullptr;  ///< the collider of the object receiving the event
  RigidBody* rigidbody = nullptr;    ///< the other collider's rigid body, if it has one
  Vec3 point{0.0f};                  ///< a point of the contact, world space
  Vec3 normal{0.0f};                 ///< unit normal from the other collider towards this object
  Vec3 relativeVelocity{
      0.0f};  ///< this object's velocity minus the other's at the contact, just before it

  SceneObject& sceneObject() const;  ///< the other collider's object
  Transform& transform() const;
};

}  // namespace engine
