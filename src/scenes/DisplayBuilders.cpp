/*
 * Builds the pool match's display and the coin balance plate as object trees. BuildMatchDisplay
 * makes one canvas with a GameUI on its root, calls a helper for each part and stores the returned
 * references in the GameUI, PlayerUI and PauseUI components, which drive the display from then on.
 * Clicks travel the other way, through handlers that call methods of GameUI or PauseUI. The pause
 * clips address objects by their path of names, so those names are part of the contract between
 * the clips and the tree.
 */
#include "scenes/DisplayBuilders.h"

#include "match/PoolManager.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CoinBalanceUI.h"
#include "screens/DimmableGraphic.h"
#include "screens/GameUI.h"
#include "screens/PauseUI.h"
#include "screens/PlayerUI.h"
#include "screens/Timer.h"
#include "screens/Toast.h"
#include "platform/ui/UiBuild.h"
#include "screens/ScreenStyles.h"

namespace ui = engine::ui;

namespace screens {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimProperty;
using engine::Color;
using engine::ImageType;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// Below the pop-up, which draws over any screen.
constexpr int MATCH_CANVAS_ORDER = 10;

constexpr int BALL_SLOTS = 7;
constexpr float BALL_SLOT_SIZE = 30.0f;
// Slots are 30 wide and 34 apart, which leaves a gap of 4; seven of them make a row 238 wide.
constexpr float BALL_SLOT_STEP = 34.0f;

const Color DARK_LABEL = Color::Hex(0x3b2200);
const Color GOLD = Color::Hex(0xf2c14e);
const Color DIMMER = Color(0.0f, 0.0f, 0.0f, 0.62f);

// Height above the centre at which the pause panel starts and ends its slide. The panel is 330
// high, so its lower edge is then 560 - 165 = 395 above the centre; a taller panel or canvas needs
// a larger value.
constexpr float PAUSE_PANEL_OFFSCREEN = 560.0f;

// A graphic that greys out with its panel; `dimColor` by default multiplies it to half.
DimmableGraphic& MakeDimmable(engine::Graphic& graphic,
                              Color dimColor = Color(0.5f, 0.5f, 0.5f, 1.0f)) {
  // Added to the graphic's own object, so each picture or text of a panel dims separately and can
  // have its own dim colour.
  auto& dimmable = graphic.sceneObject().AddComponent<DimmableGraphic>();
  dimmable.graphic.Reset(&graphic);
  dimmable.dimColor = dimColor;
  return dimmable;
}

// ---- The player panels ----

enum class Side { Left, Right };

// The avatar in the middle of the shot-timer ring: a dark track, the ring the match fills as
// the time runs down (green, yellow, red), and the picture on top.
Timer& BuildAvatar(SceneObject& panel, Side side, PlayerUI& playerUI) {
  // The avatar is 92 across with its centre 40 in from the panel's outer edge, so it sticks out by
  // 6 there, as it does above and below the 80 high panel.
  const float edge = side == Side::Left ? 0.0f : 1.0f;
  const float x = side == Side::Left ? 40.0f : -40.0f;
  SceneObject& avatar = ui::Element(panel, "Avatar", Vec2(edge, 0.5f), Vec2(x, 0.0f), Vec2(92.0f));
  ui::Paint(ui::Fill(avatar, "Track"), "ui/ring_track.svg");

  SceneObject& ring = ui::Fill(avatar, "TimerRing");
  engine::Image& fill = ui::Paint(ring, "ui/timer_fill.svg");
  fill.type = ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Radial360;
  fill.fillOrigin = static_cast<int>(engine::FillOrigin::RadialTop);
  // The ring fills anticlockwise from the top and starts empty, so none of it shows until the
  // timer sets an amount.
  fill.fillClockwise = false;
  fill.fillAmount = 0.0f;
  auto& tick = ring.AddComponent<engine::AudioSource>();
  tick.clip = engine::AudioClips::ClockTick();
  // The tick repeats until it is stopped, which is why the Timer is given the source along with
  // the ring.
  tick.loop = true;
  Timer& timer = ring.AddComponent<Timer>();
  timer.timerImg.Reset(&fill);
  timer.audioSrc.Reset(&tick);

  // Insets of 11 leave a picture 70 across, so the ring stays visible around it. It is added after
  // the track and the ring and so draws over them.
  engine::Image& picture =
      ui::Paint(ui::Fill(avatar, "Picture", 11, 11, 11, 11), "avatars/player.svg");
  picture.preserveAspect = true;
  MakeDimmable(picture);
  playerUI.avatarImg.Reset(&picture);
  return timer;
}

// The name over the row of ball pictures, beside the avatar.
void BuildNameAndBalls(SceneObject& panel, Side side, PlayerUI& playerUI,
                       const std::string& defaultName) {
  // Anchor and pivot use the same side, so x is the distance to the near edge of the boxes: the
  // avatar ends at 40 + 46 = 86, and the name and balls start at 94. The right panel mirrors this
  // with the sign turned.
  const bool left = side == Side::Left;
  const Vec2 anchor(left ? 0.0f : 1.0f, 0.5f);
  const Vec2 pivot(left ? 0.0f : 1.0f, 0.5f);
  const float x = left ? 94.0f : -94.0f;

  SceneObject& nameBox =
      ui::Element(panel, "Name", anchor, Vec2(x, 16.0f), Vec2(300.0f, 34.0f), pivot);
  engine::Text& name =
      ui::Label(nameBox, "Text", defaultName,
                {.size = 24.0f,
                 .alignment = left ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight,
                 .bold = true});
  // A long name must stay on one line, or it would run into the balls below.
  name.wrap = false;
  MakeDimmable(name);
  playerUI.nameTxt.Reset(&name);

  const float rowWidth = BALL_SLOT_STEP * BALL_SLOTS;
  SceneObject& row =
      ui::Element(panel, "Balls", anchor, Vec2(x, -18.0f), Vec2(rowWidth, BALL_SLOT_SIZE), pivot);
  // Slots are placed from the row's left edge on both panels, at 17, 51 and so on up to 221, so
  // the order of the balls is not mirrored on the right.
  for (int slot = 0; slot < BALL_SLOTS; ++slot) {
    SceneObject& slotBox = ui::Element(
        row, "Slot" + std::to_string(slot), Vec2(0.0f, 0.5f),
        Vec2(BALL_SLOT_STEP * (static_cast<float>(slot) + 0.5f), 0.0f), Vec2(BALL_SLOT_SIZE));
    engine::Image& ball = ui::Paint(slotBox, "");
    ball.sprite = engine::Art::EmptyBallSprite();
    ball.preserveAspect = true;
    MakeDimmable(ball);
    // The position in ballImages is the slot number, counted from the left.
    playerUI.ballImages.emplace_back(&ball);
  }
}

// One player's panel, hanging from the top centre towards its own side of the screen.
PlayerUI& BuildPlayerPanel(SceneObject& hud, const std::string& name, Side side,
                           const std::string& defaultName) {
  // The pivot is on the panel's inner edge, 127 from the centre line. The prize plate reaches 115
  // from it, which leaves a gap of 12 on both sides.
  const bool left = side == Side::Left;
  SceneObject& panel =
      ui::Element(hud, name, Vec2(0.5f, 1.0f), Vec2(left ? -127.0f : 127.0f, -50.0f),
                  Vec2(410.0f, 80.0f), Vec2(left ? 1.0f : 0.0f, 0.5f));
  auto& playerUI = panel.AddComponent<PlayerUI>();

  // Back, frame, avatar and texts are added in drawing order, so the back has to come first.
  MakeDimmable(
      ui::Paint(ui::Fill(panel, "Back"), "ui/player_panel.svg", Color::White(), ImageType::Sliced));
  // The gold frame marks the player who has the turn; it fades out entirely while waiting.
  MakeDimmable(ui::Paint(ui::Fill(panel, "Frame", -3, -3, -3, -3), "ui/player_glow.svg",
                         Color::White(), ImageType::Sliced),
               Color::Clear());
  playerUI.timer.Reset(&BuildAvatar(panel, side, playerUI));
  BuildNameAndBalls(panel, side, playerUI, defaultName);
  return playerUI;
}

// ---- The prize, the toast, the pause button ----

engine::Text& BuildPrize(SceneObject& hud) {
  // Hangs at the same height as the player panels. The plate and its caption are fixed; the amount
  // is returned so that GameUI can write it.
  SceneObject& plate =
      ui::Element(hud, "Prize", Vec2(0.5f, 1.0f), Vec2(0.0f, -50.0f), Vec2(230.0f, 76.0f));
  ui::Paint(plate, "ui/prize_plate.svg", Color::White(), ImageType::Sliced);
  ui::Label(
      ui::Element(plate, "Caption", Vec2(0.5f, 1.0f), Vec2(0.0f, -16.0f), Vec2(200.0f, 20.0f)),
      "Text", "PRIZE", {.size = 15.0f, .color = GOLD, .bold = true});
  ui::Paint(ui::Element(plate, "Coin", Vec2(0.5f, 0.0f), Vec2(-84.0f, 26.0f), Vec2(30.0f)),
            "ui/coin.svg");
  engine::Text& amount = ui::Label(
      ui::Element(plate, "Amount", Vec2(0.5f, 0.0f), Vec2(12.0f, 26.0f), Vec2(172.0f, 34.0f)),
      "Text", "0", {.size = 24.0f, .bold = true});
  amount.wrap = false;
  return amount;
}

// ---- The pause screen ----

AnimationClip PauseShowClip() {
  AnimationClip clip("PauseShow");
  // Runs on unscaled time, so the screen still animates when game time is stopped.
  clip.unscaledTime = true;
  clip.Curve("Holder", AnimProperty::GroupAlpha, AnimationCurve::Linear(0.0f, 0.0f, 0.18f, 1.0f));
  // The panel drops from 560 to 16 below its place at 0.22 seconds and settles at 0 by 0.32, which
  // gives a small bounce. The paths start at the animator's object and must match the names used
  // in BuildPauseScreen.
  clip.Curve(
      "Holder/Panel", AnimProperty::AnchoredPositionY,
      AnimationCurve::Polyline({{0.0f, PAUSE_PANEL_OFFSCREEN}, {0.22f, -16.0f}, {0.32f, 0.0f}}));
  clip.Event(0.0f, "PlaySwooshSound");
  return clip;
}

// The way out: fade and slide both last 0.24 seconds, and the closing event comes at that same
// moment, when the screen has just become invisible. Change the three times together, or the
// screen is closed early or late.
AnimationClip PauseHideClip() {
  AnimationClip clip("PauseHide");
  clip.unscaledTime = true;
  clip.Curve("Holder", AnimProperty::GroupAlpha, AnimationCurve::Linear(0.0f, 1.0f, 0.24f, 0.0f));
  clip.Curve("Holder/Panel", AnimProperty::AnchoredPositionY,
             AnimationCurve::EaseInOut(0.0f, 0.0f, 0.24f, PAUSE_PANEL_OFFSCREEN));
  clip.Event(0.0f, "PlaySwooshSound");
  clip.Event(0.24f, "HideAnim_OnEnded");
  return clip;
}

// Builds two levels: the outer object carries the Animator and the PauseUI, while the holder
// inside it carries what is seen. PauseUI can thus switch the holder off and still run its own
// code and clips.
PauseUI& BuildPauseScreen(SceneObject& canvas) {
  SceneObject& screen = ui::Fill(canvas, "PauseUI");
  screen.AddComponent<engine::Animator>();
  auto& pauseUI = screen.AddComponent<PauseUI>();
  pauseUI.showClip = PauseShowClip();
  pauseUI.hideClip = PauseHideClip();
  engine::Ref<PauseUI> self(&pauseUI);

  SceneObject& holder = ui::Fill(screen, "Holder");
  // The clips fade this group's alpha, which takes the dimmer, the panel and the buttons along
  // together.
  holder.AddComponent<engine::CanvasGroup>();
  pauseUI.holder.Reset(&holder);
  // The dimmer takes pointer hits across the whole screen, so the match controls under it cannot
  // be pressed while the pause screen is up.
  ui::Paint(ui::Fill(holder, "Dim"), "", DIMMER).raycastTarget = true;

  SceneObject& panel = ui::Element(holder, "Panel", Vec2(0.5f), Vec2(0.0f), Vec2(460.0f, 330.0f));
  ui::Paint(panel, "ui/popup_panel.svg", Color::White(), ImageType::Sliced).raycastTarget = true;
  SceneObject& title =
      ui::Element(panel, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -6.0f), Vec2(300.0f, 62.0f));
  ui::Paint(title, "ui/heading_bar.svg", Color::White(), ImageType::Sliced);
  ui::Label(title, "Text", "PAUSED", {.size = 30.0f, .color = DARK_LABEL, .bold = true});

