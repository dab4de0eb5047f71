#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace engine {

/// The tints a control lays over its target graphic in each state.
struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A pressable control: a press and release on it calls the `onClick` listeners.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  bool interactable = true;
  /// The graphic that shows the state; the graphic on the button's own object unless set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  UiEvent<> onClick;

  /// Interactable, and no canvas group above it forbids interaction.
  bool IsInteractable() const;
  /// A finger holds the button down and is still over it.
  bool isPressed() const { return pressed_ && inside_; }
  /// The tint the button shows now.
  Color currentTint() const;

  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 private:
  void ApplyTint();
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace engine
