/*
 * Declares a picker made of a picture list, an index into it and the image that shows the chosen
 * picture.
 */
#pragma once
#include "cricket/Carousel.h"
#include "platform/core/Component.h"

namespace cricket {

/// One flag picker.
class flagselection2 : public engine::Component {
 public:
  engine::Ref<engine::Image> FirstImage;
  int index = 0;
  Pictures ImageList;

  void OnStart() override;
  void NextImage();
  void PreviousImage();
};

}  // namespace cricket
