#pragma once
// Sound through SDL2_mixer: each clip becomes a mixer chunk on first play, each play a channel.
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
 public:
  /// Opens the sound device; none (logged) when there is no device.
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput() override;

  Voice Play(AudioClip& clip, float volume, bool loop) override;
  void Stop(Voice voice) override;
  bool IsPlaying(Voice voice) const override;
  void SetVolume(Voice voice, float volume) override;
  void SetMasterVolume(float volume) override;

 private:
  SdlAudioOutput() = default;
  int ChannelOf(Voice voice) const;
  int frequency_ = 44100;
  int channels_ = 2;
  std::vector<Voice> channelVoice_;  // which voice each mixer channel plays
  Voice next_ = 1;
};

}  // namespace engine
