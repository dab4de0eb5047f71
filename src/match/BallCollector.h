#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The ball-return tray's sound: a rolling loop while balls run down it.
class BallCollector : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> collectorSound;

  void OnCreate() override;
  void StartCollectorSound();
  void StopCollectorSound();

 private:
  engine::Ref<engine::AudioSource> audioSrc;
};
