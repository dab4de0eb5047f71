// `baize --scene Game_Local --data-dir <empty>`: the game made as main() makes it, started
// straight in a match against the computer on an empty data folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Runtime.h"
#include "match/PoolManager_Local.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "screens/Formatter.h"
#include "screens/GameUI.h"
#include "screens/PlayerUI.h"
#include "support/TempDirectory.h"

namespace {

TEST(StartInAScene, AMatchStartedStraightAwayShowsTheNewPlayersNameAndAvatar) {
  engine::Log::SetQuiet(true);
  // An empty data folder of its own, removed afterwards whatever the test found.
  testsupport::TempDirectory data("start");
  ASSERT_FALSE(data.path().empty());
  const std::string& pattern = data.path();
  PoolManager_Local::isAgainstAI = true;
  {
    engine::LaunchOptions options;
    options.headless = true;
    options.seedGiven = true;
    options.seed = 11;
    options.scene = "Game_Local";
    options.dataDir = pattern;
    app::Runtime runtime(options,
                         std::make_unique<engine::HeadlessBackend>(1.0f / 60.0f, 1280, 720));
    ASSERT_TRUE(runtime.LoadStartScene());
    for (int i = 0; i < 30; ++i) runtime.engine().Tick(1.0f / 60.0f);

    PlayerInfo* profile = PlayerInfo::Instance();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->PlayerName().rfind("PLAYER ", 0), 0u) << profile->PlayerName();
    auto avatar = profile->SelectedAvatar();
    ASSERT_TRUE(avatar.has_value());

    GameUI* display = runtime.engine().FindObjectOfType<GameUI>();
    ASSERT_NE(display, nullptr);
    PlayerUI* panel = display->player1UI.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->nameTxt->text, Formatter::FormatName(profile->PlayerName()));
    ASSERT_NE(panel->avatarImg->sprite, nullptr);
    EXPECT_EQ(panel->avatarImg->sprite, engine::Art::Load(avatar->avatarSprite));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game_Local");
  }
}

}  // namespace
