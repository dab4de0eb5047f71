/*
 * Steps a named clip through its frames by elapsed time, setting the sprite and the object's local
 * position for each. Play and OnUpdate go through Enter, which shows a frame and then sends its
 * events; resting frames use Show alone, so they send none. An event may call Play again, and
 * generation_ lets the interrupted calls notice and stop.
 */
#include "platform/render/SpriteAnimator.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

const SpriteAnimation* SpriteAnimator::Find(const std::string& name) const {
  for (const SpriteAnimation& clip : animations)
    if (clip.name == name) return &clip;
  return nullptr;
}

bool SpriteAnimator::Has(const std::string& name) const { return Find(name) != nullptr; }

void SpriteAnimator::OnStart() {
  // A clip started before OnStart is kept.
  if (current_.empty() && Find(restingAnimation)) {
    current_ = restingAnimation;
    Show(*Find(restingAnimation), 0);
  }
}

void SpriteAnimator::Play(const std::string& name) {
  const SpriteAnimation* clip = Find(name);
  if (!clip) {
    Log::Warn(Str("SpriteAnimator on ", sceneObject().name, ": no animation '", name, "'"));
    return;
  }
  current_ = name;
  clock_ = 0.0f;
  playing_ = true;
  ++generation_;
  Enter(*clip, 0);
}

void SpriteAnimator::Show(const SpriteAnimation& clip, int frame) {
  frame_ = frame;
  // Taken once, so offsets count from the same place on each run and don't add up.
  if (!originKnown_) {
    origin_ = transform().localPosition();
    originKnown_ = true;
  }
  const auto i = static_cast<size_t>(frame);
  transform().SetLocalPosition(origin_ + (i < clip.offsets.size() ? clip.offsets[i] : Vec3(0.0f)));
  if (clip.frames.empty()) return;
  if (auto* renderer = GetComponent<SpriteRenderer>())
    renderer->sprite = clip.frames[static_cast<size_t>(frame) % clip.frames.size()];
}

// Showing a frame sends its events; the message may start another clip, which then wins.
void SpriteAnimator::Enter(const SpriteAnimation& clip, int frame) {
  Show(clip, frame);
  const unsigned generation = generation_;
  for (const auto& event : clip.events) {
    if (event.frame != frame) continue;
    sceneObject().SendMessage(event.message);
    if (generation != generation_ || !playing_) return;
  }
}

void SpriteAnimator::OnUpdate() {
  if (!playing_) return;
  const SpriteAnimation* clip = Find(current_);
  if (!clip || clip->framesPerSecond <= 0.0f) {
    playing_ = false;
    return;
  }
  clock_ += Time::deltaTime;
  const int count = static_cast<int>(clip->frames.size());
  // At 12 frames per second, 0.26 seconds gives frame 3.
  const int target = static_cast<int>(clock_ * clip->framesPerSecond);
  const unsigned generation = generation_;
  // Enters each frame passed in a long step, so no events are skipped.
  while (playing_ && frame_ < target && frame_ + 1 < count) {
    Enter(*clip, frame_ + 1);
    if (generation != generation_) return;  // an event started a clip afresh
  }
  // The last frame gets its full time: 6 frames at 12 per second end at 0.5 seconds.
  if (playing_ && target >= count) {
    playing_ = false;
    if (const SpriteAnimation* rest = Find(restingAnimation)) {
      current_ = restingAnimation;
      Show(*rest, 0);
    }
  }
}

}  // namespace engine
