#pragma once
// Where sounds go. The window backend installs the sound device; without one (headless runs,
// or no device) sounds are only timed, so "is it playing" still answers as a player would hear.
// Every play is written to a log that tests read.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class AudioClip;

class AudioOutput {
 public:
  using Voice = long long;
  virtual ~AudioOutput() = default;
  /// Starts the clip; answers a voice for Stop and IsPlaying (0 when it could not play).
  virtual Voice Play(AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual bool IsPlaying(Voice voice) const = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  /// The listener volume, 0..1, applied to everything.
  virtual void SetMasterVolume(float volume) = 0;

  /// The output in use (a timing-only one until a device is installed).
  static AudioOutput& Current();
  /// Installs a device (none: back to the timing-only output).
  static void Install(std::unique_ptr<AudioOutput> output);

  struct Played {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool atPoint = false;
    Vec3 position{0.0f};
    double time = 0.0;  ///< Time::realtime when it started
  };
  /// The sounds started since the last ClearLog, oldest first (the last few hundred at most).
  static const std::vector<Played>& Log();
  static void ClearLog();
  static void Record(Played played);
};

/// Times voices against the real-time clock instead of playing them.
class SilentAudioOutput final : public AudioOutput {
 public:
  Voice Play(AudioClip& clip, float volume, bool loop) override;
  void Stop(Voice voice) override;
  bool IsPlaying(Voice voice) const override;
  void SetVolume(Voice, float) override {}
  void SetMasterVolume(float) override {}

 private:
  struct Running {
    Voice voice;
    double ends;  // negative: loops until stopped
  };
  std::vector<Running> running_;
  Voice next_ = 1;
};

}  // namespace engine
