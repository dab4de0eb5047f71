#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

// One product's buy button on the coin store page: its picture, and under it the price as the
// store gives it.
class IAPItemUI : public engine::Component {
 public:
  using ProductAction = std::function<void(const std::string& productId)>;

  // Set in the template.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> priceTxt;
  std::string productId;
  ProductAction buyBtnAction;

  void Init(const std::string& id, std::shared_ptr<engine::Sprite> sprite);
  void SetImage(std::shared_ptr<engine::Sprite> sprite);
  void SetPrice(const std::string& price);
  void SetBuyBtnAction(ProductAction action);
  void BuyBtn_OnClick();
};
