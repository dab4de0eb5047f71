#include "screens/EditProfileUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Art.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "profile/PlayerInfo.h"
#include "screens/AudioManager.h"
#include "screens/AvatarItem.h"
#include "screens/Formatter.h"
#include "screens/PoolSceneManager.h"

namespace {
// Closer than this to its target, a glide is finished.
constexpr float kSnapDistance = 0.01f;
}  // namespace

void EditProfileUI::OnCreate() { avatars = avatarsList.Avatars(); }

void EditProfileUI::OnStart() {
  LoadAvatars();
  LerpToSelectedAvatar();
  if (engine::InputField* field = nameField.get())
    if (PlayerInfo* profile = PlayerInfo::Instance())
      field->SetText(Formatter::FormatName(profile->PlayerName()));
}

// --- the row ---

void EditProfileUI::LoadAvatars() {
  AddEmptyAvatar();
  engine::SceneObject* holder = avatarsHolder ? &avatarsHolder->sceneObject() : nullptr;
  for (const PlayerAvatar& avatar : avatars) {
    engine::SceneObject& item = engine::Instantiate(avatarItemPrefab, holder);
    if (AvatarItem* handler = item.GetComponentInChildren<AvatarItem>()) {
      handler->Init(engine::Art::Load(avatar.avatarSprite));
      avatarHandlers.emplace_back(handler);
    }
  }
  AddEmptyAvatar();
}

void EditProfileUI::AddEmptyAvatar() {
  engine::Instantiate(avatarItemEmptyPrefab,
                      avatarsHolder ? &avatarsHolder->sceneObject() : nullptr);
}

// d is how many item widths the centre lies to the right of item i.
void EditProfileUI::UpdateAvatarItems() {
  const float p = ScrollPosition();
  const float span = static_cast<float>(LastAvatarIndex());
  for (size_t i = 0; i < avatarHandlers.size(); ++i) {
    AvatarItem* item = avatarHandlers[i].get();
    if (!item) continue;
    float d = p * span - static_cast<float>(i);
    float distance = std::abs(d);
    item->SetSize(distance <= 1.0f ? 1.0f - distance : 0.0f);
    float a = std::min(distance, 1.0f);
    if (d > 0.0f) {
      item->SetLeftAlpha(a);
      item->SetRightAlpha(0.0f);
    } else if (d < 0.0f) {
      item->SetRightAlpha(a);
      item->SetLeftAlpha(0.0f);
    }
  }
  if (engine::Text* label = avatarNameTxt.get(); label && !avatars.empty())
    label->text = AvatarCaption(
        avatars[static_cast<size_t>(std::clamp(GetClosestAvatar(), 0, LastAvatarIndex()))]);
}

// Said as the picture's name, so it cannot be read as the player's own ("Player" under the
// default picture beside "PLAYER 5312158" in the name field).
std::string EditProfileUI::AvatarCaption(const PlayerAvatar& avatar) {
  return "Avatar: " + avatar.avatarName;
}

// --- touches and buttons ---

void EditProfileUI::AvatarsScrollRect_OnValueChanged() { UpdateAvatarItems(); }

void EditProfileUI::AvatarsScrollRect_OnPointerDown() { StopLerp(); }

void EditProfileUI::AvatarsScrollRect_OnPointerUp() { LerpToAvatar(GetClosestAvatar()); }

void EditProfileUI::NextAvatarBtn_OnClick() {
  AudioManager::ButtonSound();
  LerpToAvatar(GetClosestAvatar() + 1);
}

void EditProfileUI::PreviousAvatarBtn_OnClick() {
  AudioManager::ButtonSound();
  LerpToAvatar(GetClosestAvatar() - 1);
}

void EditProfileUI::OkBtn_OnClick() {
  AudioManager::ButtonSound();
  PlayerInfo* profile = PlayerInfo::Instance();
  if (profile) {
    profile->SetPlayerName(nameField ? nameField->text() : std::string());
    if (!avatars.empty()) {
      int chosen = std::clamp(GetClosestAvatar(), 0, LastAvatarIndex());
      profile->SetPlayerAvatarId(avatars[static_cast<size_t>(chosen)].avatarId);
    }
  }
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToMainMenu();
}

void EditProfileUI::CancelBtn_OnClick() {
  AudioManager::ButtonSound();
  if (PoolSceneManager* navigation = PoolSceneManager::Instance()) navigation->GoToMainMenu();
}

// --- the glide ---

int EditProfileUI::GetClosestAvatar() const {
  // nearbyint rounds in the default mode, to nearest with halves to the even neighbour.
  return static_cast<int>(std::nearbyint(ScrollPosition() * static_cast<float>(LastAvatarIndex())));
}

void EditProfileUI::LerpToAvatar(int avatarIdx) {
  StopLerp();
  if (avatars.empty()) return;
  int last = LastAvatarIndex();
  int target = std::clamp(avatarIdx, 0, last);
  // A catalogue of one avatar has nowhere to glide but its start.
  float finalValue = last > 0 ? static_cast<float>(target) / static_cast<float>(last) : 0.0f;
  lerpCo = StartSequence(LerpCo(finalValue, LERP_SPEED));
}

void EditProfileUI::LerpToSelectedAvatar() {
  PlayerInfo* profile = PlayerInfo::Instance();
  LerpToAvatar(profile ? avatarsList.GetAvatarIndex(profile->PlayerAvatarId()) : 0);
}

void EditProfileUI::StopLerp() {
  if (lerpCo) StopSequence(lerpCo);
  lerpCo = engine::SequenceHandle();
}

// The glide runs on real time, like the scroll view it moves, so it also runs while a scene
// change holds game time.
engine::Sequence EditProfileUI::LerpCo(float finalValue, float lerpSpeed) {
  co_await engine::EndOfFrame();
  const float start = ScrollPosition();
  if (std::abs(start - finalValue) <= kSnapDistance) {
    SetScrollPosition(finalValue);
    co_return;
  }
  const bool towardsLeft = finalValue < start;
  while (true) {
    float p = ScrollPosition();
    bool more = towardsLeft ? p - finalValue > kSnapDistance : finalValue - p > kSnapDistance;
    float t = std::min(engine::Time::unscaledDeltaTime * lerpSpeed, 1.0f);
    SetScrollPosition(p + (finalValue - p) * t);
    co_await engine::EndOfFrame();
    if (!more) {
      SetScrollPosition(finalValue);
      co_return;
    }
  }
}

float EditProfileUI::ScrollPosition() const {
  engine::ScrollRect* scroll = avatarsScrollRect.get();
  return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

void EditProfileUI::SetScrollPosition(float p) {
  if (engine::ScrollRect* scroll = avatarsScrollRect.get())
    scroll->SetHorizontalNormalizedPosition(p);
}
