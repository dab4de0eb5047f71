#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {
class Button;
}

// A watch-a-video-for-coins button of the coin store page. It takes itself away as soon as it
// is made, so the page offers no video reward (the hub has its own).
class VideoCoins : public engine::Component {
 public:
  engine::Ref<engine::Button> watchBtn;
  float coinsToAdd = 0.0f;
  std::string videoNotRdyHeading;
  std::string videoNotRdyMsg;
  std::string videoSkippedHeading;
  std::string videoSkippedMsg;
  std::string videoErrorHeading;
  std::string videoErrorMsg;

  void OnCreate() override;
  void WatchBtn_OnClick();
  void ShowRewardedVideo();
};
