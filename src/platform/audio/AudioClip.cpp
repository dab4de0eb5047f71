/*
 * Builds a shared clip by moving the by-value name and samples into it, so the buffer isn't copied
 * again.
 */
#include "platform/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples = std::move(samples);
  clip->sampleRate = sampleRate;
  return clip;
}

}  // namespace engine
