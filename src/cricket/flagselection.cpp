/*
 * Both pickers go through the same two carousel helpers; each call passes its own list, index and
 * image, so stepping one leaves the other alone.
 */
#include "cricket/flagselection.h"

namespace cricket {

void flagselection::OnStart() {
  ShowPicture(ImageList, index, FirstImage);
  ShowPicture(ImageList1, index1, FirstImage1);
}
void flagselection::NextImage() { StepCarousel(ImageList, index, +1, FirstImage); }
void flagselection::PreviousImage() { StepCarousel(ImageList, index, -1, FirstImage); }
void flagselection::NextImage1() { StepCarousel(ImageList1, index1, +1, FirstImage1); }
void flagselection::PreviousImage1() { StepCarousel(ImageList1, index1, -1, FirstImage1); }

}  // namespace cricket
