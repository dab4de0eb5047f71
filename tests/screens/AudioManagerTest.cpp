/*
 * Checks the sound service: its stored on/off setting, the listener volume that goes with it, the
 * two interface sounds and the life of the single service object. Launch instantiates the prefab
 * and steps one frame, and the tests then read shared state: the listener's volume, the preference
 * store and the log of clips played.
 */
#include "screens/AudioManager.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "profile/Prefs.h"
#include "ScreensFixture.h"

namespace {

using screenstest::ScreensTest;

class AudioManagerTest : public ScreensTest {
 protected:
  // The service as a launch makes it: instantiated, then started with the first frame.
  AudioManager& Launch(testsupport::World& in) {
    in.Build([] { engine::Instantiate(AudioManager::Prefab()); });
    in.Step();
    return *AudioManager::Instance();
  }
};

TEST_F(AudioManagerTest, AFreshInstallationStartsWithSound) {
  Launch(world);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(Prefs::IsSoundOn());
}

TEST_F(AudioManagerTest, SoundOffIsStoredAsZeroAndTheNextLaunchStartsSilent) {
  // Opened on the world's directory so that the setting reaches a file and can be read back after
  // Close.
  engine::PreferenceStore::Open(world.dataDir());
  AudioManager& first = Launch(world);
  first.EnableSound(false);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(engine::PreferenceStore::Get().GetInt(Prefs::k_soundState, -1), 0);

  // The next launch: the store read back from its file, the listener at full volume as a new
  // process has it, and a new audio service.
  engine::Destroy(&first.sceneObject());
  // The old service must be gone before Launch makes the next one, because a second service
  // removes itself while the first is alive.
  world.Step();
  engine::PreferenceStore::Close();
  engine::AudioListener::SetVolume(1.0f);
  engine::PreferenceStore::Open(world.dataDir());
  Launch(world);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(Prefs::IsSoundOn());
}

TEST_F(AudioManagerTest, ToggleSwitchesBetweenSilentAndFullVolume) {
  AudioManager& audio = Launch(world);
  audio.ToggleSound();
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(engine::PreferenceStore::Get().GetInt(Prefs::k_soundState, -1), 0);
  audio.ToggleSound();
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(engine::PreferenceStore::Get().GetInt(Prefs::k_soundState, -1), 1);
}

TEST_F(AudioManagerTest, ClickAndSwooshShareOneSourceSoEachCutsTheOtherOff) {
  AudioManager& audio = Launch(world);
  audio.PlayBtnSound();
  EXPECT_EQ(audio.soundsSource->clip, audio.btnSound);
  EXPECT_TRUE(audio.soundsSource->isPlaying());
  audio.PlaySwooshSound();
  EXPECT_EQ(audio.soundsSource->clip, audio.swooshSound);
  EXPECT_TRUE(audio.soundsSource->isPlaying());
  ASSERT_EQ(engine::AudioOutput::Log().size(), 2u);
  EXPECT_EQ(engine::AudioOutput::Log()[0].clip, "button");
  EXPECT_EQ(engine::AudioOutput::Log()[1].clip, "swoosh");
}

TEST_F(AudioManagerTest, ASecondServiceObjectRemovesItselfAndTheFirstSurvivesSceneChanges) {
  AudioManager& first = Launch(world);
  world.Build([] { engine::Instantiate(AudioManager::Prefab()); });
  world.Step();
  EXPECT_EQ(AudioManager::Instance(), &first);
  EXPECT_EQ(world.engine().FindObjectsOfType<AudioManager>().size(), 1u);

  // The new scene builds nothing, so a service found after the change has been carried over from
  // before it.
  world.engine().SetSceneList({{"Elsewhere", [] {}}});
  ASSERT_TRUE(world.engine().LoadScene("Elsewhere"));
  world.Step();
  EXPECT_EQ(AudioManager::Instance(), &first) << "the service survives scene changes";
}

TEST_F(AudioManagerTest, WithoutTheServiceTheSoundCallsDoNothing) {
  // Launch is not called here, so the static calls have no service instance to play through.
  AudioManager::ButtonSound();
  AudioManager::SwooshSound();
  EXPECT_TRUE(engine::AudioOutput::Log().empty());
}

}  // namespace
