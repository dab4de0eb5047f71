/*
 * Runs a text edit from focus to finish on a buffer that holds the text and the caret, which
 * Refresh copies to the label. A click or a selection starts the edit, and OnUpdate feeds it keys
 * while it is focused. Enter, Escape and a lost selection end it through EndEdit; being disabled
 * drops the focus without calling listeners. The fields share a count of focused ones, so text
 * input stops when the last lets go.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/RunState.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

int g_focusedFields = 0;
const RunState::Entry resetFocus{[] { g_focusedFields = 0; }};

void SetTextInput(bool on) {
  Engine* engine = Engine::Current();
  Backend* backend = engine ? engine->backend() : nullptr;
  if (!backend) return;
  if (on)
    backend->StartTextInput();
  else
    backend->StopTextInput();
}

}  // namespace

bool InputField::AnyFocused() { return g_focusedFields > 0; }

// The limits are public and may change at any time, so they are copied in before the buffer takes
// new text.
void InputField::Sync() {
  buffer_.characterLimit = characterLimit;
  buffer_.contentType = contentType;
}

void InputField::SetText(std::string_view value) {
  Sync();
  std::string before = buffer_.text();
  buffer_.SetText(value);
  Refresh();
  // Compares what the buffer kept, so a value cut back to the old text raises no event.
  if (buffer_.text() != before) onValueChanged.Invoke(buffer_.text());
}

void InputField::ActivateInputField() {
  // A click and a selection can both arrive here; the focus check keeps the field from being
  // counted twice.
  if (focused_ || !interactable || !CanvasGroup::AllowsInteraction(sceneObject())) return;
  focused_ = true;
  ++g_focusedFields;
  wasCanceled_ = false;
  original_ = buffer_.text();
  buffer_.End();
  blinkClock_ = 0.0f;
  SetTextInput(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  --g_focusedFields;
  if (g_focusedFields == 0) SetTextInput(false);
  Refresh();
}

void InputField::EndEdit(bool keep) {
  if (!focused_) return;
  wasCanceled_ = !keep;
  if (!keep && buffer_.text() != original_) {
    buffer_.SetText(original_);
    onValueChanged.Invoke(buffer_.text());
  }
  // Clears `focused_` before the selection is dropped, so the OnDeselect this causes returns early
  // and `onEndEdit` runs once.
  DeactivateInputField();
  // The field no longer wants the keyboard, so it gives up the selection as well.
  if (EventSystem* es = EventSystem::current();
      es && es->currentSelectedGameObject() == &sceneObject())
    es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(buffer_.text());
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { EndEdit(true); }

void InputField::OnStart() {
  // A label the scene filled in becomes the starting text.
  if (Text* label = textComponent.get(); label && buffer_.text().empty() && !label->text.empty()) {
    Sync();
    // Goes straight to the buffer, so the starting text raises no `onValueChanged`.
    buffer_.SetText(label->text);
  }
  Refresh();
}

void InputField::Edited() {
  blinkClock_ = 0.0f;
  Refresh();
  onValueChanged.Invoke(buffer_.text());
}

void InputField::OnUpdate() {
  if (!focused_) return;
  Sync();
  if (Input::GetKeyDown(Key::Escape)) {
    EndEdit(false);
    return;
  }
  if (!Input::inputString().empty() && buffer_.Insert(Input::inputString())) Edited();
  if (Input::GetKeyDown(Key::Backspace) && buffer_.Backspace()) Edited();
  if (Input::GetKeyDown(Key::Delete) && buffer_.Delete()) Edited();
  if (Input::GetKeyDown(Key::Left)) buffer_.Left();
  if (Input::GetKeyDown(Key::Right)) buffer_.Right();
  if (Input::GetKeyDown(Key::Home)) buffer_.Home();
  if (Input::GetKeyDown(Key::End)) buffer_.End();
  if (Input::GetKeyDown(Key::Enter)) {
    // Listeners run while the field is still focused, ahead of `onEndEdit`.
    onSubmit.Invoke(buffer_.text());
    EndEdit(true);
    return;
  }
  blinkClock_ += Time::unscaledDeltaTime;
  Refresh();
}

void InputField::OnDisable() {
  // Hidden or torn down mid-edit: the keyboard goes away, but no listener is called, since the
  // screen that owns them may be going away too.
  DeactivateInputField();
}

void InputField::Refresh() {
  if (Text* label = textComponent.get()) {
    label->text = buffer_.text();
    bool caretOn = focused_;
    if (caretOn && caretBlinkRate > 0.0f) {
      float period = 1.0f / caretBlinkRate;
      // Lit for the first half of each period: at 0.85 blinks per second, about 0.59 of 1.18
      // seconds. Edits zero the clock, so the caret shows right after typing.
      caretOn = std::fmod(blinkClock_, period) < period * 0.5f;
    }
    label->caretIndex = caretOn ? static_cast<int>(buffer_.caret()) : -1;
  }
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(buffer_.text().empty());
}

}  // namespace engine
