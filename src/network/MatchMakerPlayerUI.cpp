/*
 * Shows a player's panel and, while an opponent is sought, runs the avatar shuffle together with
 * the timer that ends the wait. StartFindAnim starts the sequence, which schedules LOADGAMEPLAY
 * after its first step; that in turn leaves the network game, shows the computer and schedules the
 * scene change. The ids fallback_ and fallbackLoad_ record these two stages, 0 meaning none is
 * scheduled. StopFindAnim ends a running search, and disabling the panel cancels either stage.
 */
#include "network/MatchMakerPlayerUI.h"

#include <utility>

#include "match/PoolManager_Local.h"
#include "network/GameFinder.h"
#include "network/NoticeBoard.h"
#include "players/Player_AI.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkManager.h"
#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Formatter.h"
#include "screens/NetworkSession.h"
#include "screens/PoolSceneManager.h"

namespace {
// A wait between the animation's steps, uniform in [min, max] in thousandths.
float StepWait(float min, float max) {
  // A draw of 500 between 0.1 and 0.2 gives 0.15 seconds.
  return min + (max - min) * static_cast<float>(engine::Random::Aside::Range(0, 1001)) / 1000.0f;
}
}  // namespace

void MatchMakerPlayerUI::OnCreate() {
  availableAvatars = avatarsList.Avatars();
  if (!audioSrc) audioSrc.Reset(GetComponent<engine::AudioSource>());
  EnableWinningElements(false);
}

// Hiding the screen ends the wait with it.
void MatchMakerPlayerUI::OnDisable() { CancelFallback(); }

void MatchMakerPlayerUI::Init(const std::string& name, std::shared_ptr<engine::Sprite> avatar) {
  SetName(name);
  SetAvatar(std::move(avatar));
}

void MatchMakerPlayerUI::SetName(const std::string& name) {
  if (engine::Text* text = nameTxt.get()) text->text = Formatter::FormatName(name);
}

void MatchMakerPlayerUI::SetAvatar(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* image = avatarImg.get()) image->sprite = std::move(sprite);
}

void MatchMakerPlayerUI::StartFindAnim() {
  // A second call during a search would start another sequence, with both changing the same
  // avatar.
  if (animRunning) return;
  SetName("");
  animRunning = true;
  StartSequence(FindMatchAnimCo(0.1f, 0.2f));
}

void MatchMakerPlayerUI::StopFindAnim() {
  // Once LOADGAMEPLAY has cleared the flag, a call here does nothing, so the scheduled scene
  // change stands. Otherwise the sequence ends by itself when it next tests the flag.
  if (!animRunning) return;
  animRunning = false;
  CancelFallback();
  PlayMatchFoundSound();
}

void MatchMakerPlayerUI::MarkWinner(const std::string& prizeTxt) {
  PlayMatchFoundSound();
  EnableWinningElements(true);
  // Comes after the winning elements are switched on, so a prize holder among them still ends up
  // hidden.
  if (prizeTxt.empty()) {
    if (engine::SceneObject* holder = prizeHolder.get()) holder->SetActive(false);
  } else {
    SetPrizeText(prizeTxt);
  }
}

void MatchMakerPlayerUI::SetPrizeText(const std::string& txt) {
  if (engine::Text* text = prizeValueTxt.get()) text->text = txt;
}

void MatchMakerPlayerUI::EnableWinningElements(bool enable) {
  for (const engine::Ref<engine::SceneObject>& element : winningElements)
    if (engine::SceneObject* object = element.get()) object->SetActive(enable);
}

void MatchMakerPlayerUI::LOADGAMEPLAY() {
  // This timer has fired, so its id is cleared first. If the fallback cannot serve now, the
  // running shuffle may schedule a new one on a later step.
  fallback_ = 0;
  if (!FallbackCanServe() || fallbackLoad_ != 0) return;
  const GameFinder* finder = GameFinder::Instance();
  const bool unanswered = finder && finder->ServerDidNotAnswer();
  engine::Log::Info(unanswered ? "the match server did not answer; a match against the computer"
                               : "no opponent came; a match against the computer instead");
  // As the pre-game screen's Back does: the announcement ends, hosting or the client stops, and
  // nobody who joins from now on is taken in.
  if (NetworkSession* network = engine::FindObjectOfType<NetworkSession>()) network->CleanAndStopHost();
  // Cleared before the computer is shown: the shuffle, resuming from its wait, then stops instead
  // of drawing another avatar over it or scheduling a second fallback.
  animRunning = false;
  ShowComputer();
  if (NoticeBoard* screen = engine::FindObjectOfType<NoticeBoard>())
    screen->ShowNotice(unanswered ? NO_SERVER_NOTICE : NO_OPPONENT_NOTICE, FALLBACK_NOTICE_SECONDS);
  // A match against the computer pays nothing: its prize label says so, as after any other.
  Prefs::SetFlag(Prefs::k_playOffline, true);
  PoolManager_Local::isAgainstAI = true;
  // The id is kept so that putting the panel away during the notice still cancels the scene
  // change.
  fallbackLoad_ = Schedule(FALLBACK_NOTICE_SECONDS, [] { OpenComputerMatch(); });
}

