#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "profile/AvatarsList.h"
#include "profile/PlayerAvatar.h"

namespace engine {
class InputField;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
class AvatarItem;

// The profile editor: a name field and a carousel of avatars. The avatar nearest the centre of
// the carousel is the chosen one; OK stores the name and that avatar, Cancel stores nothing.
class EditProfileUI : public engine::Component {
 public:
  AvatarsList avatarsList;
  engine::Ref<engine::ScrollRect> avatarsScrollRect;
  engine::Ref<engine::RectTransform> avatarsHolder;
  engine::Template avatarItemPrefab;
  engine::Template avatarItemEmptyPrefab;
  engine::Ref<engine::InputField> nameField;
  std::vector<PlayerAvatar> avatars;
  std::vector<engine::Ref<AvatarItem>> avatarHandlers;
  engine::SequenceHandle lerpCo;
  // Names the avatar nearest the centre, under the row (see AvatarCaption).
  engine::Ref<engine::Text> avatarNameTxt;

  static constexpr float LERP_SPEED = 5.0f;

  void OnCreate() override;
  void OnStart() override;

  void LoadAvatars();
  void AddEmptyAvatar();
  void AvatarsScrollRect_OnValueChanged();
  void AvatarsScrollRect_OnPointerDown();
  void AvatarsScrollRect_OnPointerUp();
  void NextAvatarBtn_OnClick();
  void PreviousAvatarBtn_OnClick();
  // The avatar nearest the centre: p x (n - 1) to the nearest whole number, halves to even.
  // Not clamped.
  int GetClosestAvatar() const;
  void LerpToAvatar(int avatarIdx);
  void LerpToSelectedAvatar();
  void OkBtn_OnClick();
  void CancelBtn_OnClick();
  static std::string AvatarCaption(const PlayerAvatar& avatar);
  // Sizes and shades every avatar item for the current scroll position.
  void UpdateAvatarItems();

  // The carousel's horizontal scroll position p: 0 at the row's left end, 1 at its right end.
  float ScrollPosition() const;
  void SetScrollPosition(float p);

 private:
  engine::Sequence LerpCo(float finalValue, float lerpSpeed);
  int LastAvatarIndex() const { return static_cast<int>(avatars.size()) - 1; }
  void StopLerp();
};
