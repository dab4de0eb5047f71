#include "screens/Toast.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "screens/FitWidthToText.h"
#include "platform/ui/UiBuild.h"

namespace ui = engine::ui;

Toast& Toast::Build(engine::SceneObject& canvas) {
  using engine::Color;
  using engine::Vec2;
  // Just below the top cushion, clear of the middle pocket on a 16:9 screen.
  engine::SceneObject& strip =
      ui::Element(canvas, "Toast", Vec2(0.5f, 1.0f), Vec2(0.0f, -182.0f), Vec2(640.0f, 46.0f));
  auto& toast = strip.AddComponent<Toast>();
  engine::SceneObject& holder = ui::Fill(strip, "Holder");
  ui::Paint(holder, "ui/toast_bg.svg", Color::White(), engine::ImageType::Sliced);
  engine::Text& text = ui::Label(holder, "Text", "", {.size = 22.0f, .bold = true});
  text.wrap = false;
  toast.holder.Reset(&holder);
  toast.text.Reset(&text);
  strip.AddComponent<FitWidthToText>().label.Reset(&text);
  return toast;
}

void Toast::OnCreate() {
  if (holder) holder->SetActive(false);
}

void Toast::ShowToast(const std::string& txt, float duration) {
  StartSequence(ToastCo(txt, duration));
}

void Toast::ShowToast(const std::string& txt) {
  if (holder) holder->SetActive(true);
  if (text) text->text = txt;
  isShowing = true;
  engine::EventLog::Toast(txt);
}

void Toast::HideToast() {
  if (holder) holder->SetActive(false);
  isShowing = false;
}

// The queue's sequences stop with the object; those still waiting will never take their turn.
void Toast::OnDisable() { nowServing = nextTicket; }

// Every waiting message looks at the flag at the end of each frame; the first to find it clear
// takes the strip and sets it again, so the rest keep waiting their turn. A message asked for in
// the very frame the strip clears waits behind those already queued (it would otherwise find the
// flag clear at once and go first: a "wins!" shown before the winner's "'s turn.").
engine::Sequence Toast::ToastCo(std::string txt, float delay) {
  const std::uint64_t ticket = nextTicket++;
  while (isShowing || ticket > nowServing) co_await engine::EndOfFrame();
  nowServing = std::max(nowServing, ticket + 1);
  ShowToast(txt);
  co_await engine::Seconds(delay);
  HideToast();
}