// The opponent's panel names who the player will meet.
void MatchMakerPlayerUI::ShowComputer() {
  SetName(Player_AI::BOT_NAME);
  if (const PlayerInfo* profile = PlayerInfo::Instance())
    SetAvatar(engine::Art::Load(profile->BotAvatar().avatarSprite));
  PlayMatchFoundSound();
}

void MatchMakerPlayerUI::OpenComputerMatch() {
  // Scene navigation does the change where it exists; without it the scene is loaded directly.
  if (PoolSceneManager* navigation = PoolSceneManager::Instance())
    navigation->LoadSceneAt(FALLBACK_SCENE_INDEX);
  else
    engine::SceneManager::LoadScene(FALLBACK_SCENE_INDEX);
}

int MatchMakerPlayerUI::GetRandomAvatarIdx() const {
  // Drawn aside from the match's stream: how long a wait lasts must not change how a match plays.
  return engine::Random::Aside::Range(0, static_cast<int>(availableAvatars.size()));
}

void MatchMakerPlayerUI::PlayTickSound() {
  if (engine::AudioSource* source = audioSrc.get()) {
    source->clip = tickSound;
    source->Play();
  }
}

void MatchMakerPlayerUI::PlayMatchFoundSound() {
  if (engine::AudioSource* source = audioSrc.get()) {
    source->clip = matchFoundSound;
    source->Play();
  }
}

// Covers only the wait for an opponent, not the notice that follows it.
bool MatchMakerPlayerUI::IsFallbackPending() const { return fallback_ != 0 && IsScheduled(fallback_); }

// False outside online play and for a client without a server of its own. A device that hosts, or
// has no connection yet, may fall back.
bool MatchMakerPlayerUI::FallbackCanServe() {
  if (!PoolManager::isOnline) return false;
  const engine::NetworkManager* manager = engine::NetworkManager::Instance();
  const bool joinedAHost = manager && manager->clientActive() && !manager->serverActive();
  return !joinedAHost;
}

void MatchMakerPlayerUI::CancelFallback() {
  // Both stages are cancelled and zeroed, so that a later search can schedule its own.
  if (fallback_ != 0) CancelSchedule(fallback_);
  if (fallbackLoad_ != 0) CancelSchedule(fallbackLoad_);
  fallback_ = fallbackLoad_ = 0;
}

engine::Sequence MatchMakerPlayerUI::FindMatchAnimCo(float minInterval, float maxInterval) {
  int idx = GetRandomAvatarIdx();
  const int count = static_cast<int>(availableAvatars.size());
  while (animRunning) {
    // With no avatars count is 0, so no index passes and the picture stays as it is.
    if (idx >= 0 && idx < count) SetAvatar(engine::Art::Load(availableAvatars[idx].avatarSprite));
    engine::Log::Debug("********************************");
    PlayTickSound();
    int next = GetRandomAvatarIdx();
    // A repeated draw moves on one place, wrapping at the end: with 5 avatars, 4 drawn after 4
    // becomes 0. A single avatar just repeats, and the test on count keeps the remainder from
    // dividing by zero.
    if (count > 0 && next == idx) next = (next + 1) % count;
    idx = next;
    // The search may be stopped during this wait, hence the second look at animRunning after it.
    // The fallback timer starts no earlier than the end of the first wait, so the computer steps
    // in after roughly 6.1 to 6.2 seconds at the soonest.
    co_await engine::Seconds(StepWait(minInterval, maxInterval));
    // Once per wait, counted from its first step.
    if (animRunning && fallback_ == 0 && FallbackCanServe())
      fallback_ = Schedule(WAIT_FOR_OPPONENT_SECONDS, [this] { LOADGAMEPLAY(); });
  }
}
