/*
 * Plays clips through an SDL audio device with a fixed pool of slots. Play converts a clip to the
 * device's rate, keeps the result in the clip's deviceData and claims a free slot; SDL's audio
 * thread then calls Callback, which mixes the busy slots through MixInto. A slot is busy exactly
 * while its clip pointer is set. Both threads use the slots and the master volume, so the public
 * methods take a DeviceLock around them.
 */
#include "platform/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr int kVoices = 32;

// Resamples by linear interpolation and writes the same value to each channel. A 22050 Hz clip on
// a 44100 Hz device has a step of 0.5, so output frame 3 reads position 1.5, halfway between
// samples 1 and 2.
std::shared_ptr<SdlAudioOutput::DeviceClip> Convert(const AudioClip& clip, int frequency,
                                                    int channels) {
  auto dc = std::make_shared<SdlAudioOutput::DeviceClip>();
  dc->frequency = frequency;
  double step = double(clip.sampleRate) / double(frequency);
  std::size_t frames = clip.samples.empty() ? 0 : std::size_t(double(clip.samples.size()) / step);
  dc->pcm.reserve(frames * std::size_t(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    double at = double(f) * step;
    std::size_t i = std::size_t(at);
    double frac = at - double(i);
    // The last sample has no right-hand neighbour, so it is held instead of reading past the end.
    float a = clip.samples[i], b = i + 1 < clip.samples.size() ? clip.samples[i + 1] : a;
    float v = float(a + (b - a) * frac);
    auto s = std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    for (int c = 0; c < channels; ++c) dc->pcm.push_back(s);
  }
  return dc;
}

/// Holds the device's lock for a scope: the callback never sees a slot half changed.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn(Str("No sound device (", SDL_GetError(), "); the game runs silent"));
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
  out->slots_.resize(kVoices);
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // A small buffer keeps clicks tight to the contacts that make them.
  want.samples = 512;
  want.callback = &SdlAudioOutput::Callback;
  // The device keeps this raw pointer. Handing the unique_ptr on does not move the object, so the
  // pointer stays good until the destructor closes the device.
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // The device may pick its own rate or channel count; the clips are converted to it.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                         SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (out->device_ == 0) {
    Log::Warn(Str("No sound device (", SDL_GetError(), "); the game runs silent"));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->frequency_ = have.freq;
  out->channels_ = have.channels;
  // SDL opens devices paused, so the callback first runs here, once the slots, rate and channel
  // count are set.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing stops the callback before the members it reads are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  MixInto(out->slots_, out->master_, reinterpret_cast<std::int16_t*>(stream),
          std::size_t(bytes) / sizeof(std::int16_t));
}

// Overwrites `out`, so with no busy slot the buffer is filled with silence.
void SdlAudioOutput::MixInto(std::vector<Slot>& slots, float master, std::int16_t* out,
                             std::size_t samples) {
  // In blocks on the stack: the device's thread must not wait on the heap.
  constexpr std::size_t kBlock = 1024;
  for (std::size_t start = 0; start < samples; start += kBlock) {
    const std::size_t n = std::min(kBlock, samples - start);
    float sum[kBlock] = {};
    for (Slot& slot : slots) {
      if (!slot.clip) continue;
      const std::vector<std::int16_t>& pcm = slot.clip->pcm;
      const float gain = slot.volume * master;
      for (std::size_t i = 0; i < n; ++i) {
        if (slot.at >= pcm.size()) {
          // An empty looping clip is freed too, as wrapping to 0 would still read past its end.
          // The break has to follow at once, because pcm refers to the clip the slot has just let
          // go.
          if (!slot.loop || pcm.empty()) {
            slot = Slot{};
            break;
          }
          slot.at = 0;
        }
        sum[i] += float(pcm[slot.at++]) * gain;
      }
    }
    // Clamping makes loud sums clip instead of wrapping: two voices at 30000 give 60000, which is
    // written as 32767.
    for (std::size_t i = 0; i < n; ++i)
      out[start + i] = std::int16_t(std::lround(std::clamp(sum[i], -32768.0f, 32767.0f)));
  }
}

AudioOutput::Voice SdlAudioOutput::Play(AudioClip& clip, float volume, bool loop) {
  auto dc = std::static_pointer_cast<DeviceClip>(clip.deviceData);
  // A conversion made for another rate is replaced. Slots still playing the old one share its
  // ownership, so it outlives the swap.
  if (!dc || dc->frequency != frequency_) {
    dc = Convert(clip, frequency_, channels_);
    clip.deviceData = dc;
  }
  if (dc->pcm.empty()) return 0;
  // Taken only after the conversion, which would otherwise hold up the audio thread.
  DeviceLock lock(device_);
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.clip; });
  if (free == slots_.end()) return 0;  // every voice busy: this sound is dropped
  *free = Slot{dc, 0, std::clamp(volume, 0.0f, 1.0f), loop, next_++};
  return free->voice;
}

// Call with the device locked, and keep the lock while using the result. The clip test matters
// because free slots carry voice 0 and would otherwise match that number.
SdlAudioOutput::Slot* SdlAudioOutput::SlotOf(Voice voice) {
  auto it = std::find_if(slots_.begin(), slots_.end(),
                         [voice](const Slot& s) { return s.clip && s.voice == voice; });
  return it == slots_.end() ? nullptr : &*it;
}

const SdlAudioOutput::Slot* SdlAudioOutput::SlotOf(Voice voice) const {
  return const_cast<SdlAudioOutput*>(this)->SlotOf(voice);
}

void SdlAudioOutput::Stop(Voice voice) {
  DeviceLock lock(device_);
  if (Slot* slot = SlotOf(voice)) *slot = Slot{};
}

bool SdlAudioOutput::IsPlaying(Voice voice) const {
  DeviceLock lock(device_);
  return voice != 0 && SlotOf(voice) != nullptr;
}

void SdlAudioOutput::SetVolume(Voice voice, float volume) {
  DeviceLock lock(device_);
  if (Slot* slot = SlotOf(voice)) slot->volume = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioOutput::SetMasterVolume(float volume) {
  DeviceLock lock(device_);
  master_ = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
