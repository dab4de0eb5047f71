/*
 * Keeps each object's pose relative to its parent and derives world values on request by recursing
 * up the parent chain; nothing is cached, so moving a parent moves its descendants at once. World
 * setters convert back through the parent before storing. Re-parenting and sibling moves edit the
 * parent's child list, which must agree with the child's parent pointer.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace engine {

Mat4 Transform::localToWorld() const {
  // Read right to left: scale, then rotate, then translate. With scale 2, no rotation and position
  // x = 5, a local x of 1 lands at 7 in the parent's space.
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
  return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(world, 1.0f)) : world;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quat& world) {
  // World rotation is parent times local, so the inverse of the parent's goes on the left.
  // Normalizing keeps rounding from building up over repeated turns.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& eulerDegrees) {
  SetLocalRotation(localRotation_ * QuatFromEuler(eulerDegrees));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 dir = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is left as it was.
  if (glm::length(dir) > 1e-9f) SetRotation(LookRotation(dir, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read while the old parent is still set, since these getters walk the
  // parent chain.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scaled by 2 becomes a local 3. An axis where the parent's
    // scale is 0 divides by 1 instead.
    localScale_ = Vec3(scale.x / (ps.x != 0 ? ps.x : 1), scale.y / (ps.y != 0 ? ps.y : 1),
                       scale.z / (ps.z != 0 ? ps.z : 1));
  }
  owner_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* c : children_)
    if (c->owner_.name == name) return c;
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

}  // namespace engine

namespace engine {

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the upper bound is the number of other siblings: among three, a
  // huge index becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

}  // namespace engine
