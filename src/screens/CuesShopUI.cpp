/*
 * Builds the shop's cue entries and handles buying and selecting. OnCreate takes the cue list,
 * then OnStart creates the entries and sets their buttons from the profile. A click comes back
 * through the callback given to the entry, BuyCue or SelectCue changes the profile, and the two
 * update methods redraw the entries from it.
 */
#include "screens/CuesShopUI.h"

#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "profile/PlayerInfo.h"
#include "screens/CueShopItem.h"
#include "screens/ShopUI.h"

void CuesShopUI::OnCreate() {
  shopUI.Reset(engine::FindObjectOfType<ShopUI>(true));
  cues = cuesList.Cues();
}

void CuesShopUI::OnStart() { LoadCues(); }

void CuesShopUI::LoadCues() {
  engine::SceneObject* holder = cuesHolder.get();
  for (const CueStats& cue : cues) {
    engine::SceneObject& entry = engine::Instantiate(cueItemPrefab, holder);
    CueShopItem* item = entry.GetComponent<CueShopItem>();
    if (!item) continue;
    cueUIHandlers.emplace_back(item);
    item->Init(cue.cueId, cue.cueName, engine::Art::Load(cue.cueSprite), cue.price);
    item->SetStats(cuesList.GetCueRelativePower(cue), cuesList.GetCueRelativeSpin(cue),
                   cuesList.GetCueRelativeAim(cue), cuesList.GetCueRelativeTime(cue));
  }
  UpdateCuesBuyOptions();
  UpdateCuesSelectOptions();
}

void CuesShopUI::UpdateCuesBuyOptions() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return;
  // The callbacks capture this reference and test it on each click, so they do nothing once it is
  // empty.
  engine::Ref<CuesShopUI> self(this);
  for (size_t i = 0; i < cues.size() && i < cueUIHandlers.size(); ++i) {
    CueShopItem* item = cueUIHandlers[i].get();
    if (!item) continue;
    item->SetBuyBtnAction([self](const std::string& id) {
      if (self) self->BuyCue(id);
    });
    item->ShowBuyOptions(!profile->IsCueOwned(cues[i].cueId));
  }
}

void CuesShopUI::UpdateCuesSelectOptions() {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile) return;
  const std::string selected = profile->SelectedCue();
  engine::Ref<CuesShopUI> self(this);
  for (size_t i = 0; i < cues.size() && i < cueUIHandlers.size(); ++i) {
    CueShopItem* item = cueUIHandlers[i].get();
    if (!item) continue;
    const std::string& id = cues[i].cueId;
    if (!profile->IsCueOwned(id)) {
      item->SetSelectBtnOption(CueShopItem::SELECT_DISABLED);
    } else if (id == selected) {
      item->SetSelectBtnOption(CueShopItem::SELECTED);
    } else {
      // An entry keeps this action after it becomes the selected one, but its button is then not
      // interactable and SelectCue ignores the current cue.
      item->SetSelectBtnAction([self](const std::string& cueId) {
        if (self) self->SelectCue(cueId);
      });
      item->SetSelectBtnOption(CueShopItem::SELECT_ENABLED);
    }
  }
}

// The bought cue is not selected: the player selects it with its own button.
void CuesShopUI::BuyCue(const std::string& cueId) {
  PlayerInfo* profile = PlayerInfo::Instance();
  // Ownership is tested before paying, so a repeated click on an owned cue costs nothing.
  if (!profile || profile->IsCueOwned(cueId)) return;
  std::optional<CueStats> cue = cuesList.GetCue(cueId);
  ShopUI* shop = shopUI.get();
  // Pay stands last so that no payment is tried without both a cue and a shop; if it returns
  // false, the cue stays unowned.
  if (!cue || !shop || !shop->Pay(cue->price)) return;
  profile->AddToOwnedCues(cue->cueId);
  UpdateCuesBuyOptions();
  UpdateCuesSelectOptions();
}

void CuesShopUI::SelectCue(const std::string& cueId) {
  PlayerInfo* profile = PlayerInfo::Instance();
  if (!profile || profile->SelectedCue() == cueId) return;
  if (profile->IsCueOwned(cueId)) profile->SetSelectedCue(cueId);
  UpdateCuesSelectOptions();
}
