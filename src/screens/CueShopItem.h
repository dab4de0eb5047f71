#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine
class Meter;

// One cue of the cue shop: picture, name, price, four stat bars, the buy controls (or the
// bought details once the cue is owned) and the select button in its three looks.
class CueShopItem : public engine::Component {
 public:
  enum SelectButtonOptions { SELECT_ENABLED = 0, SELECT_DISABLED = 1, SELECTED = 2 };
  using CueAction = std::function<void(const std::string& cueId)>;

  // Set in the template.
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> priceTxt;
  engine::Ref<Meter> powerMeter;
  engine::Ref<Meter> spinMeter;
  engine::Ref<Meter> aimMeter;
  engine::Ref<Meter> timeMeter;
  engine::Ref<engine::SceneObject> buyOptions;
  engine::Ref<engine::SceneObject> boughtDetails;
  engine::Ref<engine::Button> selectBtn;
  std::shared_ptr<engine::Sprite> selectSpriteEnabled;
  std::shared_ptr<engine::Sprite> selectSpriteDisabled;
  std::shared_ptr<engine::Sprite> selectedSprite;
  // The select button's caption in each look ("SELECT", "SELECT", "SELECTED").
  engine::Ref<engine::Text> selectBtnTxt;
  std::string cueId;
  CueAction buyBtnAction;
  CueAction selectBtnAction;

  void Init(const std::string& id, const std::string& name, std::shared_ptr<engine::Sprite> sprite,
            float price);
  void SetName(const std::string& name);
  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  void SetPrice(float price);
  // Each value is the stat's share of the catalogue's reference maximum; the bars clamp it.
  void SetStats(float power, float spin, float aim, float time);
  void ShowBuyOptions(bool show);
  void SetSelectBtnOption(SelectButtonOptions option);
  SelectButtonOptions SelectBtnOption() const { return selectOption; }
  void SetBuyBtnAction(CueAction action);
  void SetSelectBtnAction(CueAction action);
  void BuyBtn_OnClick();
  void SelectBtn_OnClick();

 private:
  SelectButtonOptions selectOption = SELECT_DISABLED;
};