  ui::CaptionButton(
      panel, "ResumeBtn", "RESUME", Vec2(0.5f), Vec2(0.0f, 6.0f), Vec2(300.0f, 76.0f),
      [self] {
        if (self) self->ResumeBtn_OnClick();
      },
      kDisplayStyle.WithButton("ui/btn_green.svg"));
  ui::CaptionButton(
      panel, "QuitBtn", "QUIT", Vec2(0.5f), Vec2(0.0f, -96.0f), Vec2(300.0f, 76.0f),
      [self] {
        if (self) self->QuitBtn_OnClick();
      },
      kDisplayStyle.WithButton("ui/btn_red.svg"));
  ui::IconButton(panel, "CloseBtn", "ui/btn_round_red.svg", "ui/icon_close.svg", Vec2(1.0f, 1.0f),
                 Vec2(-14.0f, -14.0f), 64.0f, [self] {
                   if (self) self->CloseBtn_OnClick();
                 });
  return pauseUI;
}

}  // namespace

// Builds the whole match display and returns its GameUI. `poolManager` is not used during the
// build; it is stored in both the GameUI and the PauseUI for later.
GameUI& BuildMatchDisplay(PoolManager* poolManager) {
  engine::Engine::BuildScope scope;
  SceneObject& canvas = engine::CreateObject("MatchDisplay");
  ui::AddCanvas(canvas, MATCH_CANVAS_ORDER);
  auto& gameUI = canvas.AddComponent<GameUI>();
  engine::Ref<GameUI> self(&gameUI);

  // Across the top: a shade for legibility over the table, the panels and the prize.
  SceneObject& bar = ui::Element(canvas, "TopBar", Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(0.0f, 112.0f),
                                 Vec2(0.5f, 1.0f));
  // The anchors are spread over the full width afterwards, so the bar's width of 0 means no
  // difference from the canvas's width, while its height stays 112.
  engine::RectTransform& barRect = *bar.GetComponent<engine::RectTransform>();
  barRect.anchorMin = Vec2(0.0f, 1.0f);
  barRect.anchorMax = Vec2(1.0f, 1.0f);
  ui::Paint(bar, "ui/hud_bar.svg");
  gameUI.prizeTxt.Reset(&BuildPrize(canvas));
  gameUI.player1UI.Reset(&BuildPlayerPanel(canvas, "Player1UI", Side::Left, "PLAYER 1"));
  gameUI.player2UI.Reset(&BuildPlayerPanel(canvas, "Player2UI", Side::Right, "PLAYER 2"));
  ui::IconButton(canvas, "PauseBtn", "ui/btn_round.svg", "ui/icon_pause.svg", Vec2(0.0f, 1.0f),
                 Vec2(50.0f, -50.0f), 64.0f, [self] {
                   if (self) self->PauseBtn_OnClick();
                 });

  // The shot controls' places (GameUI.h).
  gameUI.powerSliderSlot.Reset(ui::Element(canvas, "PowerSliderSlot", Vec2(0.0f, 0.5f),
                                           Vec2(60.0f, -48.0f), Vec2(96.0f, 440.0f))
                                   .GetComponent<engine::RectTransform>());
  gameUI.spinButtonSlot.Reset(
      ui::Element(canvas, "SpinButtonSlot", Vec2(1.0f, 0.0f), Vec2(-86.0f, 86.0f), Vec2(120.0f))
          .GetComponent<engine::RectTransform>());
  gameUI.spinMenuSlot.Reset(ui::Fill(canvas, "SpinMenuSlot").GetComponent<engine::RectTransform>());

  // The toast and the pause screen are added after the slots for the shot controls, so they draw
  // over whatever is placed there.
  gameUI.toastHandler.Reset(&Toast::Build(canvas));
  gameUI.pauseUI.Reset(&BuildPauseScreen(canvas));

  gameUI.emptyBallSprite = engine::Art::EmptyBallSprite();
  // The index equals the ball's number, from 0 to 15, so ballSprites[8] is ball 8. The sixteen
  // sprites must be added in this order.
  for (int number = 0; number <= 15; ++number)
    gameUI.ballSprites.push_back(engine::Art::BallSprite(number));
  gameUI.poolManager.Reset(poolManager);
  // Needs the pause screen to have been built and stored above.
  gameUI.pauseUI->poolManager.Reset(poolManager);
  return gameUI;
}

// Makes a self-contained plate for any parent; the caller chooses where it sits and gets the
// component that holds the number's text.
CoinBalanceUI& BuildCoinBalance(SceneObject& parent, Vec2 anchor, Vec2 position) {
  engine::Engine::BuildScope scope;
  SceneObject& plate = ui::Element(parent, "CoinBalance", anchor, position, Vec2(240.0f, 56.0f));
  ui::Paint(plate, "ui/prize_plate.svg", Color::White(), ImageType::Sliced);
  ui::Paint(ui::Element(plate, "Coin", Vec2(0.0f, 0.5f), Vec2(34.0f, 0.0f), Vec2(36.0f)),
            "ui/coin.svg");
  auto& balance = plate.AddComponent<CoinBalanceUI>();
  // The coin covers 16 to 52 from the left, so the left inset of 58 keeps the number clear of it.
  engine::Text& text = ui::Label(ui::Fill(plate, "Amount", 58, 4, 16, 4), "Text", "0",
                                 {.size = 28.0f, .bold = true});
  text.wrap = false;
  balance.balanceTxt.Reset(&text);
  return balance;
}

}  // namespace screens
