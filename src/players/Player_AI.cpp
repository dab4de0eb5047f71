#include "players/Player_AI.h"

#include "match/Ball.h"
#include "match/PlayerPanel.h"
#include "match/PoolManager.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "players/CueController.h"
#include "players/InputManager.h"
#include "profile/PlayerInfo.h"
#include "players/PlayerDisplay.h"

namespace {

// In an autoplay run the computer plays both sides; the first side keeps the profile's name and
// avatar, as the human would have against the computer.
bool StandsInForTheProfile(const std::string& playerId) {
  return engine::LaunchOptions::Current().autoplay && playerId == "1";
}

}  // namespace

std::string Player_AI::PanelName(const std::string& name, AiLevel level) {
  return name + " \xC2\xB7 " + CaptionOf(level);
}

// ---- Creation ----

void Player_AI::OnCreate() { Player::OnCreate(); }

void Player_AI::OnStart() {
  Player::OnStart();
  JoinMatch();

  PlayerInfo* profile = PlayerInfo::Instance();
  std::shared_ptr<engine::Sprite> avatar;
  if (StandsInForTheProfile(playerId()) && profile) {
    // A game started straight in the match on a fresh profile has no name yet.
    const std::string name = profile->PlayerName();
    NetworkplayerName(name.empty() ? "PLAYER " + playerId() : name);
    if (auto selected = profile->SelectedAvatar()) avatar = AvatarSprite(*selected);
  } else {
    NetworkplayerName(BOT_NAME);
    if (profile) avatar = AvatarSprite(profile->BotAvatar());
  }
  ShowOnPanel(std::move(avatar));
  // The computer opponent's panel says how well it plays, beside the name it keeps.
  if (ui() && !StandsInForTheProfile(playerId()))
    ui()->SetNameTxt(PanelName(playerName(), AiLevelFor(*this)));

  CreateCue();
  if (CueController()) CueController()->SetCueOpacity(CueController()->disabledOpacity);
}

// ---- Ball in hand: placed at once, never dragged ----

void Player_AI::EndBallInHand() { SetHasBallInHand(false); }

engine::Sequence Player_AI::BallInHandCo(bool behindHeadString) {
  PlaceCueBallAfterFoul(behindHeadString);
  // Above a beginner the ball goes where the easiest pot is (the break's spot stays).
  if (!behindHeadString && poolManager && AiLevelFor(*this) != AiLevel::BEGINNER)
    computer.PlaceCueBall(*poolManager);
  co_await engine::NextFrame();
}

bool Player_AI::IsCandidate(const Ball& ball) const {
  return poolManager && computer.IsCandidate(*poolManager, ball);
}
