#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kRate = float(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.2831853f;

/// Noise of our own: the game's seeded random stream must not move when a sound is made.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

/// One-pole low-pass, good enough to take the hiss off noise.
class LowPass {
 public:
  explicit LowPass(float cutoffHz) : a_(1.0f - std::exp(-kTwoPi * cutoffHz / kRate)) {}
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0.0f;
};

/// Two-pole resonant band-pass (state-variable filter) whose centre can move per sample.
class BandPass {
 public:
  explicit BandPass(float q) : damp_(1.0f / q) {}
  float operator()(float x, float centreHz) {
    float f = 2.0f * std::sin(3.14159265f * std::min(centreHz, kRate / 6.0f) / kRate);
    low_ += f * band_;
    float high = x - low_ - damp_ * band_;
    band_ += f * high;
    return band_;
  }

 private:
  float damp_;
  float low_ = 0.0f, band_ = 0.0f;
};

std::vector<float> Silence(float seconds) {
  return std::vector<float>(std::size_t(seconds * kRate), 0.0f);
}

/// Adds a decaying sine partial starting at `at` seconds.
void Partial(std::vector<float>& s, float at, float hz, float amp, float decay) {
  std::size_t start = std::size_t(at * kRate);
  for (std::size_t i = start; i < s.size(); ++i) {
    float t = float(i - start) / kRate;
    float env = std::exp(-t / decay);
    if (env < 1e-4f) break;
    s[i] += amp * env * std::sin(kTwoPi * hz * t);
  }
}

/// Adds a burst of filtered noise.
void Burst(std::vector<float>& s, float at, float amp, float decay, float cutoff,
           std::uint32_t seed) {
  Noise n(seed);
  LowPass lp(cutoff);
  std::size_t start = std::size_t(at * kRate);
  for (std::size_t i = start; i < s.size(); ++i) {
    float t = float(i - start) / kRate;
    float env = std::exp(-t / decay);
    if (env < 1e-4f) break;
    s[i] += amp * env * lp(n.Next());
  }
}

/// A knock of two hard balls: bright partials that die within a few milliseconds.
void Clack(std::vector<float>& s, float at, float amp, float pitch, std::uint32_t seed) {
  Partial(s, at, 2650.0f * pitch, 0.55f * amp, 0.010f);
  Partial(s, at, 4120.0f * pitch, 0.30f * amp, 0.006f);
  Partial(s, at, 6900.0f * pitch, 0.12f * amp, 0.003f);
  Burst(s, at, 0.45f * amp, 0.0025f, 9000.0f, seed);
}

/// Softens the first milliseconds (no click from a jump) and leaves headroom.
std::vector<float> Finish(std::vector<float> s, float peak = 0.9f) {
  std::size_t ramp = std::min<std::size_t>(s.size(), 44);
  for (std::size_t i = 0; i < ramp; ++i) s[i] *= float(i) / float(ramp);
  std::size_t tail = std::min<std::size_t>(s.size(), std::size_t(kRate * 0.01f));
  for (std::size_t i = 0; i < tail; ++i) s[s.size() - 1 - i] *= float(i) / float(tail);
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::abs(v));
  if (top > 0.0f)
    for (float& v : s) v *= peak / top;
  return s;
}

std::vector<float> MakeBallClick() {
  auto s = Silence(0.09f);
  Clack(s, 0.0f, 1.0f, 1.0f, 11);
  return Finish(std::move(s), 0.85f);
}

std::vector<float> MakeCushionThud() {
  auto s = Silence(0.16f);
  Partial(s, 0.0f, 140.0f, 0.8f, 0.035f);
  Partial(s, 0.0f, 310.0f, 0.35f, 0.018f);
  Burst(s, 0.0f, 0.6f, 0.012f, 900.0f, 23);
  return Finish(std::move(s), 0.8f);
}

std::vector<float> MakePocketDrop() {
  auto s = Silence(0.55f);
  // The drop into the leather, then the ball knocking along the return channel.
  Partial(s, 0.0f, 95.0f, 0.9f, 0.06f);
  Burst(s, 0.0f, 0.5f, 0.02f, 700.0f, 31);
  Clack(s, 0.11f, 0.35f, 0.55f, 32);
  Clack(s, 0.23f, 0.22f, 0.5f, 33);
  Partial(s, 0.23f, 120.0f, 0.25f, 0.04f);
  Clack(s, 0.36f, 0.12f, 0.52f, 34);
  return Finish(std::move(s), 0.8f);
}

