/*
 * Plays the configured animation for a solid collision and a trigger alike; without a sprite
 * animator on the object, nothing happens.
 */
#include "cricket/OnHitByBallAnimate.h"

#include "platform/render/SpriteAnimator.h"

namespace cricket {

void OnHitByBallAnimate::OnCollisionEnter(const engine::Collision&) { Animate(); }
void OnHitByBallAnimate::OnTriggerEnter(engine::Collider&) { Animate(); }

void OnHitByBallAnimate::Animate() {
  if (auto* animator = GetComponent<engine::SpriteAnimator>()) animator->Play(animation);
}

}  // namespace cricket
