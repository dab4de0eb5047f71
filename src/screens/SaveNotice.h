#pragma once

#include <string>

#include "platform/core/Component.h"

class Toast;

// Tells the player, once per opened store, that what they change will not be kept: the data
// folder could not be written, so the saved profile is read and changes are dropped. The first
// menu screen of a run carries it; the reason itself is in the log.
class SaveNotice : public engine::Component {
 public:
  static constexpr const char* Message =
      "Changes cannot be saved: the data folder cannot be written.";
  static constexpr float Seconds = 5.0f;

  engine::Ref<Toast> toast;

  // A toast strip on `canvas` with the notice behind it.
  static SaveNotice& Build(engine::SceneObject& canvas);

  void OnStart() override;
};
