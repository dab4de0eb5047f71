/*
 * Steps an index round a list of pictures and shows the one it lands on.
 */
#include "cricket/Carousel.h"

#include "platform/ui/Image.h"

namespace cricket {

int Wrap(int index, int step, int count) {
  if (count <= 0) return 0;
  index += step;
  // With 5 entries, 4 + 1 goes to 0 and 0 - 1 goes to 4; an empty list gave 0 above, which
  // ShowPicture then ignores.
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  return index;
}

void ShowPicture(const Pictures& pictures, int index, const engine::Ref<engine::Image>& image) {
  if (!image || index < 0 || index >= static_cast<int>(pictures.size())) return;
  image->sprite = pictures[static_cast<size_t>(index)];
}

void StepCarousel(const Pictures& pictures, int& index, int step,
                  const engine::Ref<engine::Image>& image) {
  index = Wrap(index, step, static_cast<int>(pictures.size()));
  ShowPicture(pictures, index, image);
}

}  // namespace cricket
