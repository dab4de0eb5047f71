#pragma once

#include "platform/core/Component.h"

class PointGroup;

// One pocket: its trigger volume (tagged "Pocket") and the path a ball follows from the mouth
// into the table's body, with the speeds of the pocket roll and of the tray.
class Pocket : public engine::Component {
 public:
  engine::Ref<PointGroup> path;
  float ballVelInPocket = 0.5f;
  float ballAngVelInPocket = 10.0f;
  float ballVelInCollector = 0.6f;
  float ballAngVelInCollector = 20.0f;
};
