#pragma once

#include "match/ShotClock.h"
#include "platform/core/Math.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

// A player panel's shot-timer image and its ticking sound. The match controller fills the
// image and picks its colour as the time runs down.
class Timer : public ShotClock {
 public:
  engine::Color normalColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color mediumColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  engine::Color lowColor{1.0f, 0.0f, 0.0f, 1.0f};
  // Both on the same scene object; found when the component is created.
  engine::Ref<engine::Image> timerImg;
  engine::Ref<engine::AudioSource> audioSrc;

  void OnCreate() override;

  engine::Image* TimerImage() const override { return timerImg.get(); }
  engine::Color NormalColor() const override { return normalColor; }
  engine::Color MediumColor() const override { return mediumColor; }
  engine::Color LowColor() const override { return lowColor; }
  void StartTickSound() override;
  void StopTickSound() override;
  bool IsPlayingSound() const { return isPlayingSound; }

 private:
  bool isPlayingSound = false;
};
