/*
 * Sizes and shades one carousel picture from factors between 0 and 1. OnCreate has to run before
 * SetSize, since it finds the rectangle and records the starting size that the scaling uses.
 */
#include "screens/AvatarItem.h"

#include <utility>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void AvatarItem::OnCreate() {
  rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
  if (engine::RectTransform* rect = rectTransform.get()) startingSize = rect->sizeDelta;
}

void AvatarItem::Init(std::shared_ptr<engine::Sprite> image) {
  SetImage(std::move(image));
  SetSize(0.0f);
  SetRightAlpha(0.0f);
  SetLeftAlpha(0.0f);
}

void AvatarItem::SetImage(std::shared_ptr<engine::Sprite> picture) {
  if (engine::Image* image = avatarImg.get()) image->sprite = std::move(picture);
}

void AvatarItem::SetSize(float multiplier) {
  if (multiplier < 0.0f || multiplier > 1.0f) return;
  // Scales the recorded size and not the current one, so repeated calls do not build up. With
  // minSize 1, maxSize 1.5 and a multiplier of 0.5 the factor is 1.25.
  if (engine::RectTransform* rect = rectTransform.get())
    rect->sizeDelta = startingSize * (minSize + (maxSize - minSize) * multiplier);
}

void AvatarItem::SetRightAlpha(float alpha) { SetAlpha(alphaRight.get(), alpha); }

void AvatarItem::SetLeftAlpha(float alpha) { SetAlpha(alphaLeft.get(), alpha); }

void AvatarItem::SetAlpha(engine::Image* image, float alpha) {
  if (!image || alpha < 0.0f || alpha > 1.0f) return;
  image->color.a = alpha;
}
