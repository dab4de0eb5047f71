/*
 * Keeps the single output that plays go through, a bounded log of recent plays, and the silent
 * output that stands in without a device by comparing end times with the real-time clock.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
// Built on first use, so static initialisers elsewhere may call it; Install swaps null for a
// silent output, so Current can always dereference it.
std::unique_ptr<AudioOutput>& Slot() {
  static std::unique_ptr<AudioOutput> out = std::make_unique<SilentAudioOutput>();
  return out;
}
constexpr std::size_t kPlayLogLength = 512;
std::vector<AudioOutput::Played>& PlayLog() {
  static std::vector<AudioOutput::Played> log = [] {
    std::vector<AudioOutput::Played> reserved;
    reserved.reserve(kPlayLogLength);
    return reserved;
  }();
  return log;
}
}  // namespace

AudioOutput& AudioOutput::Current() { return *Slot(); }

void AudioOutput::Install(std::unique_ptr<AudioOutput> output) {
  Slot() = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
  // The new output has not heard earlier volume changes, so it is given the listener's volume at
  // once.
  Slot()->SetMasterVolume(AudioListener::volume());
}

const std::vector<AudioOutput::Played>& AudioOutput::Log() { return PlayLog(); }
void AudioOutput::ClearLog() { PlayLog().clear(); }

namespace {
const RunState::Entry resetLog{[] { AudioOutput::ClearLog(); }};
}
void AudioOutput::Record(Played played) {
  // A long session must not grow: keep the recent past (a match plays a few sounds a second,
  // and what a check reads is the last moments).
  auto& log = PlayLog();
  // At 512 entries the oldest 256 go and the new one makes 257; trimming by half spares shifting
  // the log on every play.
  if (log.size() >= kPlayLogLength) log.erase(log.begin(), log.begin() + kPlayLogLength / 2);
  log.push_back(std::move(played));
}

AudioOutput::Voice SilentAudioOutput::Play(AudioClip& clip, float, bool loop) {
  Voice v = next_++;
  // Finished voices are dropped here, so the list does not grow with every sound; loops, marked by
  // a negative end, stay until Stop.
  running_.erase(
      std::remove_if(running_.begin(), running_.end(),
                     [](const Running& r) { return r.ends >= 0.0 && r.ends <= Time::realtime; }),
      running_.end());
  // One second of samples started at 10.0 ends at 11.0, and from 11.0 on IsPlaying answers false.
  running_.push_back({v, loop ? -1.0 : Time::realtime + clip.length()});
  return v;
}

void SilentAudioOutput::Stop(Voice voice) {
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [voice](const Running& r) { return r.voice == voice; }),
                 running_.end());
}

bool SilentAudioOutput::IsPlaying(Voice voice) const {
  for (const Running& r : running_)
    if (r.voice == voice) return r.ends < 0.0 || Time::realtime < r.ends;
  return false;
}

}  // namespace engine
