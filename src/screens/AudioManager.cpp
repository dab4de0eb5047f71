/*
 * Plays the two interface sounds through one source and silences the game by setting the
 * listener's volume to 0. The template adds the audio source before the manager, because OnCreate
 * looks for it on the same object. OnStart then applies the switch kept in the preferences.
 */
#include "screens/AudioManager.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "profile/Prefs.h"

engine::Template AudioManager::Prefab() {
  return {"AudioManager", [](engine::SceneObject& root) {
            root.AddComponent<engine::AudioSource>();
            AudioManager& audio = root.AddComponent<AudioManager>();
            audio.btnSound = engine::AudioClips::ButtonClick();
            audio.swooshSound = engine::AudioClips::Swoosh();
          }};
}

void AudioManager::OnCreate() {
  SingletonComponent<AudioManager>::OnCreate();
  if (!IsRegisteredInstance()) return;
  sceneObject().MarkPersistent();
  soundsSource.Reset(GetComponent<engine::AudioSource>());
}

void AudioManager::OnStart() {
  // EnableSound also writes the preference, but here it writes back the value just read, so only
  // the listener's volume can change.
  if (IsRegisteredInstance()) EnableSound(Prefs::IsSoundOn());
}

void AudioManager::EnableSound(bool enable) {
  engine::AudioListener::SetVolume(enable ? 1.0f : 0.0f);
  Prefs::SetIsSoundOn(enable);
}

void AudioManager::ToggleSound() { EnableSound(!Prefs::IsSoundOn()); }

void AudioManager::PlayBtnSound() {
  // The source is found only for the registered instance; without one the request is dropped.
  if (!soundsSource) return;
  soundsSource->clip = btnSound;
  soundsSource->Play();
}

void AudioManager::PlaySwooshSound() {
  if (!soundsSource) return;
  soundsSource->clip = swooshSound;
  soundsSource->Play();
}

void AudioManager::ButtonSound() {
  if (AudioManager* audio = Instance()) audio->PlayBtnSound();
}

void AudioManager::SwooshSound() {
  if (AudioManager* audio = Instance()) audio->PlaySwooshSound();
}
