/*
 * Builds the main menu from code: top bar, game cards, stakes, hub column and footer on a menu
 * root, then the panels stacked above it. Presses go to two components on one object, MainMenuUI
 * and CustomScript, through closures made by the Menu struct, and those components get references
 * to the pieces they show, hide or change. Menu must therefore be filled before any button is
 * built. Panels also register their way back with the BackKeyHandler in stacking order. Two parts
 * keep working after the build: the per-frame components for links and the balance line, and the
 * window arrangement, which moves the sections when the canvas changes shape.
 */
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "match/Table.h"
#include "players/AiLevel.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollArrows.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/WindowLayout.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/AudioManager.h"
#include "screens/AutoplayStep.h"
#include "screens/BackKeyHandler.h"
#include "screens/CoinBalanceUI.h"
#include "screens/CustomScript.h"
#include "screens/Formatter.h"
#include "screens/LinkSettings.h"
#include "screens/Loader.h"
#include "screens/MainMenuUI.h"
#include "screens/ScreenStyles.h"
#include "screens/SaveNotice.h"
#include "screens/PopupManager.h"

namespace ui = engine::ui;

using namespace engine;

namespace {

using screens::kTopBarHeight;
// The hub's width and the margin also set how much the cards and stakes give up on the right:
// three margins and the hub, 3 * 24 + 380 = 452 units.
constexpr float kHubWidth = 380.0f;
constexpr float kMargin = 24.0f;
constexpr float kCardWidth = 260.0f;
constexpr float kCardHeight = 300.0f;
// The order must match the `bets` table in BuildStakes, which pairs each amount with its method by
// index.
const int kStakes[5] = {200, 500, 700, 900, 1100};

// What the screen's buttons talk to. The components are made first so that every button can
// be wired as it is built.
struct Menu {
  // Held as Refs because the closures copy them and are still in use after this struct, a local of
  // BuildMainMenuScene, has gone.
  Ref<MainMenuUI> menu;
  Ref<CustomScript> hub;
  SceneObject* canvas = nullptr;
  // Each panel adds its way back as it is built, so they are listed in the order they stack.
  BackKeyHandler* back = nullptr;

  // A press calls `fn` on the menu once it still exists.
  std::function<void()> OnMenu(void (MainMenuUI::*fn)()) const {
    // Copies the handle into a local so that the closure captures the handle and not `this`; the
    // Menu it was made from no longer exists when the button is pressed. The handle must already
    // be set at this point, since later changes to `menu` do not reach the copy.
    Ref<MainMenuUI> m = menu;
    return [m, fn] {
      if (MainMenuUI* target = m.get()) (target->*fn)();
    };
  }
  // The hub's own methods play no click, so its buttons add one.
  std::function<void()> OnHub(void (CustomScript::*fn)()) const {
    // Captures a copy of the handle for the same reason as OnMenu. The click is played before the
    // hub is looked up, so it sounds even if the hub is gone.
    Ref<CustomScript> h = hub;
    return [h, fn] {
      AudioManager::ButtonSound();
      if (CustomScript* target = h.get()) (target->*fn)();
    };
  }
};

// Makes a closure that switches the panel off but leaves it in the scene, so the same panel can be
// shown again. It plays the click itself; do not wrap it in another function that does.
std::function<void()> Hide(SceneObject& panel) {
  Ref<SceneObject> p(&panel);
  return [p] {
    AudioManager::ButtonSound();
    if (SceneObject* o = p.get()) o->SetActive(false);
  };
}

// A panel whose button `close` takes it away: Escape does the same while it is shown.
std::function<void()> ClosedBy(SceneObject& panel, const Menu& m, std::function<void()> close) {
  // Registers the function for the back key and hands the same one on to the button. Call it once
  // per panel and while the panels are being built in order, because the registration order is the
  // stacking order.
  m.back->AddPanel(panel, close);
  return close;
}

// Puts the cross in the card's top right corner but closes `panel`, the whole modal around the
// card. The call also registers the panel's way back, so a panel with a cross needs no other
// ClosedBy.
void CloseCross(SceneObject& card, SceneObject& panel, const Menu& m) {
  ui::IconButton(card, "Close", "menu/close.svg", Vec2(1.0f), Vec2(-30.0f, -30.0f), 52.0f,
                 ClosedBy(panel, m, Hide(panel)));
}

// Shows the buttons whose address is set (an entry without one always shows) and, when
// `arrange`, places the shown ones in rows of two from the top of `card`, which is sized to
// them: a panel with few links has no holes. The sound switch's caption follows the setting.
class LinkButtons : public Component {
 public:
  // The address is a function rather than a string so that it is read afresh at every update and
  // may be set after the button was built.
  struct Entry {
    Ref<SceneObject> button;
    std::function<std::string()> address;
  };
  // The order here is the order of the slots when the buttons are arranged: left to right, then
  // down.
  std::vector<Entry> entries;
  bool arrange = false;
  // Used only with `arrange`; its height is then rewritten at every update, so a height set
  // elsewhere does not last.
  Ref<RectTransform> card;
  Ref<Text> soundCaption;

  // Offsets from the card's top centre, where the arranged buttons are anchored. The row step of
  // 82 leaves 16 units between buttons 66 high, and columns at -160 and 160 leave 30 between
  // buttons 290 wide.
  static constexpr float kFirstRowY = -130.0f;
  static constexpr float kRowStep = 82.0f;
  static constexpr float kColumnX = 160.0f;

  // Goes through the entries once, switching and placing them. With five buttons shown, slots 0 to
  // 3 fill two rows at y -130 and -212, and slot 4 stands alone in the middle at -294.
  void OnUpdate() override {
    int slot = 0;
    // Counted before the loop because a button can tell that it is the last one, and so alone in
    // its row, only from the total.
    const int shownCount = CountShown();
    for (Entry& e : entries) {
      SceneObject* button = e.button.get();
      if (!button) continue;
      const bool shown = Shows(e);
      // Switches only on a change, so a button that already has the right state is left alone at
      // every update.
      if (button->activeSelf() != shown) button->SetActive(shown);
      if (!shown || !arrange) continue;
      // An even slot opens a row; if it is also the last one shown, nothing will stand beside it,
      // and it goes to the centre instead of the left column.
      const bool aloneInRow = slot % 2 == 0 && slot + 1 == shownCount;
      const float x = aloneInRow ? 0.0f : (slot % 2 == 0 ? -kColumnX : kColumnX);
      button->GetComponent<RectTransform>()->anchoredPosition =
          Vec2(x, kFirstRowY - static_cast<float>(slot / 2) * kRowStep);
      // Reached only by buttons that are shown and placed, so a hidden one leaves no gap in the
      // rows.
      ++slot;
    }
    if (RectTransform* rt = card.get(); rt && arrange) {
      // Rounds up, so five buttons make (5 + 1) / 2 = 3 rows.
      const int rows = (shownCount + 1) / 2;
      // From the top edge to the first row's centre, half a button (33), the further rows, and 44
      // below the last. Three rows give 130 + 33 + 164 + 44 = 371; all nine entries of the
      // settings panel make five rows and 535.
      rt->sizeDelta.y = -kFirstRowY + 33.0f + static_cast<float>(rows - 1) * kRowStep + 44.0f;
    }
    // Follows the setting itself, not the press, so the caption is also right when the sound is
    // switched from the top bar.
    if (Text* caption = soundCaption.get()) {
      const char* wanted = Prefs::IsSoundOn() ? "SOUND: ON" : "SOUND: OFF";
      if (caption->text != wanted) caption->text = wanted;
    }
  }

