#pragma once
#include "cricket/Carousel.h"
#include "platform/core/Component.h"

namespace cricket {

/// Four picture carousels sharing one index (two of the season, two of the world cup), and the
/// way on to the stadium.
class newsliderscript : public engine::Component {
 public:
  Pictures UpperImage, LowerImage, WorldCupUpperImage, WorldCupLowerImage;
  int index = 0;
  engine::Ref<engine::Image> UpperImagetypeimage, LowerImagetypeimage, WorldCupUpperImagetypeimage,
      WorldCupLowerImagetypeimage;

  void OnStart() override;
  void UpperRight();
  void UpperLeft();
  void LowerNext();
  void LowerRight();
  void WorldCupUpperRight();
  void WorldCupUpperLeft();
  void WordCupLowerNext();
  void WordlCupLowerRight();
  void shifttostadium();
};

}  // namespace cricket
