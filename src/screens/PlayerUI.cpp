/*
 * Fills one player's panel and switches its highlight. The dimmable graphics are gathered at
 * creation so that OnStart already has them to dim; from then on DimUI and UnDimUI set the flag
 * and pass the change to each graphic.
 */
#include "screens/PlayerUI.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/DimmableGraphic.h"
#include "screens/Formatter.h"
#include "screens/Timer.h"

void PlayerUI::OnCreate() { FindDimmableObjects(); }

void PlayerUI::OnStart() { DimUI(); }

void PlayerUI::FindDimmableObjects() {
  // A list that already has entries is kept as it is, so one given by the scene is not extended
  // with duplicates.
  if (!dimmableObjects.empty()) return;
  for (DimmableGraphic* dimmable : sceneObject().GetComponentsInChildren<DimmableGraphic>())
    dimmableObjects.emplace_back(dimmable);
}

void PlayerUI::SetNameTxt(const std::string& txt) {
  if (nameTxt) nameTxt->text = Formatter::FormatName(txt);
}

void PlayerUI::SetAvatar(std::shared_ptr<engine::Sprite> avatar) {
  if (avatarImg) avatarImg->sprite = std::move(avatar);
}

ShotClock* PlayerUI::ShotTimer() const { return timer.get(); }

void PlayerUI::SetProfileUI(const std::string& name, std::shared_ptr<engine::Sprite> avatar) {
  SetNameTxt(name);
  SetAvatar(std::move(avatar));
}

void PlayerUI::DimUI() {
  dimmed = true;
  for (const engine::Ref<DimmableGraphic>& dimmable : dimmableObjects)
    if (dimmable) dimmable->Dim();
}

void PlayerUI::UnDimUI() {
  dimmed = false;
  for (const engine::Ref<DimmableGraphic>& dimmable : dimmableObjects)
    if (dimmable) dimmable->UnDim();
}
