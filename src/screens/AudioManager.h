#pragma once

#include "platform/core/Engine.h"
#include "platform/core/SingletonComponent.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// The audio service: the button click, the panel swoosh, and the game's one sound switch, which
// is kept in the profile store so that a game switched silent starts silent next time.
class AudioManager : public engine::SingletonComponent<AudioManager> {
 public:
  // Set in the template.
  std::shared_ptr<engine::AudioClip> btnSound;
  std::shared_ptr<engine::AudioClip> swooshSound;
  // On the same scene object; found when the component is created.
  engine::Ref<engine::AudioSource> soundsSource;

  // The service object: a sound source with the synthesised click and swoosh.
  static engine::Template Prefab();

  void OnCreate() override;
  void OnStart() override;

  // Every sound of the game, match sounds included, is heard or not.
  void EnableSound(bool enable);
  void ToggleSound();
  // One source plays both, so a new click cuts off a swoosh and the other way round.
  void PlayBtnSound();
  void PlaySwooshSound();

  // The same through the service, when there is one (buttons call these).
  static void ButtonSound();
  static void SwooshSound();
};
