/*
 * Checks the built-in sound clips and the components that play them, without listening to any
 * output. The clip tests measure raw samples: length, peak, the jump at the loop's seam and the
 * rate of sign changes. The playback tests share a fixture that builds one object with an
 * AudioSource, then read what each play left in AudioOutput's log. That log is static, so it is
 * cleared before each fixture test; the world's stepped time decides when a clip has run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "support/World.h"

namespace engine {
namespace {

// Takes the largest absolute sample, so a negative swing counts as much as a positive one. A clip
// with no samples gives 0, which fails the audibility bound of 0.3.
float Peak(const AudioClip& c) {
  float p = 0;
  for (float v : c.samples) p = std::max(p, std::abs(v));
  return p;
}

TEST(AudioClipsTest, EverySoundIsShortAudibleAndClean) {
  for (const std::string& name : AudioClips::Names()) {
    SCOPED_TRACE(name);
    auto clip = AudioClips::Get(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, AudioClip::kSampleRate);
    // The upper bound depends on the sound's name: 2.5 s for "rolling" and "crowd", 1.2 s for
    // "matchFound" and 0.6 s for the rest. A new longer sound needs its own case here.
    float longest = name == "rolling" || name == "crowd" ? 2.5f
                    : name == "matchFound"               ? 1.2f
                                                         : 0.6f;
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_LE(clip->length(), longest);
    EXPECT_GT(Peak(*clip), 0.3f);
    EXPECT_LE(Peak(*clip), 1.0f);
    // Starts from silence: no click at the first sample.
    EXPECT_LT(std::abs(clip->samples.front()), 0.02f);
  }
  EXPECT_EQ(AudioClips::Get("no such sound"), nullptr);
  EXPECT_EQ(AudioClips::BallClick(), AudioClips::Get("ballClick"));
}

TEST(AudioClipsTest, TheRollingLoopHasNoSeam) {
  auto loop = AudioClips::RollingLoop();
  // When the loop repeats, the last sample is followed directly by the first, so their difference
  // is the step heard at the seam.
  float jump = std::abs(loop->samples.back() - loop->samples.front());
  float typicalStep = 0;
  for (std::size_t i = 1; i < loop->samples.size(); ++i)
    typicalStep += std::abs(loop->samples[i] - loop->samples[i - 1]);
  // n samples have n - 1 steps between them. The seam may be up to eight average steps, plus 0.01
  // so that a very quiet loop is not held to almost nothing.
  typicalStep /= float(loop->samples.size() - 1);
  EXPECT_LT(jump, typicalStep * 8 + 0.01f);
}

TEST(AudioClipsTest, TheClickIsBrighterThanTheThud) {
  // Zero crossings per second: a rough pitch, enough to tell a clack from a thump.
  auto rate = [](const AudioClip& c) {
    int crossings = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i)
      if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++crossings;
    return float(crossings) / c.length();
  };
  EXPECT_GT(rate(*AudioClips::BallClick()), 3 * rate(*AudioClips::CushionThud()));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  testsupport::World world;
  // Owned by its scene object in the world; the fixture only borrows the pointer.
  AudioSource* source = nullptr;
  void SetUp() override {
    AudioOutput::ClearLog();
    world.Build([&] {
      SceneObject& o = world.engine().CreateObject("Timer");
      o.transform().SetPosition(Vec3(1, 2, 3));
      source = &o.AddComponent<AudioSource>();
      source->clip = AudioClips::ClockTick();
    });
    world.Step();
  }
};

TEST_F(AudioSourceTest, PlaysAreRecordedAndTimedAgainstTheClipsLength) {
  source->volume = 0.5f;
  source->Play();
  ASSERT_EQ(AudioOutput::Log().size(), 1u);
  EXPECT_EQ(AudioOutput::Log()[0].clip, "tick");
  EXPECT_FLOAT_EQ(AudioOutput::Log()[0].volume, 0.5f);
  EXPECT_EQ(AudioOutput::Log()[0].position, Vec3(1, 2, 3));
  EXPECT_TRUE(source->isPlaying());
  // Steps slightly past the clip's end, since frames need not land exactly on it.
  world.StepSeconds(source->clip->length() + 0.05f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedOrDisabled) {
  source->clip = AudioClips::RollingLoop();
  source->loop = true;
  source->Play();
  world.StepSeconds(5.0f);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Played again because Stop has already ended the first play; otherwise deactivating the object
  // would prove nothing.
  source->Play();
  source->sceneObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(AudioOutput::Log().back().loop);
}

TEST_F(AudioSourceTest, NothingHappensWithoutAClip) {
  source->clip = nullptr;
  source->Play();
  // The static call takes a null clip as quietly as the source does: no log entry appears from
  // either.
  AudioSource::PlayClipAtPoint(nullptr, Vec3(0.0f));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(AudioOutput::Log().empty());
}

TEST_F(AudioSourceTest, PlayAtAPointAndTheListenerVolume) {
  AudioSource::PlayClipAtPoint(AudioClips::Rack(), Vec3(0, 1.6f, 0), 2.0f);
  ASSERT_EQ(AudioOutput::Log().size(), 1u);
  EXPECT_TRUE(AudioOutput::Log()[0].atPoint);
  EXPECT_FLOAT_EQ(AudioOutput::Log()[0].volume, 1.0f);  // clamped
  EXPECT_EQ(AudioOutput::Log()[0].position, Vec3(0, 1.6f, 0));
  AudioListener::SetVolume(0.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // Values above 1 are held at 1, which also leaves the static listener at full volume after the 0
  // set before.
  AudioListener::SetVolume(3.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace engine
