#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

// A player panel's shot-timer image and its ticking sound. The match controller fills the
// image and picks its colour as the time runs down.
class Timer : public engine::Component {
 public:
  engine::Color normalColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color mediumColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  engine::Color lowColor{1.0f, 0.0f, 0.0f, 1.0f};
  // Both on the same scene object; found when the component is created.
  engine::Ref<engine::Image> timerImg;
  engine::Ref<engine::AudioSource> audioSrc;

  void OnCreate() override;

  engine::Image* TimerImage() const { return timerImg.get(); }
  void StartTickSound();
  void StopTickSound();
  bool IsPlayingSound() const { return isPlayingSound; }

 private:
  bool isPlayingSound = false;
};
