/*
 * Start shows the picture at the current index; the two buttons step it by one either way.
 */
#include "cricket/flagselection2.h"

namespace cricket {

void flagselection2::OnStart() { ShowPicture(ImageList, index, FirstImage); }
void flagselection2::NextImage() { StepCarousel(ImageList, index, +1, FirstImage); }
void flagselection2::PreviousImage() { StepCarousel(ImageList, index, -1, FirstImage); }

}  // namespace cricket