 private:
  // The test for an empty function must come first: calling an empty std::function throws.
  static bool Shows(const Entry& e) { return !e.address || LinkSettings::IsSet(e.address()); }
  // Skips entries whose button is gone, as OnUpdate does. The two must agree on what counts as
  // shown, or the centring of the last button and the card's height would be wrong.
  int CountShown() const {
    int n = 0;
    for (const Entry& e : entries)
      if (e.button && Shows(e)) ++n;
    return n;
  }
};

// The condition under which the back key goes to the pop-up. One that is already waiting to be
// destroyed does not count, so it cannot take a key press in its last moments.
bool PopupShown() {
  PopupManager* popups = PopupManager::Instance();
  return popups && popups->popup && !popups->popup->pendingDestroy() &&
         popups->popup->activeInHierarchy();
}

// --- the top bar ---

void BuildProfileBadge(SceneObject& bar, const Menu& m, MainMenuUI& ui) {
  // The whole badge is one button. The avatar and its frame have their raycast target off, so a
  // press on them is not caught there and the badge can take it.
  SceneObject& badge = ui::Element(bar, "ProfileButton", Vec2(0.0f, 0.5f),
                                   Vec2(kMargin + 170.0f, 0.0f), Vec2(340.0f, 84.0f));
  ui::Picture(badge, "menu/badge.svg", true);
  ui::Clickable(badge, m.OnMenu(&MainMenuUI::ProfileBtn_OnClick));
  SceneObject& picture =
      ui::Element(badge, "ProfileImage", Vec2(0.0f, 0.5f), Vec2(44.0f, 0.0f), Vec2(70.0f));
  Image& avatar = ui::Picture(picture, "avatars/player.svg");
  avatar.raycastTarget = false;
  ui.profileImg = Ref<Image>(&avatar);
  // Negative insets let the frame reach 5 units beyond the picture on each side: 80 units around a
  // picture of 70.
  SceneObject& frame = ui::Fill(picture, "Frame", -5.0f, -5.0f, -5.0f, -5.0f);
  ui::Picture(frame, "menu/avatar_frame.svg").raycastTarget = false;

  SceneObject& name =
      ui::Element(badge, "ProfileName", Vec2(0.0f, 0.5f), Vec2(210.0f, 12.0f), Vec2(230.0f, 34.0f));
  Text& nameText = ui::Label(name, "Label", "",
                             {.size = 24.0f,
                              .alignment = TextAnchor::MiddleLeft,
                              .color = screens::kMenuStyle.ink,
                              .bold = true});
  // A long name stays on one line; a second line would run into the hint just below.
  nameText.wrap = false;
  ui.profileNameTxt = Ref<Text>(&nameText);
  SceneObject& hint =
      ui::Element(badge, "EditHint", Vec2(0.0f, 0.5f), Vec2(210.0f, -18.0f), Vec2(230.0f, 24.0f));
  ui::Label(
      hint, "Label", "Edit profile",
      {.size = 17.0f, .alignment = TextAnchor::MiddleLeft, .color = screens::kMenuStyle.mutedInk});
}

void BuildCoinPill(SceneObject& bar, const Menu& m) {
  SceneObject& pill =
      ui::Element(bar, "Coins", Vec2(1.0f, 0.5f), Vec2(-440.0f, 0.0f), Vec2(220.0f, 56.0f));
  // The pill's right end holds the plus button, 42 wide and centred 28 from the edge. The balance
  // is 110 wide and sits near the middle, so it keeps clear of both the coin and the plus.
  ui::Picture(pill, "menu/pill.svg", true);
  SceneObject& coin =
      ui::Element(pill, "CoinIcon", Vec2(0.0f, 0.5f), Vec2(28.0f, 0.0f), Vec2(46.0f));
  ui::Picture(coin, "menu/coin.svg").raycastTarget = false;
  SceneObject& amount =
      ui::Element(pill, "Balance", Vec2(0.5f), Vec2(2.0f, 0.0f), Vec2(110.0f, 40.0f));
  Text& balance = ui::Label(amount, "Label", "0",
                            {.size = 26.0f, .color = screens::kMenuStyle.accent, .bold = true});
  balance.wrap = false;
  // The display component sits on the holder of the label and is given the label to write to;
  // nothing in this function sets the amount.
  CoinBalanceUI& display = amount.AddComponent<CoinBalanceUI>();
  display.balanceTxt = Ref<Text>(&balance);
  ui::IconButton(pill, "BuyCoins", "menu/plus.svg", Vec2(1.0f, 0.5f), Vec2(-28.0f, 0.0f), 42.0f,
                 m.OnHub(&CustomScript::ShopCoins));
}

void BuildTopBar(SceneObject& root, const Menu& m, MainMenuUI& ui) {
  // The items on the right are placed from the bar's right edge: settings, sound and shop at -100,
  // -184 and -268, with 20 units between them, then the coin pill from -330 to -550. Another
  // button there means moving the pill.
  SceneObject& bar = ui::Element(root, "TopBar", Vec2(0.5f, 1.0f),
                                 Vec2(0.0f, -kTopBarHeight * 0.5f), Vec2(0.0f, kTopBarHeight));
  auto* rt = bar.GetComponent<RectTransform>();
  // Spreads the anchors over the full width of the parent. The width of 0 given above then means
  // no difference from the parent, so the bar spans whatever width the window has.
  rt->anchorMin = Vec2(0.0f, 1.0f);
  rt->anchorMax = Vec2(1.0f, 1.0f);
  ui::Picture(bar, "menu/topbar.svg", true);
  BuildProfileBadge(bar, m, ui);

  SceneObject& logo = ui::Element(bar, "Logo", Vec2(0.5f), Vec2(-60.0f, 0.0f), Vec2(250.0f, 76.0f));
  ui::Picture(logo, "menu/logo.svg").raycastTarget = false;

  BuildCoinPill(bar, m);
  ui::IconButton(bar, "ShopButton", "menu/shop.svg", Vec2(1.0f, 0.5f), Vec2(-268.0f, 0.0f), 64.0f,
                 m.OnMenu(&MainMenuUI::ShopBtn_OnClick));
  Button& sound =
      ui::IconButton(bar, "SoundButton", "menu/sound_on.svg", Vec2(1.0f, 0.5f), Vec2(-184.0f, 0.0f),
                     64.0f, m.OnMenu(&MainMenuUI::SoundBtn_OnClick));
  // The menu gets the button's own image together with both pictures, so that it can swap them
  // when the setting changes. The button starts with the "on" picture whatever the setting is.
  ui.soundBtnImg = Ref<Image>(sound.GetComponent<Image>());
  ui.soundOnSprite = Art::Load("menu/sound_on.svg");
  ui.soundOffSprite = Art::Load("menu/sound_off.svg");
  ui::IconButton(bar, "SettingsButton", "menu/settings.svg", Vec2(1.0f, 0.5f), Vec2(-100.0f, 0.0f),
                 64.0f, m.OnHub(&CustomScript::Setting_Panel));
}

// --- the match options ---

SceneObject& OptionCard(SceneObject& row, const std::string& name, const std::string& art,
                const std::string& title, const std::string& subtitle,
                std::function<void()> onClick) {
  // Only the size is set here. The card is made as a child of the scroll view's row, which spaces
  // the cards, so a position given here would be out of place.
  SceneObject& card = CreateObject(name, &row);
  card.AddComponent<RectTransform>().sizeDelta = Vec2(kCardWidth, kCardHeight);
  ui::Picture(card, "menu/option_card.svg", true);
  // The entire card is the button; the picture on top of it has its raycast target off so that it
  // does not take the press.
  ui::Clickable(card, std::move(onClick));
  SceneObject& picture =
      ui::Element(card, "Picture", Vec2(0.5f, 1.0f), Vec2(0.0f, -100.0f), Vec2(224.0f, 168.0f));
  ui::Picture(picture, art).raycastTarget = false;
  SceneObject& heading =
      ui::Element(card, "Title", Vec2(0.5f, 0.0f), Vec2(0.0f, 96.0f), Vec2(236.0f, 40.0f));
  ui::Label(heading, "Label", title,
            {.size = 27.0f, .color = screens::kMenuStyle.accent, .bold = true})
      .wrap = false;
  SceneObject& line =
      ui::Element(card, "Subtitle", Vec2(0.5f, 0.0f), Vec2(0.0f, 46.0f), Vec2(228.0f, 56.0f));
  ui::Label(line, "Label", subtitle, {.size = 18.0f, .color = screens::kMenuStyle.ink});
  return card;
}

// The computer's levels as a row of choices on the VS COMPUTER card, under its title; the
// chosen one is lit (MainMenuUI::UpdateAiLevelChoices). A choice is taken by itself, not as a
// press of the card.
void BuildAiLevelRow(SceneObject& card, const Menu& m, MainMenuUI& ui) {
  // Stands 40 above the card's bottom edge, where the other cards have their subtitle. For that
  // reason the VS COMPUTER card is built with an empty one.
  SceneObject& row =
      ui::Element(card, "AiLevels", Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(236.0f, 40.0f));
  const std::vector<AiLevel>& levels = AllAiLevels();
  // Both faces are handed to the menu, which lights the chosen level by swapping them. The choices
  // below are all built with the green one, so the row is right only after the menu has updated
  // it.
  ui.aiLevelChosenSprite = Art::Load("menu/button_green.svg");
  ui.aiLevelOtherSprite = Art::Load("menu/button_dark.svg");
  // The longest name gets the widest choice; together they fill the row.
  const float widths[] = {100.0f, 62.0f, 62.0f};
  // Three widths and two gaps make 100 + 62 + 62 + 12 = 236, the width of the row, so the first
  // choice starts at -118. The left edges are -118, -12 and 56, and the last choice ends at 118.
  const float gap = 6.0f;
  float left = -118.0f;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const AiLevel level = levels[i];
    // The index stops at the last width, so a longer list of levels does not read past the table.
    // A fourth choice would start at 124, beyond the row, so more levels need new widths.
    const float width = widths[std::min<std::size_t>(i, 2)];
    SceneObject& choice = ui::Element(row, "AiLevel_" + NameOf(level), Vec2(0.5f),
                                      Vec2(left + width * 0.5f, 0.0f), Vec2(width, 36.0f));
    left += width + gap;
    Image& face = ui::Picture(choice, "menu/button_green.svg", true);
    Ref<MainMenuUI> menu = m.menu;
    ui::Clickable(choice, [menu, level] {
      if (MainMenuUI* target = menu.get()) target->AiLevelBtn_OnClick(level);
    });
    ui::Label(choice, "Label", CaptionOf(level),
              {.size = 15.0f, .color = screens::kMenuStyle.ink, .bold = true})
        .wrap = false;
    // Added in the order of AllAiLevels, so position i in this list is the face of level i.
    ui.aiLevelChoices.emplace_back(&face);
  }
}

