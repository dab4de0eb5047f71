#include "platform/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr int kMixChannels = 32;

/// A clip in the device's own format, and the chunk that plays it.
struct DeviceClip {
  std::vector<std::int16_t> pcm;
  Mix_Chunk* chunk = nullptr;
  int frequency = 0;
  ~DeviceClip() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

std::shared_ptr<DeviceClip> Convert(const AudioClip& clip, int frequency, int channels) {
  auto dc = std::make_shared<DeviceClip>();
  dc->frequency = frequency;
  double step = double(clip.sampleRate) / double(frequency);
  std::size_t frames = clip.samples.empty() ? 0 : std::size_t(double(clip.samples.size()) / step);
  dc->pcm.reserve(frames * std::size_t(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    double at = double(f) * step;
    std::size_t i = std::size_t(at);
    double frac = at - double(i);
    float a = clip.samples[i], b = i + 1 < clip.samples.size() ? clip.samples[i + 1] : a;
    float v = float(a + (b - a) * frac);
    auto s = std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    for (int c = 0; c < channels; ++c) dc->pcm.push_back(s);
  }
  dc->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(dc->pcm.data()),
                                Uint32(dc->pcm.size() * sizeof(std::int16_t)));
  return dc;
}
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn(Str("No sound device (", SDL_GetError(), "); the game runs silent"));
    return nullptr;
  }
  // A small buffer keeps clicks tight to the contacts that make them.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0) {
    Log::Warn(Str("No sound device (", Mix_GetError(), "); the game runs silent"));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  Uint16 format = 0;
  Mix_QuerySpec(&out->frequency_, &format, &out->channels_);
  Mix_AllocateChannels(kMixChannels);
  out->channelVoice_.assign(kMixChannels, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::Voice SdlAudioOutput::Play(AudioClip& clip, float volume, bool loop) {
  auto dc = std::static_pointer_cast<DeviceClip>(clip.deviceData);
  if (!dc || dc->frequency != frequency_) {
    dc = Convert(clip, frequency_, channels_);
    clip.deviceData = dc;
  }
  if (!dc->chunk) return 0;
  int channel = Mix_PlayChannel(-1, dc->chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= int(channelVoice_.size()))
    return 0;  // every channel busy: this sound is dropped
  Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  Voice v = next_++;
  channelVoice_[std::size_t(channel)] = v;
  return v;
}

int SdlAudioOutput::ChannelOf(Voice voice) const {
  for (std::size_t c = 0; c < channelVoice_.size(); ++c)
    if (channelVoice_[c] == voice) return int(c);
  return -1;
}

void SdlAudioOutput::Stop(Voice voice) {
  int c = ChannelOf(voice);
  if (c >= 0) {
    Mix_HaltChannel(c);
    channelVoice_[std::size_t(c)] = 0;
  }
}

bool SdlAudioOutput::IsPlaying(Voice voice) const {
  int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudioOutput::SetVolume(Voice voice, float volume) {
  int c = ChannelOf(voice);
  if (c >= 0) Mix_Volume(c, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::SetMasterVolume(float volume) {
  Mix_MasterVolume(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine
