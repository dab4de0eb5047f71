#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/TextEditBuffer.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

/// A one-line text entry. A press on it takes the keyboard focus; typed text goes in at the
/// caret up to `characterLimit`; Enter ends the edit keeping the text, Escape ends it restoring
/// the text the edit started with; a press elsewhere ends it keeping the text.
class InputField : public Component,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  /// The label that shows the text (and the caret).
  Ref<Text> textComponent;
  /// Shown while the text is empty ("Enter your name...").
  Ref<Graphic> placeholder;
  int characterLimit = 0;  ///< 0: no limit
  ContentType contentType = ContentType::Standard;
  bool interactable = true;
  float caretBlinkRate = 0.85f;  ///< blinks per second; 0 keeps it on

  UiEvent<const std::string&> onValueChanged;
  /// The edit ended (Enter, Escape, or the focus moved away), with the text it ended with.
  UiEvent<const std::string&> onEndEdit;
  /// Enter was pressed.
  UiEvent<const std::string&> onSubmit;

  const std::string& text() const { return buffer_.text(); }
  /// Sets the text (cut to the limit); the value-changed listeners run when it changed.
  void SetText(std::string_view text);
  bool isFocused() const { return focused_; }
  int caretPosition() const { return static_cast<int>(buffer_.caret()); }
  /// The last edit ended with Escape.
  bool wasCanceled() const { return wasCanceled_; }
  /// Whether any input field holds the keyboard (screens skip their own key shortcuts then).
  static bool AnyFocused();

  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Sync();
  void Edited();
  void EndEdit(bool keep);
  void Refresh();

  TextEditBuffer buffer_;
  std::string original_;
  bool focused_ = false;
  bool wasCanceled_ = false;
  float blinkClock_ = 0.0f;
};

}  // namespace engine