// The sections the menu re-arranges on a window of another shape.
struct Sections {
  // Filled by BuildOptions (caption and options), BuildStakes and BuildHubColumn.
  // ArrangeForTheWindow dereferences all four, so it has to run after them.
  RectTransform* caption = nullptr;
  RectTransform* options = nullptr;
  RectTransform* stakes = nullptr;
  RectTransform* hub = nullptr;
};

// Builds the caption and the scrolling row of four cards and notes both in `sections`. The heights
// used here are summed again in kStakesTop, so a change to them must be made there too.
void BuildOptions(SceneObject& root, const Menu& m, MainMenuUI& ui, Sections& sections) {
  const float top = kTopBarHeight + 16.0f;
  SceneObject& caption = ui::Element(root, "OptionsCaption", Vec2(0.0f, 1.0f),
                                     Vec2(kMargin + 200.0f, -top - 18.0f), Vec2(400.0f, 34.0f));
  ui::Label(caption, "Label", "CHOOSE A GAME",
            {.size = 22.0f,
             .alignment = TextAnchor::MiddleLeft,
             .color = screens::kMenuStyle.mutedInk,
             .bold = true});

  sections.caption = caption.GetComponent<RectTransform>();
  ScrollRect& scroll = ui::HorizontalScrollView(root, "Options", Vec2(0.0f, 1.0f), Vec2(0.0f),
                                                Vec2(0.0f, kCardHeight + 16.0f), 22.0f);
  RectTransform* view = scroll.GetComponent<RectTransform>();
  sections.options = view;
  // Between the left edge and the hub column, whatever the window's width.
  view->anchorMin = Vec2(0.0f, 1.0f);
  view->anchorMax = Vec2(1.0f, 1.0f);
  view->pivot = Vec2(0.0f, 1.0f);
  view->anchoredPosition = Vec2(kMargin, -top - 40.0f);
  // With the anchors at both sides, the width is the parent's less this amount. On a canvas 1280
  // wide the view is 1280 - 452 = 828, from 24 to 852, and the hub begins one margin further on at
  // 876.
  view->sizeDelta = Vec2(-(kMargin * 3.0f + kHubWidth), kCardHeight + 16.0f);
  scroll.decelerationRate = 0.2f;
  ui.optionsScrollRect = Ref<ScrollRect>(&scroll);

  SceneObject& row = scroll.content->sceneObject();
  // The content gets the view's height, so the row has nothing to scroll vertically.
  row.GetComponent<RectTransform>()->sizeDelta.y = kCardHeight + 16.0f;
  SceneObject& botCard = OptionCard(row, "BotMatchOption", "menu/option_bot.svg", "VS COMPUTER",
                                    "", m.OnMenu(&MainMenuUI::BotMatchBtn_OnClick));
  // The level is chosen on the card, where the subtitle of the others stands.
  BuildAiLevelRow(botCard, m, ui);
  OptionCard(row, "PassNPlayOption", "menu/option_passplay.svg", "PASS & PLAY",
             "Two players share this device", m.OnMenu(&MainMenuUI::PassNPlayBtn_OnClick));
  OptionCard(row, "OnlineOption", "menu/option_online.svg", "PLAY ONLINE",
             "Meet an opponent from anywhere", m.OnMenu(&MainMenuUI::OnlineMatchBtn_OnClick));
  OptionCard(row, "LanOption", "menu/option_lan.svg", "LAN MATCH", "Play a device on your Wi-Fi",
             m.OnMenu(&MainMenuUI::LanMatchBtn_OnClick));

  // A window too narrow for every card shows an arrow at each end with cards beyond it; a wide
  // one centres the cards in the space left of the hub.
  ScrollArrows& arrows = scroll.sceneObject().AddComponent<ScrollArrows>();
  // The component exists before its two arrow buttons because their closures need a handle to it.
  // The arrows are children of the scroll view and not of its content, so they stay in place while
  // the cards move under them.
  arrows.scroll = Ref<ScrollRect>(&scroll);
  Ref<ScrollArrows> step(&arrows);
  arrows.back = Ref<SceneObject>(&ui::IconButton(scroll.sceneObject(), "PreviousOptions",
                                                 "menu/arrow_left.svg", Vec2(0.0f, 0.5f),
                                                 Vec2(30.0f, 0.0f), 56.0f,
                                                 [step] {
                                                   if (step) step->Step(-1);
                                                 })
                                      .sceneObject());
  arrows.forward =
      Ref<SceneObject>(&ui::IconButton(scroll.sceneObject(), "NextOptions", "menu/arrow_right.svg",
                                       Vec2(1.0f, 0.5f), Vec2(-30.0f, 0.0f), 56.0f,
                                       [step] {
                                         if (step) step->Step(1);
                                       })
                            .sceneObject());
}

