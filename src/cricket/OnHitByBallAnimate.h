#pragma once
#include <string>

#include "platform/core/Component.h"

namespace cricket {

/// A fielder or prop that plays its sprite animation once whenever something touches it.
class OnHitByBallAnimate : public engine::Component {
 public:
  std::string animation;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Animate();
};

}  // namespace cricket
