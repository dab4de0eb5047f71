/*
 * Starts the batsman's animation on request and switches its animator off five seconds later; Menu
 * shows an advert and loads scene 1.
 */
#include "cricket/scripptttt.h"

#include "cricket/Advert.h"
#include "cricket/CricketScenes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteAnimator.h"

namespace cricket {

void scripptttt::Menu() {
  engine::Log::Info("done");
  ShowAdvert();
  CricketScenes::Load(1);
}

void scripptttt::Animation6() {
  auto* animator = Batsmen ? Batsmen->GetComponent<engine::SpriteAnimator>() : nullptr;
  if (!animator) return;
  animator->SetEnabled(true);
  // Entry 1 is played, so with fewer than two entries the animator is enabled without one being
  // chosen.
  if (animator->animations.size() > 1) animator->Play(animator->animations[1].name);
  Schedule(5.0f, [this] { Animation6Off(); });
}

void scripptttt::Animation6Off() {
  if (auto* animator = Batsmen ? Batsmen->GetComponent<engine::SpriteAnimator>() : nullptr)
    animator->SetEnabled(false);
}

}  // namespace cricket
