#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// The batter of an autoplay run: for each ball it reads the line (mostly right), aims its bat
/// at the middle of the delivery's best window for that side and swings with an error drawn
/// from the seed; its form (how wide the errors run) is drawn once per run.
class AutoBatter : public engine::Component {
 public:
  /// The spread of the timing error is drawn from this range once (seconds, either way).
  float steadiest = 0.12f, wildest = 0.5f;
  /// How often it reads the ball's line right.
  float readsLine = 0.75f;

  void OnStart() override;
  void OnUpdate() override;

 private:
  float spread_ = 0.1f;
  float lastRelease_ = -1.0f;
  double swingAt_ = -1.0;
  bool swingLeft_ = true;
};

}  // namespace cricket
