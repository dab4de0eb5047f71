/*
 * Fills in the menu's profile, sound and level displays when it starts, then turns button presses
 * into scene changes. The profile, shop, online and LAN buttons go to PoolSceneManager at once.
 * The two local matches first show the loading panel and schedule their navigation call, keeping
 * its id so that CancelLoading can call it off. The navigation service is looked up when it is
 * needed, and without one no scene change is asked for.
 */
#include "screens/MainMenuUI.h"

#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/AdsManager.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"
#include "platform/core/Scene.h"
#include "platform/web/OpenUrl.h"
#include "screens/PoolSceneManager.h"

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->SetActive(active);
}
}  // namespace

// A screen that turns out not to be there takes the loading panel away with its pop-up.
void MainMenuUI::OnCreate() {
  // Copied here because UpdateProfileImg, first run from OnStart, looks pictures up in this list.
  avatars = avatarsList.Avatars();
  RegisterMessage(PoolSceneManager::SCENE_NOT_READY, [this] { SetActive(LoadingPanel, false); });
}

void MainMenuUI::OnStart() {
  // With the flag set, the menu opens directly, without the coin award and login panels; otherwise
  // all three stay as the scene set them.
  if (Prefs::GetFlag(Prefs::k_panelsOff)) {
    SetActive(AwardedCoins, false);
    SetActive(Loginpanel, false);
    SetActive(Menu, true);
  }
  UpdateProfileImg();
  UpdateProfileName();
  UpdateSoundBtn();
  UpdateAiLevelChoices();
  ScrollOptionsTo(0.0f);
}

void MainMenuUI::AiLevelBtn_OnClick(AiLevel level) {
  AudioManager::ButtonSound();
  // Stored before the redraw, since UpdateAiLevelChoices reads the choice back through
  // ChosenAiLevel.
  SetChosenAiLevel(level);
  UpdateAiLevelChoices();
}

void MainMenuUI::UpdateAiLevelChoices() {
  const AiLevel chosen = ChosenAiLevel();
  const std::vector<AiLevel>& levels = AllAiLevels();
  // Stops at the shorter list: with three images and two levels, the third image keeps its sprite.
  // An unset image is skipped but still uses up its position, so the others stay matched to their
  // levels.
  for (std::size_t i = 0; i < aiLevelChoices.size() && i < levels.size(); ++i)
    if (engine::Image* image = aiLevelChoices[i].get())
      image->sprite = levels[i] == chosen ? aiLevelChosenSprite : aiLevelOtherSprite;
}

// An avatar id that is not in the catalogue leaves the picture the scene gave it.
void MainMenuUI::UpdateProfileImg() {
  PlayerInfo* profile = PlayerInfo::Instance();
  engine::Image* image = profileImg.get();
  if (!profile || !image) return;
  int index = avatarsList.GetAvatarIndex(profile->PlayerAvatarId());
  if (index < 0 || index >= static_cast<int>(avatars.size())) return;
  image->sprite = engine::Art::Load(avatars[static_cast<size_t>(index)].avatarSprite);
}

void MainMenuUI::UpdateProfileName() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (engine::Text* label = profileNameTxt.get(); label && profile)
    label->text = Formatter::FormatName(profile->PlayerName());
}

void MainMenuUI::UpdateSoundBtn() {
  if (engine::Image* image = soundBtnImg.get())
    image->sprite = Prefs::IsSoundOn() ? soundOnSprite : soundOffSprite;
}

void MainMenuUI::ScrollOptionsTo(float value) {
  if (engine::ScrollRect* scroll = optionsScrollRect.get())
    scroll->SetHorizontalNormalizedPosition(value);
}

void MainMenuUI::ProfileBtn_OnClick() {
  AudioManager::ButtonSound();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToEditProfile();
}

void MainMenuUI::ShopBtn_OnClick() {
  AudioManager::ButtonSound();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToShop();
}

void MainMenuUI::SoundBtn_OnClick() {
  AudioManager::ButtonSound();
  if (AudioManager* audio = AudioManager::Instance()) audio->ToggleSound();
  // Has to follow the toggle, because the icon is chosen from the current sound setting.
  UpdateSoundBtn();
}

void MainMenuUI::OnlineMatchBtn_OnClick() {
  AudioManager::ButtonSound();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->StartOnlineMatch();
}

void MainMenuUI::LanMatchBtn_OnClick() {
  AudioManager::ButtonSound();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToLanLobby();
}

void MainMenuUI::BotMatchBtn_OnClick() {
  Prefs::SetFlag(Prefs::k_playOffline, true);
  AudioManager::ButtonSound();
  ShowLoadingThen(&MainMenuUI::LoadingFalse);
}

void MainMenuUI::PassNPlayBtn_OnClick() {
  Prefs::SetFlag(Prefs::k_playSpecial, true);
  AudioManager::ButtonSound();
  ShowLoadingThen(&MainMenuUI::LoadingFalse0);
}

// Both local matches wait here for MATCH_LOADING_SECONDS; `next` is the member that then starts
// the match.
void MainMenuUI::ShowLoadingThen(void (MainMenuUI::*next)()) {
  SetActive(LoadingPanel, true);
  AdsManager::InterstitialStep();
  // Ids of calls that are no longer pending are dropped first, so the list doesn't grow with each
  // press.
  std::erase_if(loadingCalls, [this](engine::ScheduleId call) { return !IsScheduled(call); });
  loadingCalls.push_back(Schedule(MATCH_LOADING_SECONDS, [this, next] { (this->*next)(); }));
}

void MainMenuUI::CancelLoading() {
  // Goes through the whole list because every press adds its own call: two presses leave two
  // matches waiting, and both must be stopped.
  for (engine::ScheduleId call : loadingCalls) CancelSchedule(call);
  loadingCalls.clear();
  SetActive(LoadingPanel, false);
}

// The panel is not hidden here: it stays up during the fade, and the SCENE_NOT_READY message takes
// it down if the scene can't be loaded.
void MainMenuUI::LoadingFalse() {
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->StartBotMatch();
}

// Loads the same scene as LoadingFalse; StartPassNPlayMatch differs in clearing
// PoolManager_Local::isAgainstAI.
void MainMenuUI::LoadingFalse0() {
  if (PoolSceneManager* navigation = PoolSceneManager::Instance())
    navigation->StartPassNPlayMatch();
}

// The publisher's address in the menu's link settings wins; without one the store-link service
// (answering by message, from whichever object carries it) opens the store's own page.
void MainMenuUI::MoreGamesBtn_OnClick() {
  AudioManager::ButtonSound();
  // The message is sent only when the address is empty, and a true answer ends the press here.
  if (moreGamesUrl.empty() && engine::SendToAll("OpenMoreGames")) return;
  MoreGames();
}

void MainMenuUI::MoreGames() { engine::OpenUrl(moreGamesUrl); }