// --- the stakes ---

constexpr float kStakesHeight = 132.0f;
// Repeats the steps of BuildOptions: 16 under the top bar, 40 for the caption, the view of 300 +
// 16, then 12 of space. That is kTopBarHeight + 384, measured down from the top of the window.
constexpr float kStakesTop = kTopBarHeight + 16.0f + 40.0f + kCardHeight + 16.0f + 12.0f;

void BuildStakes(SceneObject& root, const Menu& m, Sections& sections) {
  // Made with zero size and a corner anchor; the lines below replace anchors, pivot, place and
  // size with the same left edge and width as the cards above.
  SceneObject& strip = ui::Element(root, "Stakes", Vec2(0.0f), Vec2(0.0f), Vec2(0.0f));
  auto* rt = strip.GetComponent<RectTransform>();
  sections.stakes = rt;
  // Just under the cards, so a tall window leaves its spare room below the menu, not inside it.
  rt->anchorMin = Vec2(0.0f, 1.0f);
  rt->anchorMax = Vec2(1.0f, 1.0f);
  rt->pivot = Vec2(0.0f, 1.0f);
  rt->anchoredPosition = Vec2(kMargin, -kStakesTop);
  rt->sizeDelta = Vec2(-(kMargin * 3.0f + kHubWidth), kStakesHeight);
  ui::Picture(strip, "menu/strip.svg", true);
  SceneObject& caption =
      ui::Element(strip, "Caption", Vec2(0.5f, 1.0f), Vec2(0.0f, -22.0f), Vec2(600.0f, 30.0f));
  ui::Label(caption, "Label", "PLAY ONLINE FOR COINS",
            {.size = 20.0f, .color = screens::kMenuStyle.mutedInk, .bold = true});

  // Entry i is the method for kStakes[i]. The button's caption comes from one table and its action
  // from the other, so a stake added, dropped or moved in one must be changed in the other as
  // well.
  void (CustomScript::*bets[5])() = {&CustomScript::CoinsBet200, &CustomScript::CoinsBet500,
                                     &CustomScript::CoinsBet700, &CustomScript::CoinsBet900,
                                     &CustomScript::CoinsBet1100};
  const float width = 152.0f;
  const float gap = 14.0f;
  for (int i = 0; i < 5; ++i) {
    // Centres five buttons on the strip: x runs -332, -166, 0, 166, 332. Together they take 5 *
    // 152 + 4 * 14 = 816 units, which just fits the 828 the strip has on a canvas 1280 wide.
    float x = (static_cast<float>(i) - 2.0f) * (width + gap);
    SceneObject& button = ui::Element(strip, "Stake" + std::to_string(kStakes[i]), Vec2(0.5f, 0.0f),
                                      Vec2(x, 48.0f), Vec2(width, 70.0f));
    ui::Picture(button, "menu/button_green.svg", true);
    ui::Clickable(button, m.OnHub(bets[i]));
    SceneObject& coin =
        ui::Element(button, "Coin", Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(36.0f));
    ui::Picture(coin, "menu/coin.svg").raycastTarget = false;
    SceneObject& amount =
        ui::Element(button, "Amount", Vec2(0.5f), Vec2(20.0f, 0.0f), Vec2(96.0f, 40.0f));
    ui::Label(amount, "Label", std::to_string(kStakes[i]),
              {.size = 28.0f, .color = screens::kMenuStyle.ink, .bold = true})
        .wrap = false;
  }
}

// --- the hub column ---

void HubButton(SceneObject& column, const std::string& name, const std::string& icon,
               const std::string& caption, float y, std::function<void()> onClick,
               const std::string& art = "menu/button_dark.svg") {
  // `y` is the button's centre measured down from the column's top. The callers go down in steps
  // of 70, which leaves 10 between buttons 60 high.
  SceneObject& button =
      ui::Element(column, name, Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(kHubWidth - 40.0f, 60.0f));
  ui::Picture(button, art, true);
  ui::Clickable(button, std::move(onClick));
  SceneObject& picture =
      ui::Element(button, "Icon", Vec2(0.0f, 0.5f), Vec2(40.0f, 0.0f), Vec2(42.0f));
  ui::Picture(picture, icon).raycastTarget = false;
  SceneObject& text = ui::Element(button, "Caption", Vec2(0.5f), Vec2(24.0f, 0.0f),
                                  Vec2(kHubWidth - 140.0f, 44.0f));
  ui::Label(text, "Label", caption,
            {.size = 24.0f,
             .alignment = TextAnchor::MiddleLeft,
             .color = screens::kMenuStyle.ink,
             .bold = true})
      .wrap = false;
}

