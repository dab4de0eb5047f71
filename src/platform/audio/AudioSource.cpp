/*
 * Plays clips through the current AudioOutput and records each start in its log. Only the voice
 * begun by Play is kept, so Stop, isPlaying and SetVolume act on that one alone and not on
 * one-shots or point sounds. Disabling or destroying the source stops it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

void AudioSource::Play() {
  if (!clip) return;
  // Without this the old voice would play on with nothing left here to stop it.
  if (voice_) AudioOutput::Current().Stop(voice_);
  voice_ = AudioOutput::Current().Play(*clip, Clamp01(volume), loop);
  AudioOutput::Record(
      {clip->name, Clamp01(volume), loop, false, transform().position(), Time::realtime});
}

void AudioSource::Stop() {
  if (voice_) AudioOutput::Current().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && AudioOutput::Current().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  // The product is clamped, so a volume of 0.5 with a scale of 3 plays at 1, not 1.5.
  float v = Clamp01(volume * volumeScale);
  AudioOutput::Current().Play(*oneShot, v, false);
  AudioOutput::Record({oneShot->name, v, false, false, transform().position(), Time::realtime});
}

void AudioSource::SetVolume(float v) {
  volume = Clamp01(v);
  // With no voice held, the new volume simply waits for the next Play.
  if (voice_) AudioOutput::Current().SetVolume(voice_, volume);
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                  float volume) {
  if (!clip) return;
  float v = Clamp01(volume);
  AudioOutput::Current().Play(*clip, v, false);
  AudioOutput::Record({clip->name, v, false, true, position, Time::realtime});
}

void AudioSource::OnStart() {
  if (playOnStart) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
