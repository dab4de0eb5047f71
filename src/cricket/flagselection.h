#pragma once
#include "cricket/Carousel.h"
#include "platform/core/Component.h"

namespace cricket {

/// Two flag pickers side by side, each with its own index.
class flagselection : public engine::Component {
 public:
  engine::Ref<engine::Image> FirstImage;
  int index = 0;
  Pictures ImageList;
  engine::Ref<engine::Image> FirstImage1;
  int index1 = 0;
  Pictures ImageList1;

  void OnStart() override;
  void NextImage();
  void PreviousImage();
  void NextImage1();
  void PreviousImage1();
};

}  // namespace cricket