// What is left of 720 units after the top bar, 16 of space and a margin at the bottom.
// ArrangeForTheWindow divides by it to find the hub's scale.
constexpr float kHubHeight = 720.0f - (kTopBarHeight + 16.0f + kMargin);

void BuildHubColumn(SceneObject& root, const Menu& m, CustomScript& hub, Sections& sections) {
  SceneObject& column =
      ui::Element(root, "Hub", Vec2(1.0f, 0.0f), Vec2(0.0f), Vec2(kHubWidth, 0.0f));
  auto* rt = column.GetComponent<RectTransform>();
  sections.hub = rt;
  // As tall as its buttons need (its height on the 720-unit reference screen): a taller window
  // leaves the room below it instead of an empty panel.
  rt->anchorMin = Vec2(1.0f, 1.0f);
  // Both anchors lie at the top right corner, so the size below is the real size and does not
  // stretch with the window.
  rt->anchorMax = Vec2(1.0f, 1.0f);
  rt->pivot = Vec2(1.0f, 1.0f);
  rt->anchoredPosition = Vec2(-kMargin, -(kTopBarHeight + 16.0f));
  rt->sizeDelta = Vec2(kHubWidth, kHubHeight);
  ui::Picture(column, "menu/card.svg", true);

  SceneObject& carousel = ui::Element(column, "Carousel", Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f),
                                      Vec2(kHubWidth - 40.0f, 176.0f));
  Image& picture = ui::Picture(carousel, "menu/promo_online.svg");
  // Lets each promo picture fill the frame exactly, so the carousel keeps its size when the
  // pictures differ in shape.
  picture.preserveAspect = false;
  hub.FirstImage = Ref<Image>(&picture);
  // The list starts with the picture already shown, so what the player sees agrees with the first
  // entry before any arrow is pressed.
  hub.ImageList = {Art::Load("menu/promo_online.svg"), Art::Load("menu/promo_cues.svg"),
                   Art::Load("menu/promo_cricket.svg")};
  ui::IconButton(carousel, "PreviousImage", "menu/arrow_left.svg", Vec2(0.0f, 0.5f),
                 Vec2(4.0f, 0.0f), 46.0f, m.OnHub(&CustomScript::PreviousImage));
  ui::IconButton(carousel, "NextImage", "menu/arrow_right.svg", Vec2(1.0f, 0.5f), Vec2(-4.0f, 0.0f),
                 46.0f, m.OnHub(&CustomScript::NextImage));

  // The first button's centre lies at -246 and the carousel ends at -198, which leaves 18 between
  // them. The last button ends at -556, so a sixth at the same step would need the column to reach
  // past -626.
  HubButton(column, "NewGameButton", "menu/icon_newgame.svg", "NEW GAME", -246.0f,
            m.OnHub(&CustomScript::NewGame), "menu/button_gold.svg");
  HubButton(column, "LanPlayButton", "menu/icon_lan.svg", "LAN PLAY", -316.0f,
            m.OnHub(&CustomScript::LANPLAY));
  HubButton(column, "FreeCoinsButton", "menu/icon_video.svg", "FREE COINS", -386.0f,
            m.OnHub(&CustomScript::WatchVideo));
  HubButton(column, "ShopEntryButton", "menu/icon_shop.svg", "SHOP", -456.0f,
            m.OnHub(&CustomScript::GoToShop));
  HubButton(column, "TournamentButton", "menu/trophy.svg", "TOURNAMENT", -526.0f,
            m.OnHub(&CustomScript::ComingSoonPanel));
}

void BuildFooter(SceneObject& root, const Menu& m) {
  SceneObject& more = ui::Element(root, "MoreGamesButton", Vec2(0.0f),
                                  Vec2(kMargin + 120.0f, 52.0f), Vec2(240.0f, 58.0f));
  ui::Picture(more, "menu/button_dark.svg", true);
  ui::Clickable(more, m.OnMenu(&MainMenuUI::MoreGamesBtn_OnClick));
  ui::Label(more, "Label", "MORE GAMES",
            {.size = 22.0f, .color = screens::kMenuStyle.ink, .bold = true, .margin = 6.0f});
  Ref<MainMenuUI> menu = m.menu;
  // Attached to the menu root and not to the button it switches, so its update does not depend on
  // the button being active. `arrange` stays off: the button keeps its corner, and only its
  // visibility follows the address.
  root.AddComponent<LinkButtons>().entries.push_back({Ref<SceneObject>(&more), [menu] {
                                                        const MainMenuUI* u = menu.get();
                                                        return u ? u->moreGamesUrl : std::string();
                                                      }});
}

// On the landscape window the game cards and the stakes sit left of the hub column. A window
// as tall as it is wide or taller gives them the whole width and puts the hub beneath them,
// grown to take the height left; what height is still spare goes between the sections, not
// in one band at the bottom.
void ArrangeForTheWindow(SceneObject& root, const Sections& s) {
  using Place = WindowLayout::Place;
  struct Wide {
    Place caption, options, stakes, hub;
  };
  // Records the landscape places once, as the builders left them. This must run before anything
  // else moves the sections, because each later arrangement starts from these values.
  const Wide wide{Place::Of(*s.caption), Place::Of(*s.options), Place::Of(*s.stakes),
                  Place::Of(*s.hub)};
  // The closure lives as long as the layout component, so the plain pointers of Sections are
  // turned into handles that can be tested.
  const Ref<RectTransform> caption(s.caption), options(s.options), stakes(s.stakes), hub(s.hub);
  root.AddComponent<WindowLayout>().arrange = [=](Vec2 canvas) {
    if (!caption || !options || !stakes || !hub) return;
    // Works on a copy, so the shifts below are not added up over repeated resizes, and a window
    // turned back to landscape gets its first layout again.
    Wide place = wide;
    if (canvas.y >= 1000.0f) {
      constexpr float kFooterRoom = 110.0f;  // the MORE GAMES button in the bottom corner
      const float width = canvas.x - 2.0f * kMargin;
      // The view starts one margin in; taking off two margins (48) leaves one on the right as
      // well, now that no hub stands beside it.
      place.options.sizeDelta.x = -2.0f * kMargin;
      place.stakes.sizeDelta.x = -2.0f * kMargin;
      const float hubTop = kStakesTop + kStakesHeight + 16.0f;
      const float room = canvas.y - hubTop - kFooterRoom;
      // As large as the height allows, but no wider than the space between the margins and at most
      // doubled. On a canvas 1280 wide the width would allow 1232 / 380 = 3.2, so 2 is the limit;
      // at 600 it is 552 / 380 = 1.45.
      const float scale = Clamp(room / kHubHeight, 0.6f, std::min(2.0f, width / kHubWidth));
      // Four equal shares of the spare height: above the cards, above the stakes, above the hub
      // and below it. With 80 to spare each is 20, so the sections move down by 20, 40 and 60.
      // When the hub takes the whole room the shares are 0.
      const float gap = std::max(0.0f, room - kHubHeight * scale) / 4.0f;
      place.caption.anchoredPosition.y -= gap;
      place.options.anchoredPosition.y -= gap;
      place.stakes.anchoredPosition.y -= 2.0f * gap;
      place.hub.anchorMin = place.hub.anchorMax = Vec2(0.5f, 1.0f);
      // With the pivot at the top centre, the scaled hub grows downwards and to both sides, and
      // its top edge stays where it is placed.
      place.hub.pivot = Vec2(0.5f, 1.0f);
      place.hub.anchoredPosition = Vec2(0.0f, -(hubTop + 3.0f * gap));
      place.hub.scale = scale;
    }
    // Applied for both shapes of window; skipping it for landscape would leave the sections where
    // the tall layout put them.
    place.caption.ApplyTo(*caption);
    place.options.ApplyTo(*options);
    place.stakes.ApplyTo(*stakes);
    place.hub.ApplyTo(*hub);
  };
}

