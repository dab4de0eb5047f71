/*
 * Turns a fraction into a row of sprites, rewriting every point present, so a lower amount also
 * empties points filled earlier.
 */
#include "players/Meter.h"

#include "platform/core/Math.h"
#include "platform/ui/Image.h"

int Meter::FilledPoints(float amount, int points) {
  // With 5 points, 1.4 clamps to 1 and fills all 5.
  return engine::RoundToInt(engine::Clamp01(amount) * static_cast<float>(points));
}

void Meter::SetFillAmount(float amount) {
  const int filled = FilledPoints(amount, static_cast<int>(pointImages.size()));
  for (int i = 0; i < static_cast<int>(pointImages.size()); ++i)
    if (engine::Image* point = pointImages[static_cast<size_t>(i)].get())
      point->sprite = i < filled ? pointSpriteFilled : pointSpriteEmpty;
}
