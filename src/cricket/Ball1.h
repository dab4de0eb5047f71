#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// The cricket ball: it reports what it touches and hides on anything tagged "HideBall" (the
/// rope and the stands), until the next release shows it again.
class Ball1 : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touched(engine::SceneObject& other);
};

}  // namespace cricket
