#pragma once
// Sound through SDL2's own audio device: each clip becomes 16-bit samples in the device's format
// on first play, and each play takes one of a fixed set of voices mixed in the device's callback.
// The clips are synthesised in code, so a decoding mixer library would only add the start-up
// cost of the dozens of codec libraries behind it.
#include <cstdint>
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

  /// A clip in the device's format: interleaved 16-bit frames at its rate.
  struct DeviceClip {
    std::vector<std::int16_t> pcm;
    int frequency = 0;
  };
  /// One sound being played.
  struct Slot {
    std::shared_ptr<const DeviceClip> clip;  // none: the slot is free
    std::size_t at = 0;                      // next sample
    float volume = 1.0f;
    bool loop = false;
    Voice voice = 0;
  };
  /// Adds what the slots play next into `out` (interleaved, `samples` values), moving them on;
  /// a slot that plays to the end of a clip without looping is freed. The device's callback.
  static void MixInto(std::vector<Slot>& slots, float master, std::int16_t* out,
                      std::size_t samples);

 private:
  SdlAudioOutput() = default;
  Slot* SlotOf(Voice voice);
  const Slot* SlotOf(Voice voice) const;
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t device_ = 0;
  int frequency_ = 44100;
  int channels_ = 2;
  // Shared with the device's thread: touched only while the device is locked.
  std::vector<Slot> slots_;
  float master_ = 1.0f;
  Voice next_ = 1;
};

}  // namespace engine
