/*
 * Fills one lobby row and hands its game to the stored action when Join is pressed.
 */
#include "network/LanGameItem.h"

#include <utility>

#include "platform/ui/Text.h"
#include "screens/AudioManager.h"
#include "screens/Formatter.h"

void LanGameItem::Init(const LanConnectionInfo& info,
                       std::function<void(const LanConnectionInfo&)> action) {
  connectionInfo = info;
  // Only the label is shortened; connectionInfo keeps the full name.
  SetName(Formatter::FormatName(info.name));
  joinBtnAction = std::move(action);
}

void LanGameItem::SetName(const std::string& name) {
  if (engine::Text* text = nameTxt.get()) text->text = name;
}

void LanGameItem::SetClickAction(std::function<void(const LanConnectionInfo&)> action) {
  joinBtnAction = std::move(action);
}

void LanGameItem::JoinBtn_OnClick() {
  AudioManager::ButtonSound();
  // A copy: the action may rebuild the list and so destroy this row.
  const LanConnectionInfo game = connectionInfo;
  // The action is copied as well, since destroying the row would destroy the function while it
  // runs. An empty one is skipped.
  if (auto action = joinBtnAction) action(game);
}
