#pragma once

#include <string>

#include "platform/core/Component.h"

// Loads a scene at a chosen moment of its own life, once: it removes itself as it loads.
class LoadScene : public engine::Component {
 public:
  enum class Timestyle { PerFrame = 0, OnFirstStart = 1, OnCreation = 2, AfterFrameUpdates = 3 };

  Timestyle when = Timestyle::OnFirstStart;
  std::string loadName;
  int loadIndex = -1;  // a position in the build's scene list; used when 0 or more
  bool asynchronous = false;

  void Load();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
};
