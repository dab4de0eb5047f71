/*
 * Keeps the clamped master volume here as well as passing it to the current output, because
 * AudioOutput::Install reads it for a new one.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Math.h"
#include "platform/core/RunState.h"

namespace engine {

namespace {
float gVolume = 1.0f;
const RunState::Entry reset{[] { gVolume = 1.0f; }};
}  // namespace

float AudioListener::volume() { return gVolume; }

void AudioListener::SetVolume(float volume) {
  gVolume = Clamp01(volume);
  AudioOutput::Current().SetMasterVolume(gVolume);
}

}  // namespace engine
