#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& sceneObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  /// World scale, ignoring rotation shear (good enough for the uniform scales the game uses).
  Vec3 lossyScale() const;

  /// Euler angles in degrees (about z, then x, then y), world and local.
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  /// Turns the object by `degrees` about `axis` (world space) through the world point `point`.
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  /// Turns the object by Euler angles in degrees, about its own axes.
  void Rotate(const Vec3& eulerDegrees);
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  /// Points +z at a world position.
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world pose when `keepWorld` (the usual case), else the local pose.
  void SetParent(Transform* newParent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  /// A direct child by object name, or none.
  Transform* Find(const std::string& name) const;
  bool IsChildOf(const Transform& other) const;
  /// Position among the parent's children; later siblings draw on top in the UI.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
