/*
 * Feeds hand-made voices to the mixer's static MixInto and compares the exact 16-bit samples it
 * writes, so no audio device is opened. Each slot carries a clip, a play position, a volume, a
 * loop flag and a number. Mixing advances the position inside the slot, so successive calls on the
 * same slots continue where the last one ended.
 */
#include "platform/backend/sdl/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

using Slot = SdlAudioOutput::Slot;

std::shared_ptr<const SdlAudioOutput::DeviceClip> Clip(std::vector<std::int16_t> pcm) {
  auto clip = std::make_shared<SdlAudioOutput::DeviceClip>();
  clip->pcm = std::move(pcm);
  clip->frequency = 44100;
  return clip;
}

std::vector<std::int16_t> Mix(std::vector<Slot>& slots, float master, std::size_t samples) {
  std::vector<std::int16_t> out(samples, 7);  // whatever the device's buffer held before
  SdlAudioOutput::MixInto(slots, master, out.data(), out.size());
  return out;
}

TEST(SdlAudioMixer, VoicesAddScaledByTheirVolumeAndTheMasterAndASilentSlotAddsNothing) {
  std::vector<Slot> slots(3);
  slots[0] = Slot{Clip({1000, 1000, 1000, 1000}), 0, 0.5f, false, 1};
  slots[2] = Slot{Clip({200, -200, 200, -200}), 0, 1.0f, false, 2};
  // Slot 0 adds 1000 * 0.5 = 500 and slot 2 adds 200 or -200, giving 700 and 300; the empty slot 1
  // is skipped.
  EXPECT_EQ(Mix(slots, 1.0f, 4), (std::vector<std::int16_t>{700, 300, 700, 300}));
  slots[0] = Slot{Clip({1000, 1000}), 0, 1.0f, false, 3};
  slots[2] = Slot{};
  EXPECT_EQ(Mix(slots, 0.25f, 2), (std::vector<std::int16_t>{250, 250}));
}

TEST(SdlAudioMixer, AClipPlayedToItsEndFreesItsVoiceAndTheRestIsSilence) {
  std::vector<Slot> slots(1);
  // Starts at position 1, so the sample 100 is never heard and two samples remain for a request of
  // four.
  slots[0] = Slot{Clip({100, 200, 300}), 1, 1.0f, false, 5};
  EXPECT_EQ(Mix(slots, 1.0f, 4), (std::vector<std::int16_t>{200, 300, 0, 0}));
  EXPECT_EQ(slots[0].clip, nullptr);
  EXPECT_EQ(Mix(slots, 1.0f, 2), (std::vector<std::int16_t>{0, 0}));
}

TEST(SdlAudioMixer, ALoopWrapsAcrossCallsAndAcrossTheBlocksOfOneCall) {
  std::vector<Slot> slots(1);
  slots[0] = Slot{Clip({1, 2, 3}), 0, 1.0f, true, 9};
  EXPECT_EQ(Mix(slots, 1.0f, 5), (std::vector<std::int16_t>{1, 2, 3, 1, 2}));
  EXPECT_EQ(Mix(slots, 1.0f, 2), (std::vector<std::int16_t>{3, 1}));
  // A device buffer larger than one mixing block keeps the loop's place across blocks.
  std::vector<std::int16_t> long_ = Mix(slots, 1.0f, 3000);
  // Seven samples were taken before, and 7 % 3 = 1, so this call starts on the value 2: i = 0
  // gives 2, i = 1 gives 3, i = 2 gives 1.
  for (std::size_t i = 0; i < long_.size(); ++i) ASSERT_EQ(long_[i], std::int16_t((i + 1) % 3 + 1));
  EXPECT_NE(slots[0].clip, nullptr);
}

TEST(SdlAudioMixer, LoudVoicesTogetherClipAtTheSampleRangeInsteadOfWrapping) {
  std::vector<Slot> slots(2);
  slots[0] = Slot{Clip({30000, -30000}), 0, 1.0f, false, 1};
  slots[1] = Slot{Clip({30000, -30000}), 0, 1.0f, false, 2};
  // The sums are 60000 and -60000, beyond 16 bits, and are held at the range's two ends.
  EXPECT_EQ(Mix(slots, 1.0f, 2), (std::vector<std::int16_t>{32767, -32768}));
}

}  // namespace
}  // namespace engine