// --- the panels ---

SceneObject& LoginPanel(SceneObject& canvas, const Menu& m) {
  SceneObject& card =
      ui::ModalPanel(canvas, "LoginPanel", Vec2(620.0f, 400.0f), "WELCOME TO BAIZE",
                     "Rack up, break and clear the table.\nPlay straight away as a guest.",
                     screens::kMenuStyle, true);
  // The card is the box that the contents are placed on; the panel is what gets hidden, registered
  // and returned, so that nothing of the modal stays behind.
  SceneObject& panel = ui::PanelOf(card);
  SceneObject& guest = ui::Element(card, "GuestIcon", Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(96.0f));
  ui::Picture(guest, "menu/guest.svg").raycastTarget = false;
  Ref<SceneObject> self(&panel);
  Ref<CustomScript> hub = m.hub;
  ui::CaptionButton(card, "GuestButton", "PLAY AS GUEST", Vec2(0.5f, 0.0f), Vec2(0.0f, 66.0f),
                    Vec2(320.0f, 72.0f),
                    ClosedBy(panel, m,
                             [self, hub] {
                               // The same steps run for the button and for the back key, so
                               // leaving the panel either way logs the player in as a guest. A
                               // closure made by Hide would close the panel without that.
                               AudioManager::ButtonSound();
                               if (SceneObject* o = self.get()) o->SetActive(false);
                               if (CustomScript* h = hub.get()) h->GuestLogin();
                             }),
                    screens::kMenuStyle)
      .button;
  return panel;
}

// What the welcome says of the coins is the balance the profile holds: nothing is paid here.
class BalanceLine : public Component {
 public:
  Ref<Text> label;
  // Checks at every update, so the line follows the balance and appears as soon as a profile
  // exists; until then the label stays empty. The text is assigned only when it differs.
  void OnUpdate() override {
    const PlayerInfo* profile = PlayerInfo::Instance();
    Text* text = label.get();
    if (!profile || !text) return;
    const std::string wanted =
        "You have " + Formatter::FormatAmount(profile->CoinBalance()) + " coins to play with.";
    if (text->text != wanted) text->text = wanted;
  }
};

SceneObject& AwardPanel(SceneObject& canvas, const Menu& m) {
  SceneObject& card = ui::ModalPanel(canvas, "AwardedCoinsPanel", Vec2(560.0f, 380.0f), "WELCOME",
                                     "", screens::kMenuStyle, true);
  SceneObject& panel = ui::PanelOf(card);
  SceneObject& coins =
      ui::Element(card, "CoinPile", Vec2(0.5f), Vec2(0.0f, 30.0f), Vec2(150.0f, 120.0f));
  ui::Picture(coins, "menu/coin_pile.svg").raycastTarget = false;
  SceneObject& text =
      ui::Element(card, "WelcomeLine", Vec2(0.5f), Vec2(0.0f, -62.0f), Vec2(480.0f, 40.0f));
  Text& line = ui::Label(text, "Label", "", {.size = 24.0f, .color = screens::kMenuStyle.ink});
  text.AddComponent<BalanceLine>().label = Ref<Text>(&line);
  // Both this button and the back key just hide the panel.
  ui::CaptionButton(card, "WelcomePlayButton", "LET'S PLAY", Vec2(0.5f, 0.0f), Vec2(0.0f, 62.0f),
                    Vec2(260.0f, 72.0f), ClosedBy(panel, m, Hide(panel)), screens::kMenuStyle)
      .button;
  return panel;
}

// A large choice with a picture above its caption.
void GameChoice(SceneObject& card, const std::string& name, const std::string& icon,
                const std::string& caption, const std::string& art, Color captionColor, float x,
                std::function<void()> onClick) {
  // The caption's colour is a parameter because it has to stand out on the art chosen for the
  // button: NewGamePanel pairs the green face with one ink and the gold face with another.
  SceneObject& button =
      ui::Element(card, name, Vec2(0.5f, 0.0f), Vec2(x, 124.0f), Vec2(240.0f, 150.0f));
  ui::Picture(button, art, true);
  ui::Clickable(button, std::move(onClick));
  SceneObject& picture =
      ui::Element(button, "Icon", Vec2(0.5f, 1.0f), Vec2(0.0f, -52.0f), Vec2(72.0f));
  ui::Picture(picture, icon).raycastTarget = false;
  SceneObject& text =
      ui::Element(button, "Caption", Vec2(0.5f, 0.0f), Vec2(0.0f, 36.0f), Vec2(220.0f, 40.0f));
  ui::Label(text, "Label", caption, {.size = 28.0f, .color = captionColor, .bold = true}).wrap =
      false;
}

SceneObject& NewGamePanel(SceneObject& canvas, const Menu& m) {
  SceneObject& card = ui::ModalPanel(canvas, "NewGamePanel", Vec2(640.0f, 420.0f), "NEW GAME",
                                     "What would you like to play?", screens::kMenuStyle);
  SceneObject& panel = ui::PanelOf(card);
  CloseCross(card, panel, m);
  // Pool is the game this menu already offers, so the choice only hides the panel. It uses Hide
  // directly, without ClosedBy, because the cross has already registered the panel's way back.
  GameChoice(card, "PoolButton", "menu/eight_ball.svg", "8-BALL POOL", "menu/button_green.svg",
             screens::kMenuStyle.ink, -135.0f, Hide(panel));
  GameChoice(card, "CricketButton", "menu/icon_cricket.svg", "CRICKET", "menu/button_gold.svg",
             screens::kMenuStyle.buttonInk, 135.0f, m.OnHub(&CustomScript::CricketLoad));
  return panel;
}

