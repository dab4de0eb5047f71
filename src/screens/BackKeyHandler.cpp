/*
 * Keeps a list of ways back and, on Escape, runs the last added one that is open. GoBack walks the
 * list from its end, so a screen must add its own way first and its panels after it.
 */
#include "screens/BackKeyHandler.h"

#include <utility>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "screens/PoolSceneManager.h"

void BackKeyHandler::Add(std::function<void()> back) { ways.push_back({nullptr, std::move(back)}); }

void BackKeyHandler::AddPanel(engine::SceneObject& panel, std::function<void()> close) {
  engine::Ref<engine::SceneObject> shown(&panel);
  Add([shown] { return shown && shown->activeInHierarchy(); }, std::move(close));
}

void BackKeyHandler::Add(std::function<bool()> isOpen, std::function<void()> back) {
  ways.push_back({std::move(isOpen), std::move(back)});
}

bool BackKeyHandler::GoBack() {
  for (auto way = ways.rbegin(); way != ways.rend(); ++way) {
    // An entry without a test counts as open, so the search never gets past it to the ways added
    // earlier.
    if (way->isOpen && !way->isOpen()) continue;
    if (way->back) way->back();
    return true;
  }
  return false;
}

void BackKeyHandler::OnUpdate() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  if (engine::InputField::AnyFocused() || typingLastFrame) return;
  if (PoolSceneManager* navigation = PoolSceneManager::Instance();
      navigation && navigation->IsChangingScene())
    return;
  GoBack();
}

// Noted late in the frame for the next OnUpdate, which by then may find the field's focus already
// gone.
void BackKeyHandler::OnLateUpdate() { typingLastFrame = engine::InputField::AnyFocused(); }
