#pragma once
// A sound source on a scene object: one clip, a volume, looping, play and stop.
#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  ///< 0..1
  bool loop = false;
  bool playOnStart = false;

  /// Starts the clip from the beginning (a clip already playing on this source restarts).
  void Play();
  void Stop();
  bool isPlaying() const;
  /// Plays another clip once over whatever this source plays.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  /// Changes the volume of what is playing too.
  void SetVolume(float v);

  /// Plays a clip once at a world position (the game's sounds are not placed in space: the
  /// position is recorded, the sound is heard at full width).
  static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                              float volume = 1.0f);

  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioOutput::Voice voice_ = 0;
};

}  // namespace engine
