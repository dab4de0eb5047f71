/*
 * Sets up the pre-game screen once at start from the player's profile and the saved stake flags;
 * showing, hiding and Back then act on it. Each reference is checked before use, so a missing one
 * is skipped and the rest is still set up.
 */
#include "network/PreGameUI.h"

#include <string>

#include "match/PoolManager.h"
#include "network/MatchMakerPlayerUI.h"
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
      // With no avatar selected the name above is still set and the picture stays as it was.
      if (auto avatar = profile->SelectedAvatar()) self->SetAvatar(engine::Art::Load(avatar->avatarSprite));
    }
  }
  if (MatchMakerPlayerUI* other = otherPlayerUI.get()) other->StartFindAnim();
  // Icons are only turned on here: several stakes chosen over time all show.
  for (std::size_t i = 0; i < STAKES.size(); ++i)
    if (Prefs::GetFlag(Prefs::StakeKey(STAKES[i])))
      if (engine::SceneObject* coin = Coins[i].get()) coin->SetActive(true);
}

void PreGameUI::ShowUI() { sceneObject().SetActive(true); }
void PreGameUI::HideUI() { sceneObject().SetActive(false); }

void PreGameUI::BackBtn_OnClick() {
  AudioManager::ButtonSound();
  // The network session ends before the scene changes, and even when there is no navigation to
  // change it.
  if (NetworkSession* network = engine::FindObjectOfType<NetworkSession>()) network->CleanAndStopHost();
  PoolSceneManager* navigation = PoolSceneManager::Instance();
  if (!navigation) return;
  if (!PoolManager::isOnline)
    navigation->GoToLanLobby();
  else
    navigation->LoadScene(navigation->mainMenuSceneName);
}
