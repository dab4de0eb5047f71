/*
 * Switches a graphic between a dim colour and its normal one.
 */
#include "screens/DimmableGraphic.h"

#include "platform/ui/Graphic.h"

void DimmableGraphic::OnCreate() {
  if (!graphic) graphic.Reset(GetComponent<engine::Graphic>());
  // Read once, so UnDim discards colours set elsewhere later.
  if (graphic) normalColor = graphic->color;
}

void DimmableGraphic::Dim() {
  if (graphic) graphic->color = dimColor;
}

void DimmableGraphic::UnDim() {
  if (graphic) graphic->color = normalColor;
}
