/*
 * Drives the waiting screen before a networked match. Starting up fills in this device's player,
 * sets the opponent's search animation going and lights the stake coins. After that the status
 * line is worked out afresh each update from the animation flag, the online flag and the network
 * state, so no separate state has to be kept in step. Back undoes the waiting before it changes
 * scene.
 */
#include "network/PreGameUI.h"

#include <string>

#include "match/PoolManager.h"
#include "network/GameFinder.h"
#include "network/MatchMakerPlayerUI.h"
#include "platform/net/NetworkManager.h"
#include "platform/ui/Text.h"
#include "screens/Formatter.h"
#include "screens/Toast.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/AudioManager.h"
#include "screens/NetworkSession.h"
#include "screens/PoolSceneManager.h"

void PreGameUI::OnStart() {
  if (MatchMakerPlayerUI* self = thisPlayerUI.get()) {
    if (const PlayerInfo* profile = PlayerInfo::Instance()) {
      self->SetName(profile->PlayerName());
      if (auto avatar = profile->SelectedAvatar()) self->SetAvatar(engine::Art::Load(avatar->avatarSprite));
    }
  }
  // Must run even without a profile, since StatusText stays empty until this panel's animRunning
  // is set.
  if (MatchMakerPlayerUI* other = otherPlayerUI.get()) other->StartFindAnim();
  // Icons are only turned on here: several stakes chosen over time all show.
  for (std::size_t i = 0; i < STAKES.size(); ++i)
    if (Prefs::GetFlag(Prefs::StakeKey(STAKES[i])))
      if (engine::SceneObject* coin = Coins[i].get()) coin->SetActive(true);
}

void PreGameUI::OnUpdate() {
  engine::Text* status = statusTxt.get();
  if (!status) return;
  std::string text = StatusText();
  // Assigned only on a change, so an unchanged line is not written again every update.
  if (status->text != text) status->text = std::move(text);
}

std::string PreGameUI::StatusText() const {
  const MatchMakerPlayerUI* other = otherPlayerUI.get();
  // Tested before the connection state: once the animation stops, the line goes blank whether
  // online or not.
  if (!other || !other->animRunning) return "";
  if (PoolManager::isOnline) {
    const GameFinder* finder = GameFinder::Instance();
    return finder && finder->ServerDidNotAnswer() ? SERVER_DID_NOT_ANSWER : LOOKING_FOR_OPPONENT;
  }
  const engine::NetworkManager* manager = engine::NetworkManager::Instance();
  // Server comes before client, so a device that is both reads as waiting for a player, not as
  // joining.
  if (manager && manager->serverActive()) {
    const PlayerInfo* profile = PlayerInfo::Instance();
    return WAITING_FOR_PLAYER + Formatter::FormatName(profile ? profile->PlayerName() : "") +
           "\u2026";
  }
  if (manager && manager->clientActive()) return JOINING;
  return "";
}

void PreGameUI::ShowNotice(const std::string& msg, float seconds) {
  if (Toast* strip = toast.get()) strip->ShowToast(msg, seconds);
}

void PreGameUI::ShowUI() { sceneObject().SetActive(true); }
void PreGameUI::HideUI() { sceneObject().SetActive(false); }

void PreGameUI::BackBtn_OnClick() {
  AudioManager::ButtonSound();
  // A match against the computer about to stand in is called off: the player left first.
  if (MatchMakerPlayerUI* other = otherPlayerUI.get()) other->CancelFallback();
  // The session is stopped before the null check on navigation, so it ends even when there is no
  // scene manager to leave with.
  if (NetworkSession* network = engine::FindObjectOfType<NetworkSession>()) network->CleanAndStopHost();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!navigation) return;
  if (!PoolManager::isOnline)
    navigation->GoToLanLobby();
  else
    navigation->LoadScene(navigation->mainMenuSceneName);
}