std::vector<float> MakeCueHit() {
  auto s = Silence(0.08f);
  Partial(s, 0.0f, 1350.0f, 0.45f, 0.007f);
  Partial(s, 0.0f, 420.0f, 0.6f, 0.012f);
  Burst(s, 0.0f, 0.5f, 0.004f, 4000.0f, 41);
  return Finish(std::move(s), 0.85f);
}

std::vector<float> MakeClockTick() {
  auto s = Silence(0.05f);
  Partial(s, 0.0f, 3100.0f, 0.6f, 0.004f);
  Partial(s, 0.0f, 1800.0f, 0.3f, 0.006f);
  Burst(s, 0.0f, 0.25f, 0.002f, 8000.0f, 51);
  return Finish(std::move(s), 0.6f);
}

std::vector<float> MakeButtonClick() {
  auto s = Silence(0.05f);
  Partial(s, 0.0f, 1050.0f, 0.6f, 0.006f);
  Partial(s, 0.0f, 2300.0f, 0.15f, 0.003f);
  return Finish(std::move(s), 0.5f);
}

std::vector<float> MakeSwoosh() {
  auto s = Silence(0.32f);
  Noise n(61);
  BandPass bp(1.4f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / float(s.size());
    float env = std::sin(3.14159265f * t);
    env *= env;
    float centre = 500.0f + 2600.0f * t;  // rising, as air past a moving panel
    s[i] = env * bp(n.Next(), centre);
  }
  return Finish(std::move(s), 0.55f);
}

std::vector<float> MakeRack() {
  auto s = Silence(0.45f);
  Noise n(71);
  // Fifteen balls settling against each other, the first knocks loudest.
  float at = 0.0f;
  for (int k = 0; k < 12; ++k) {
    float amp = 1.0f * std::exp(-float(k) / 5.0f) * n.Range(0.6f, 1.0f);
    Clack(s, at, amp, n.Range(0.9f, 1.1f), 72u + std::uint32_t(k));
    at += n.Range(0.012f, 0.035f);
  }
  Burst(s, 0.0f, 0.3f, 0.08f, 600.0f, 90);  // the wooden frame sliding
  return Finish(std::move(s), 0.85f);
}

std::vector<float> MakeFoulBuzz() {
  auto s = Silence(0.45f);
  LowPass lp(1400.0f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / kRate;
    float env = std::min(1.0f, t / 0.02f) * std::exp(-t / 0.35f);
    // Two slightly detuned buzzy tones beat against each other: plainly "wrong".
    float a = std::sin(kTwoPi * 110.0f * t), b = std::sin(kTwoPi * 116.5f * t);
    float buzz = (a > 0 ? 1.0f : -1.0f) * 0.5f + (b > 0 ? 1.0f : -1.0f) * 0.5f;
    s[i] = env * lp(buzz);
  }
  return Finish(std::move(s), 0.6f);
}

std::vector<float> MakeMatchFound() {
  auto s = Silence(1.1f);
  const float notes[3] = {659.25f, 830.61f, 987.77f};  // E5, G#5, B5: a bright major arpeggio
  for (int k = 0; k < 3; ++k) {
    float at = 0.09f * float(k);
    Partial(s, at, notes[k], 0.5f, 0.35f);
    Partial(s, at, notes[k] * 2.0f, 0.18f, 0.18f);
    Partial(s, at, notes[k] * 3.01f, 0.07f, 0.09f);
  }
  return Finish(std::move(s), 0.7f);
}

std::vector<float> MakeRollingLoop() {
  const float seconds = 2.0f;
  auto s = Silence(seconds);
  Noise n(81);
  LowPass lp1(260.0f), lp2(260.0f);
  for (float& v : s) v = lp2(lp1(n.Next())) * 3.0f;
  // Balls knocking along the tray now and then.
  for (float at = 0.07f; at < seconds - 0.1f; at += n.Range(0.18f, 0.42f))
    Clack(s, at, n.Range(0.05f, 0.12f), 0.45f, 82);
  // Cross-fade the ends so the loop has no seam.
  std::size_t fade = std::size_t(0.1f * kRate);
  std::vector<float> out(s.begin(), s.end() - std::ptrdiff_t(fade));
  for (std::size_t i = 0; i < fade; ++i) {
    float t = float(i) / float(fade);
    out[i] = out[i] * t + s[s.size() - fade + i] * (1.0f - t);
  }
  // Start where the wave crosses zero, so the first play does not pop (a turn of a seamless
  // loop is still seamless).
  std::size_t start = 0;
  float best = 1e9f;
  for (std::size_t i = 1; i < out.size(); ++i)
    if ((out[i - 1] < 0) != (out[i] < 0) && std::abs(out[i]) < best) {
      best = std::abs(out[i]);
      start = i;
    }
  std::rotate(out.begin(), out.begin() + std::ptrdiff_t(start), out.end());
  float top = 0.0f;
  for (float v : out) top = std::max(top, std::abs(v));
  if (top > 0.0f)
    for (float& v : out) v *= 0.45f / top;
  return out;
}

