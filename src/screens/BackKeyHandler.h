#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

// Escape (the phone's back key) goes back the way the screen's own Back, Cancel or Close
// buttons do: of the ways back the screen lists, the top-most one that is open is taken. A
// screen with nothing open to go back from ignores the key, and so does every screen while a
// text field is being typed in (Escape ends the typing there) or a scene change covers it.
class BackKeyHandler : public engine::Component {
 public:
  struct Way {
    std::function<bool()> isOpen;  // none: always open (the screen's own way back)
    std::function<void()> back;
  };
  // Bottom-most first, in the order the panels they close are stacked.
  std::vector<Way> ways;

  // The screen's own way back, always open.
  void Add(std::function<void()> back);
  // A panel's way back, open while the panel is shown.
  void AddPanel(engine::SceneObject& panel, std::function<void()> close);
  void Add(std::function<bool()> isOpen, std::function<void()> back);

  // Takes the top-most open way back; answers whether there was one.
  bool GoBack();

  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  // A field that was typed in until now ends its typing on this very Escape, whichever of the
  // two hears the key first.
  bool typingLastFrame = false;
};
