#pragma once
// The step every picture carousel of the cricket menus takes: an index into a list of pictures,
// moved one on (wrapping to the first) or one back (wrapping to the last), and the picture at the
// new index shown on an image.
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace cricket {

using Pictures = std::vector<std::shared_ptr<engine::Sprite>>;

/// Moves `index` by `step` (+1 or -1) round a list of `count` entries.
int Wrap(int index, int step, int count);
/// Shows `pictures[index]` on `image` (nothing outside the list or without an image).
void ShowPicture(const Pictures& pictures, int index, const engine::Ref<engine::Image>& image);
/// Moves `index` round `pictures` and shows the picture it lands on.
void StepCarousel(const Pictures& pictures, int& index, int step,
                  const engine::Ref<engine::Image>& image);

}  // namespace cricket
