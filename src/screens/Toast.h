#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

// The match screen's one-line message strip. Messages asked for close together queue up and
// appear one after the other, each for its own time; the time is game time, so a paused match
// keeps its message on screen.
class Toast : public engine::Component {
 public:
  // Set in the scene: the strip shown while a message is up, and its label.
  engine::Ref<engine::SceneObject> holder;
  engine::Ref<engine::Text> text;

  // The strip, centred just below the top of `canvas` (hidden until a message).
  static Toast& Build(engine::SceneObject& canvas);

  void OnCreate() override;
  void OnDisable() override;

  // Queues the message for `duration` seconds of game time.
  void ShowToast(const std::string& txt, float duration);
  // Shows the message at once.
  void ShowToast(const std::string& txt);
  void HideToast();
  bool IsShowing() const { return isShowing; }
  // Messages asked for that have not taken the strip yet.
  int Waiting() const { return static_cast<int>(nextTicket - nowServing); }

 private:
  engine::Sequence ToastCo(std::string txt, float delay);

  bool isShowing = false;
  // Queue tickets: a message shows only once every message asked for before it has.
  std::uint64_t nextTicket = 0;
  std::uint64_t nowServing = 0;
};
