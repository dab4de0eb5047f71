/*
 * Copies the target's position plus the offset on enabling and after each frame's updates; without
 * a target the object stays put.
 */
#include "match/ObjectFollower.h"

void ObjectFollower::OnEnable() { Follow(); }

void ObjectFollower::OnLateUpdate() { Follow(); }

void ObjectFollower::SetTarget(engine::Transform* newTarget) {
  target.Reset(newTarget ? &newTarget->sceneObject() : nullptr);
}

void ObjectFollower::Follow() {
  if (engine::SceneObject* followed = target.get())
    transform().SetPosition(followed->transform().position() + offset);
}