std::vector<float> MakeBatOnBall() {
  auto s = Silence(0.22f);
  // Willow on leather: a hollow wooden knock with a short ring of the blade.
  Partial(s, 0.0f, 720.0f, 0.7f, 0.030f);
  Partial(s, 0.0f, 1180.0f, 0.45f, 0.020f);
  Partial(s, 0.0f, 260.0f, 0.5f, 0.045f);
  Burst(s, 0.0f, 0.7f, 0.006f, 5000.0f, 101);
  return Finish(std::move(s), 0.9f);
}

std::vector<float> MakeStumpsRattle() {
  auto s = Silence(0.5f);
  // The ball into the wood, then the bails and stumps knocking as they fall.
  Partial(s, 0.0f, 540.0f, 0.6f, 0.04f);
  Burst(s, 0.0f, 0.6f, 0.01f, 3500.0f, 111);
  Noise n(112);
  float at = 0.06f;
  for (int k = 0; k < 5; ++k) {
    Partial(s, at, n.Range(900.0f, 1500.0f), 0.35f * std::exp(-float(k) / 2.5f), 0.025f);
    at += n.Range(0.04f, 0.09f);
  }
  return Finish(std::move(s), 0.85f);
}

std::vector<float> MakeCrowdCheer() {
  auto s = Silence(2.2f);
  // Many voices: band-passed noise that swells and fades, with a wavering centre.
  Noise n(121);
  BandPass bp(0.9f), bp2(1.6f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / kRate;
    float env = std::min(1.0f, t / 0.25f) * std::exp(-std::max(0.0f, t - 0.6f) / 0.6f);
    float centre = 900.0f + 250.0f * std::sin(kTwoPi * 3.1f * t);
    s[i] = env * (bp(n.Next(), centre) + 0.5f * bp2(n.Next(), 2.1f * centre));
  }
  return Finish(std::move(s), 0.6f);
}

struct Entry {
  const char* name;
  std::vector<float> (*make)();
};

const Entry kEntries[] = {
    {"ballClick", MakeBallClick},   {"cushion", MakeCushionThud}, {"pocket", MakePocketDrop},
    {"cueHit", MakeCueHit},         {"tick", MakeClockTick},      {"button", MakeButtonClick},
    {"swoosh", MakeSwoosh},         {"rack", MakeRack},           {"foul", MakeFoulBuzz},
    {"matchFound", MakeMatchFound}, {"rolling", MakeRollingLoop}, {"batHit", MakeBatOnBall},
    {"stumps", MakeStumpsRattle},   {"crowd", MakeCrowdCheer},
};

std::shared_ptr<AudioClip> Cached(std::string_view name) {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  for (const Entry& e : kEntries)
    if (name == e.name)
      return cache.emplace(e.name, AudioClip::Create(e.name, e.make())).first->second;
  return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::BallClick() { return Cached("ballClick"); }
std::shared_ptr<AudioClip> AudioClips::CushionThud() { return Cached("cushion"); }
std::shared_ptr<AudioClip> AudioClips::PocketDrop() { return Cached("pocket"); }
std::shared_ptr<AudioClip> AudioClips::CueHit() { return Cached("cueHit"); }
std::shared_ptr<AudioClip> AudioClips::ClockTick() { return Cached("tick"); }
std::shared_ptr<AudioClip> AudioClips::ButtonClick() { return Cached("button"); }
std::shared_ptr<AudioClip> AudioClips::Swoosh() { return Cached("swoosh"); }
std::shared_ptr<AudioClip> AudioClips::Rack() { return Cached("rack"); }
std::shared_ptr<AudioClip> AudioClips::FoulBuzz() { return Cached("foul"); }
std::shared_ptr<AudioClip> AudioClips::MatchFound() { return Cached("matchFound"); }
std::shared_ptr<AudioClip> AudioClips::RollingLoop() { return Cached("rolling"); }
std::shared_ptr<AudioClip> AudioClips::BatOnBall() { return Cached("batHit"); }
std::shared_ptr<AudioClip> AudioClips::StumpsRattle() { return Cached("stumps"); }
std::shared_ptr<AudioClip> AudioClips::CrowdCheer() { return Cached("crowd"); }

std::shared_ptr<AudioClip> AudioClips::Get(std::string_view name) { return Cached(name); }

const std::vector<std::string>& AudioClips::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Entry& e : kEntries) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

}  // namespace engine
