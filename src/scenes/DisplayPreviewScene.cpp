/*
 * Shows the match display over a table picture with no PoolManager behind it and plays a short
 * scripted turn. The builder makes the sound and pop-up services if they are absent, then the
 * backdrop, the display and the slot marks, and last the component that drives them. That
 * component fills both panels once at its start; from then on a per-frame update moves the first
 * player's ring while a timed sequence works the pause screen and the pop-up.
 */
#include "scenes/DisplayPreviewScene.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AudioManager.h"
#include "scenes/DisplayBuilders.h"
#include "screens/GameUI.h"
#include "screens/PauseUI.h"
#include "screens/PlayerUI.h"
#include "screens/PopupManager.h"
#include "screens/Timer.h"
#include "screens/Toast.h"
#include "platform/ui/UiBuild.h"

namespace ui = engine::ui;

namespace screens {

namespace {

using engine::Color;
using engine::Vec2;

// Plays a turn on the display: the first player's timer runs down, the pause screen comes and
// goes, and the match ends with its pop-up.
class DisplayPreview : public engine::Component {
 public:
  engine::Ref<GameUI> gameUI;

  void OnStart() override {
    GameUI& display = *gameUI;
    display.player1UI->SetProfileUI("Fiona the Fearless", engine::Art::Load("avatars/fox.svg"));
    display.player2UI->SetProfileUI("BOT", engine::Art::Load("avatars/bot.svg"));
    ShowBalls(*display.player1UI, {1, 3, 4, 6, 7});
    ShowBalls(*display.player2UI, {9, 10, 12, 13, 14, 15});
    display.SetPrize(0.0f);
    display.toastHandler->ShowToast("Fiona the Fearless's turn.", 2.0f);
    display.toastHandler->ShowToast("You have the ball in hand.", 2.0f);
    StartSequence(PlayCo());
  }

  void OnUpdate() override {
    if (!gameUI || !gameUI->player1UI) return;
    const float total = 20.0f;
    // The ring starts 35% spent: at time 0 the fraction is 0.65, at about 6 s it falls to 0.35 and
    // takes the medium colour, and from 13 s on the clamp holds it at 0.
    const float fraction =
        1.0f - engine::Clamp01(static_cast<float>(engine::Time::time) / total + 0.35f);
    engine::Image* ring = gameUI->player1UI->timer->TimerImage();
    ring->fillAmount = fraction;
    ring->color = fraction > 0.35f ? gameUI->player1UI->timer->normalColor
                                   : gameUI->player1UI->timer->mediumColor;
  }

 private:
  // Writes every slot of the panel, so those past the list get the empty sprite: five numbers fill
  // slots 0 to 4. Numbers beyond the panel's slots are dropped.
  void ShowBalls(PlayerUI& panel, const std::vector<int>& numbers) {
    for (std::size_t slot = 0; slot < panel.ballImages.size(); ++slot)
      panel.ballImages[slot]->sprite = slot < numbers.size() ? gameUI->GetBallSprite(numbers[slot])
                                                             : gameUI->GetEmptyBallSprite();
  }

  engine::Sequence PlayCo() {
    gameUI->player1UI->UnDimUI();
    co_await engine::Seconds(2.0f);
    gameUI->PauseBtn_OnClick();
    co_await engine::Seconds(1.5f);
    gameUI->pauseUI->ResumeBtn_OnClick();
    co_await engine::Seconds(1.0f);
    if (PopupManager* popups = PopupManager::Instance()) {
      // Both handlers look the manager up again when pressed, so they keep no pointer from this
      // sequence.
      popups->ShowPopup(
          "Fiona the Fearless wins!", "Fiona the Fearless has won this match.\n\nWant a re-match?",
          "Re-match", "Quit", [] { PopupManager::Instance()->HidePopup(); },
          [] { PopupManager::Instance()->HidePopup(); }, {});
    }
  }
};

// Where the shot controls will be: outlined so the layout can be judged without them.
void MarkSlot(engine::RectTransform* slot, const std::string& name) {
  if (!slot) return;
  engine::SceneObject& mark = ui::Fill(slot->sceneObject(), "Mark");
  ui::Paint(mark, "", Color(1.0f, 1.0f, 1.0f, 0.12f));
  ui::Label(mark, "Text", name, {.size = 16.0f, .color = Color(1.0f, 1.0f, 1.0f, 0.6f)});
}

void BuildTableBackdrop() {
  engine::SceneObject& camera = engine::CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>().backgroundColor = Color::Hex(0x0e1620);

  engine::SceneObject& canvas = engine::CreateObject("Backdrop");
  ui::AddCanvas(canvas, 0);
  // On a canvas 720 units high this box leaves 136 units above it for the panels: 360 - (280 -
  // 56).
  engine::SceneObject& table =
      ui::Element(canvas, "Table", Vec2(0.5f, 0.5f), Vec2(40.0f, -56.0f), Vec2(1060.0f, 560.0f));
  engine::Image& picture = ui::Paint(table, "tables/classic.svg");
  picture.preserveAspect = true;
}

}  // namespace

void BuildDisplayPreviewScene() {
  if (!AudioManager::Instance()) engine::Instantiate(AudioManager::Prefab());
  if (!PopupManager::Instance()) engine::Instantiate(PopupManager::Prefab());
  BuildTableBackdrop();
  GameUI& display = BuildMatchDisplay();
  MarkSlot(display.powerSliderSlot.get(), "power slider");
  MarkSlot(display.spinButtonSlot.get(), "spin");
  // OnStart dereferences gameUI without a check, so the reference has to be set here, before the
  // component starts.
  engine::CreateObject("Preview").AddComponent<DisplayPreview>().gameUI.Reset(&display);
}

}  // namespace screens
