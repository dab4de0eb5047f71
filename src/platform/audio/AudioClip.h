#pragma once
// A sound in memory: mono samples in -1..1 at a fixed rate.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int sampleRate = kSampleRate);

  std::string name;
  std::vector<float> samples;
  int sampleRate = kSampleRate;

  float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }

  /// What the sound device made of this clip (its own format), kept with the clip.
  std::shared_ptr<void> deviceData;
};

}  // namespace engine
