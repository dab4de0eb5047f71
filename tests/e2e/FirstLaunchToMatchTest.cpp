// A new player's first session, driven only as a player drives it: touches on the screen and
// typed text. From an empty data folder: the launch, the profile editor (a name and an avatar),
// the main menu, a match against the computer, the pause screen's Quit, and the menu again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/TouchSteps.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "players/Player_AI.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/PoolSceneManager.h"
#include "support/World.h"

namespace {

using engine::Vec2;
using testsupport::World;

using e2e::ArriveAt;
using e2e::TapOn;

// The centre of a shown UI object, in screen pixels (none when it is not shown).
bool CentreOf(const std::string& name, Vec2& at) {
  engine::SceneObject* o = engine::Find(name);
  engine::RectTransform* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return false;
  at = rect->screenRect().Center();
  return true;
}

std::vector<std::string> Scenes(const World& world) {
  std::vector<std::string> scenes;
  for (const std::string& line : world.events())
    if (line.rfind("scene: ", 0) == 0) scenes.push_back(line.substr(7));
  return scenes;
}

TEST(FirstLaunchToMatch, ANewPlayerNamesThemselvesPlaysTheComputerAndQuits) {
  World world;  // a fresh, empty data folder
  ASSERT_TRUE(world.runtime().LoadStartScene());
  ASSERT_TRUE(ArriveAt(world, "EditProfile"));

  // The profile editor: clear the suggested name and type one, then choose an avatar by
  // two presses of the next button and a drag of the row by one place.
  TapOn(world, "NameField");
  for (int i = 0; i < 20; ++i) world.PressKey(engine::Key::Backspace);
  world.Type("Ada Lovelace");
  TapOn(world, "NextAvatar");
  world.StepSeconds(1.5f);
  TapOn(world, "NextAvatar");
  world.StepSeconds(1.5f);
  Vec2 row;
  ASSERT_TRUE(CentreOf("Avatars", row));
  world.Drag(0, row, row - Vec2(200.0f, 0.0f), 12);
  world.StepSeconds(1.5f);
  TapOn(world, "OkButton");
  ASSERT_TRUE(ArriveAt(world, "MainMenu"));

  PlayerInfo* profile = PlayerInfo::Instance();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->PlayerName(), "Ada Lovelace");
  EXPECT_EQ(profile->PlayerAvatarId(), profile->avatarsList.Avatars()[3].avatarId);

  // The main menu greets a new player: play as a guest, collect the bonus, pick the computer.
  world.Step();
  TapOn(world, "GuestButton");
  TapOn(world, "WelcomePlayButton");
  TapOn(world, "BotMatchOption");
  ASSERT_TRUE(ArriveAt(world, "Game_Local"));
  EXPECT_NE(world.Find<Player_AI>(), nullptr);  // the second player is the computer

  // A little of the match, then pause and quit.
  world.StepSeconds(2.0f);
  TapOn(world, "PauseBtn");
  world.StepSeconds(0.5f);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  TapOn(world, "QuitBtn");
  ASSERT_TRUE(ArriveAt(world, "MainMenu"));
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  EXPECT_EQ(Scenes(world), (std::vector<std::string>{"Launch", "EditProfile", "MainMenu",
                                                     "Game_Local", "MainMenu"}));
  // The menu opens straight away now, without its welcome panels.
  EXPECT_EQ(engine::Find("LoginPanel"), nullptr);
  EXPECT_EQ(engine::Find("AwardedCoinsPanel"), nullptr);

  // What is stored: the typed name, the chosen avatar, the first-launch cue and table and
  // balance (the hub only raises a balance below 500), and the flags of the match against the
  // computer and of the Quit.
  EXPECT_EQ(Prefs::PlayerName(), "Ada Lovelace");
  EXPECT_EQ(Prefs::PlayerAvatarId(), profile->avatarsList.Avatars()[3].avatarId);
  EXPECT_EQ(profile->OwnedCues(), (std::vector<std::string>{Prefs::SelectedCue()}));
  EXPECT_EQ(profile->OwnedTables(), (std::vector<std::string>{Prefs::SelectedTable()}));
  EXPECT_FALSE(Prefs::SelectedCue().empty());
  EXPECT_FLOAT_EQ(Prefs::CoinBalance(), 1000.0f);
  EXPECT_TRUE(Prefs::GetFlag(Prefs::k_playOffline));
  EXPECT_TRUE(Prefs::GetFlag(Prefs::k_panelsOff));
}

}  // namespace