// Adds the sound switch, one plain entry and seven links to a LinkButtons component, which decides
// at each update which of them show and how tall the card is. The 480 given here is only the first
// height.
SceneObject& SettingsPanel(SceneObject& canvas, const Menu& m) {
  SceneObject& card = ui::ModalPanel(canvas, "SettingsPanel", Vec2(700.0f, 480.0f), "SETTINGS", "",
                                     screens::kMenuStyle);
  SceneObject& panel = ui::PanelOf(card);
  CloseCross(card, panel, m);
  LinkButtons& buttons = panel.AddComponent<LinkButtons>();
  buttons.arrange = true;
  buttons.card = Ref<RectTransform>(card.GetComponent<RectTransform>());
  // Makes one button and its entry. The place of zero is temporary, since LinkButtons sets the
  // position of every button it shows. The lambda captures locals by reference and must not be
  // kept beyond this function.
  auto add = [&](const char* name, const char* caption, std::function<void()> onClick,
                 std::function<std::string()> address) {
    Button& b = ui::CaptionButton(
                    card, name, caption, Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(290.0f, 66.0f),
                    std::move(onClick),
                    screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
                    .button;
    buttons.entries.push_back({Ref<SceneObject>(&b.sceneObject()), std::move(address)});
    return &b;
  };
  // The empty address means that the switch always shows. It is added first, so it takes slot 0,
  // with SUPPORT US beside it in slot 1.
  Button* sound = add("SoundSwitch", "SOUND: ON", m.OnMenu(&MainMenuUI::SoundBtn_OnClick), {});
  // CaptionButton gives back the button, so its text is looked up among the button's children.
  // LinkButtons then rewrites it, which makes the caption given above a starting value.
  buttons.soundCaption = Ref<Text>(sound->sceneObject().GetComponentInChildren<Text>(true));
  add("AdsButton", "SUPPORT US", m.OnHub(&CustomScript::ShowAds), {});
  // Ties a method of the hub to the hub's field that holds its address, so one loop can build the
  // buttons and no link can show because of another one's address.
  struct Link {
    const char* name;
    const char* caption;
    void (CustomScript::*fn)();
    std::string CustomScript::*url;
  };
  const Link links[] = {
      {"ShareButton", "SHARE", &CustomScript::Share, &CustomScript::storePageUrl},
      {"RateButton", "RATE US", &CustomScript::RateUs, &CustomScript::rateUsUrl},
      {"DeveloperButton", "OUR GAMES", &CustomScript::MoreGames, &CustomScript::developerPageUrl},
      {"PrivacyButton", "PRIVACY", &CustomScript::PrivacyPloicy, &CustomScript::privacyPolicyUrl},
      {"FacebookButton", "FACEBOOK", &CustomScript::OpenFacebook, &CustomScript::facebookUrl},
      {"GmailButton", "GMAIL", &CustomScript::Gmail, &CustomScript::gmailUrl},
      {"CricketNewsButton", "LIVE CRICKET", &CustomScript::LiveCricket,
       &CustomScript::cricketScheduleUrl},
  };
  for (const Link& link : links) {
    Ref<CustomScript> hub = m.hub;
    // Copied out of the table so that the closure does not refer to `link`, which ends with this
    // function.
    std::string CustomScript::*url = link.url;
    // Reads the field through the hub at each call instead of copying the string, so an address
    // changed later still takes effect.
    add(link.name, link.caption, m.OnHub(link.fn), [hub, url] {
      const CustomScript* h = hub.get();
      return h ? h->*url : std::string();
    });
  }
  return panel;
}

SceneObject& ComingSoonPanel(SceneObject& canvas, const Menu& m) {
  SceneObject& card =
      ui::ModalPanel(canvas, "ComingSoonPanel", Vec2(560.0f, 390.0f), "COMING SOON",
                     "Tournaments are on their way.\nCheck back soon!", screens::kMenuStyle);
  SceneObject& panel = ui::PanelOf(card);
  SceneObject& cup = ui::Element(card, "Trophy", Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(96.0f));
  ui::Picture(cup, "menu/trophy.svg").raycastTarget = false;
  // This panel has no cross, so OK is what registers its way back.
  ui::CaptionButton(card, "OkButton", "OK", Vec2(0.5f, 0.0f), Vec2(0.0f, 56.0f),
                    Vec2(200.0f, 66.0f), ClosedBy(panel, m, Hide(panel)), screens::kMenuStyle)
      .button;
  return panel;
}

// A note along the top, not a modal: the menu stays usable under it.
SceneObject& GuestPanel(SceneObject& canvas) {
  // Takes no Menu because it has no button and registers no way back: the back key passes it by
  // and goes to the panels that do.
  SceneObject& note = ui::Element(canvas, "GuestLoginPanel", Vec2(0.5f, 1.0f), Vec2(0.0f, -150.0f),
                                  Vec2(460.0f, 70.0f));
  ui::Picture(note, "menu/pill.svg", true).raycastTarget = false;
  SceneObject& icon = ui::Element(note, "Icon", Vec2(0.0f, 0.5f), Vec2(44.0f, 0.0f), Vec2(46.0f));
  ui::Picture(icon, "menu/guest.svg").raycastTarget = false;
  SceneObject& text = ui::Element(note, "Text", Vec2(0.5f), Vec2(24.0f, 0.0f), Vec2(360.0f, 44.0f));
  ui::Label(text, "Label", "Signed in as a guest",
            {.size = 24.0f, .color = screens::kMenuStyle.ink, .bold = true});
  // Hidden last, once its contents are in place; the hub gets it as the GUEST_LOGIN panel and
  // decides when it shows.
  note.SetActive(false);
  return note;
}

// The loading panel's way back calls off what was waiting behind it, the menu's and the hub's.
std::function<void()> LoadingBack(const Menu& m) {
  // Calls both cancel methods because the panel is shared by the menu and the hub, and this
  // closure does not know which of them is waiting. Unlike Hide, it does not switch the panel off
  // itself.
  Ref<MainMenuUI> menu = m.menu;
  Ref<CustomScript> hub = m.hub;
  return [menu, hub] {
    AudioManager::ButtonSound();
    if (MainMenuUI* ui = menu.get()) ui->CancelLoading();
    if (CustomScript* h = hub.get()) h->CancelLoading();
  };
}

// The loading panel has a way back, for a player who would rather not wait. It covers the
// screen and takes every press while it is up, so the buttons beneath cannot be pressed again:
// each press schedules its own call, and a second one would start a second match.
SceneObject& LoadingPanel(SceneObject& canvas, const Menu& m) {
  SceneObject& panel = ui::Fill(canvas, "LoadingPanel");
  panel.AddComponent<Image>().color = Color(0.02f, 0.07f, 0.06f, 0.9f);
  SceneObject& ring = ui::Element(panel, "Ring", Vec2(0.5f), Vec2(0.0f, 30.0f), Vec2(120.0f));
  Image& fill = ui::Picture(ring, "menu/loading_ring.svg");
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Radial360;
  fill.raycastTarget = false;
  Animator& spin = ring.AddComponent<Animator>();
  // Unscaled time keeps the ring turning even when the game's time is slowed or stopped.
  spin.updateMode = AnimatorUpdateMode::UnscaledTime;
  AnimationClip clip("Spin");
  clip.loop = true;
  // Fills the ring from empty to full in 1.2 seconds, easing at both ends; the clip loops, so it
  // then starts again from empty.
  clip.Curve("", AnimProperty::FillAmount, AnimationCurve::EaseInOut(0.0f, 0.0f, 1.2f, 1.0f));
  spin.AddClip(clip);
  spin.Play("Spin");
  SceneObject& ball = ui::Element(ring, "Ball", Vec2(0.5f), Vec2(0.0f), Vec2(64.0f));
  ui::Picture(ball, "menu/eight_ball.svg").raycastTarget = false;
  SceneObject& text =
      ui::Element(panel, "Text", Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(400.0f, 44.0f));
  ui::Label(text, "Label", "LOADING...",
            {.size = 30.0f, .color = screens::kMenuStyle.ink, .bold = true});
  // The only button on the panel, and through ClosedBy also what the back key does while loading
  // is shown.
  ui::CaptionButton(panel, "BackButton", "BACK", Vec2(0.5f, 0.0f), Vec2(0.0f, 70.0f),
                    Vec2(200.0f, 60.0f), ClosedBy(panel, m, LoadingBack(m)),
                    screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
      .button;
  panel.SetActive(false);
  return panel;
}

SceneObject& ResultPanel(SceneObject& canvas, const Menu& m) {
  SceneObject& card = ui::ModalPanel(
      canvas, "ResultPanel", Vec2(680.0f, 420.0f), "TABLE STAKES",
      "Each table needs its stake in coins.\nTry a lower stake, or top up in the shop.",
      screens::kMenuStyle);
  SceneObject& panel = ui::PanelOf(card);
  SceneObject& coin = ui::Element(card, "Coin", Vec2(0.5f), Vec2(0.0f, -24.0f), Vec2(80.0f));
  ui::Picture(coin, "menu/coin.svg").raycastTarget = false;
  // Opens the shop without closing this panel or registering a way back; OK does both of those, so
  // the panel is still there unless the hub's method hides it.
  ui::CaptionButton(card, "ShopButton", "COIN SHOP", Vec2(0.5f, 0.0f), Vec2(-130.0f, 60.0f),
                    Vec2(220.0f, 66.0f), m.OnHub(&CustomScript::ShopCoins),
                    screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
      .button;
  ui::CaptionButton(card, "OkButton", "OK", Vec2(0.5f, 0.0f), Vec2(130.0f, 60.0f),
                    Vec2(220.0f, 66.0f), ClosedBy(panel, m, Hide(panel)), screens::kMenuStyle)
      .button;
  return panel;
}

}  // namespace

// The order matters: first the two components and the handles in `m`, then the menu's sections,
// their arrangement, and last the panels from the lowest to the topmost.
void BuildMainMenuScene() {
  Instantiate(Loader::Prefab());
  // A match is the likeliest next screen: its table picture takes a while to draw on the CPU.
  if (!Engine::Get().headless()) Table::PreparePictureOfSelectedTable();
  ui::ScreenCamera(screens::kMenuStyle);

  // Must be complete before the first builder is called. The closures copy its handles when they
  // are made, so a button built earlier would keep an empty one and do nothing when pressed.
  Menu m;
  SceneObject& screen = CreateObject("MainMenu");
  MainMenuUI& ui = screen.AddComponent<MainMenuUI>();
  CustomScript& hub = screen.AddComponent<CustomScript>();
  ui.avatarsList = AvatarsList::Load().value_or(AvatarsList{});
  const LinkSettings links = LinkSettings::Load();
  // The addresses go to the component whose methods open them. The link buttons read them from
  // there, so a button's visibility and its action depend on the same field.
  ui.moreGamesUrl = links.moreGamesUrl;
  hub.storePageUrl = links.storePageUrl;
  hub.rateUsUrl = links.rateUsUrl;
  hub.developerPageUrl = links.developerPageUrl;
  hub.privacyPolicyUrl = links.privacyPolicyUrl;
  hub.cricketScheduleUrl = links.cricketScheduleUrl;
  hub.facebookUrl = links.facebookUrl;
  hub.gmailUrl = links.gmailUrl;
  m.menu = Ref<MainMenuUI>(&ui);
  m.hub = Ref<CustomScript>(&hub);
  // Needed before any panel is built, because ClosedBy uses this pointer without testing it.
  m.back = &screen.AddComponent<BackKeyHandler>();

  SceneObject& canvas = ui::Canvas("MainMenuCanvas");
  m.canvas = &canvas;
  ui::Backdrop(canvas, Art::Load("menu/background.svg"));

  // The sections share this root, while the panels hang directly from the canvas. The menu can
  // thus be switched off as a whole without taking a panel with it.
  SceneObject& menuRoot = ui::Fill(canvas, "Menu");
  ui.Menu = Ref<SceneObject>(&menuRoot);
  BuildTopBar(menuRoot, m, ui);
  Sections sections;
  BuildOptions(menuRoot, m, ui, sections);
  BuildStakes(menuRoot, m, sections);
  BuildHubColumn(menuRoot, m, hub, sections);
  BuildFooter(menuRoot, m);
  // Comes after the three builders that fill `sections` and before any layout has moved them.
  ArrangeForTheWindow(menuRoot, sections);

  // Panels above the menu, in the order they stack.
  hub.CustomPanels[CustomScript::NEW_GAME] = Ref<SceneObject>(&NewGamePanel(canvas, m));
  hub.CustomPanels[CustomScript::SETTINGS] = Ref<SceneObject>(&SettingsPanel(canvas, m));
  hub.CustomPanels[CustomScript::COMING_SOON] = Ref<SceneObject>(&ComingSoonPanel(canvas, m));
  hub.CustomPanels[CustomScript::RESULT] = Ref<SceneObject>(&ResultPanel(canvas, m));
  ui.AwardedCoins = Ref<SceneObject>(&AwardPanel(canvas, m));
  ui.Loginpanel = Ref<SceneObject>(&LoginPanel(canvas, m));
  hub.CustomPanels[CustomScript::GUEST_LOGIN] = Ref<SceneObject>(&GuestPanel(canvas));
  // One panel serves two owners: the hub finds it under LOADING and the menu through LoadingPanel.
  // Either can show it, which is why its way back cancels both.
  SceneObject& loading = LoadingPanel(canvas, m);
  hub.CustomPanels[CustomScript::LOADING] = Ref<SceneObject>(&loading);
  ui.LoadingPanel = Ref<SceneObject>(&loading);
  // Built after the panels on the same canvas, so a notice is not covered by one that is open.
  hub.toast = SaveNotice::Build(canvas).toast;
  // Autoplay goes on to a match the computer plays on both sides.
  screen.AddComponent<AutoplayStep>().step = m.OnMenu(&MainMenuUI::PassNPlayBtn_OnClick);
  // The pop-up comes above every panel; its OK is the only way on from it.
  m.back->Add(PopupShown, [] {
    // The manager is looked up at the moment of the press and not captured, so the closure holds
    // nothing that could have gone by then.
    AudioManager::ButtonSound();
    if (PopupManager* popups = PopupManager::Instance()) popups->HidePopup();
  });
}
