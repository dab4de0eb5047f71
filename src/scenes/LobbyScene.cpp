/*
 * Builds two screens from code: the lobby of the local network, and the pre-game screen laid over
 * the match. Each builder makes a canvas, hangs pictures, labels and buttons on it, and stores
 * references to those pieces in the screen's own component (LobbyUI_LAN or PreGameUI), which
 * drives them afterwards. Button presses reach that component through Ref handles that are tested
 * at the moment of the press. Both screens also carry a WindowLayout whose function re-computes
 * sizes and places from the canvas size it is given, so the positions set while building are only
 * the starting ones.
 */
#include "scenes/LobbyScene.h"

#include <algorithm>

#include "network/LanGameItem.h"
#include "network/LobbyUI_LAN.h"
#include "network/MatchMakerPlayerUI.h"
#include "network/NetworkDiscovery_LAN.h"
#include "network/PreGameUI.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkManager.h"
#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "profile/AvatarsList.h"
#include "screens/BackKeyHandler.h"
#include "screens/Loader.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/WindowLayout.h"
#include "screens/ScreenStyles.h"
#include "screens/Toast.h"

namespace ui = engine::ui;

using namespace engine;

namespace {

// The row template, the scroll view and the window arrangement all measure with these three, so a
// change here moves them together.
constexpr float kListWidth = 760.0f;
constexpr float kRowHeight = 84.0f;
constexpr float kRowGap = 10.0f;
// As many rows as the card shows.
constexpr int kRowsShown = 4;

// The template's function fills an empty row object: strip, host name and JOIN. On the 760-unit
// row the name covers 30 to 490 and JOIN 580 to 740, so a wider name box has 90 units to grow into
// before the two meet.
Template GameItemPrefab() {
  return {"LanGame", [](SceneObject& row) {
            row.AddComponent<RectTransform>().sizeDelta = Vec2(kListWidth, kRowHeight);
            // The strip is decoration and takes no pointer hits itself; JOIN is the part of the
            // row to press.
            ui::Picture(row, "menu/strip.svg", true).raycastTarget = false;
            LanGameItem& item = row.AddComponent<LanGameItem>();
            SceneObject& name =
                ui::Element(row, "Name", Vec2(0.0f, 0.5f), Vec2(260.0f, 0.0f), Vec2(460.0f, 60.0f));
            item.nameTxt = Ref<Text>(&ui::Label(name, "Label", "",
                                                {.size = 30.0f,
                                                 .alignment = TextAnchor::MiddleLeft,
                                                 .color = screens::kMenuStyle.ink,
                                                 .bold = true}));
            // The closure keeps a Ref, not a plain pointer, because the row may be gone by the
            // time a press is handled; the press then does nothing.
            Ref<LanGameItem> self(&item);
            ui::CaptionButton(
                row, "JoinButton", "JOIN", Vec2(1.0f, 0.5f), Vec2(-100.0f, 0.0f),
                Vec2(160.0f, 60.0f),
                [self] {
                  if (self) self->JoinBtn_OnClick();
                },
                screens::kMenuStyle)
                .button;
          }};
}

// The discovery service on an object of its own: a host's announcement outlives the lobby on
// it, and ending the announcement destroys that object and nothing else.
NetworkDiscovery_LAN& Discovery() {
  // A new object is made at each call, so call this once for each lobby that is built.
  return CreateObject("NetworkDiscovery").AddComponent<NetworkDiscovery_LAN>();
}

}  // namespace

// Makes the fixed parts first (port, camera, title), then the lobby component, then the list,
// message and buttons that are handed to that component or call it.
void BuildLobbyScene() {
  Instantiate(Loader::Prefab());
  // Announced and hosted on the command line's game port (the layer's 7777 by default).
  if (NetworkManager* manager = NetworkManager::Instance())
    manager->networkPort = LaunchOptions::Current().port;
  ui::ScreenCamera(screens::kMenuStyle);
  SceneObject& canvas = ui::Canvas("LobbyCanvas");
  ui::Backdrop(canvas, Art::Load("menu/background.svg"));
  SceneObject& title =
      ui::Element(canvas, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -62.0f), Vec2(700.0f, 64.0f));
  ui::Label(title, "Label", "LAN MATCH",
            {.size = 44.0f, .color = screens::kMenuStyle.accent, .bold = true});
  SceneObject& hint =
      ui::Element(canvas, "Hint", Vec2(0.5f, 1.0f), Vec2(0.0f, -112.0f), Vec2(800.0f, 30.0f));
  ui::Label(hint, "Label", "Games on your network",
            {.size = 22.0f, .color = screens::kMenuStyle.mutedInk});

  SceneObject& screen = CreateObject("LobbyUI");
  LobbyUI_LAN& lobby = screen.AddComponent<LobbyUI_LAN>();
  lobby.networkDiscovery = Ref<NetworkDiscovery_LAN>(&Discovery());
  lobby.gameItemPrefab = GameItemPrefab();

  // Four rows and the three gaps between them: 4 * 84 + 3 * 10 = 366. The arrangement below uses
  // it as the least height of the list.
  constexpr float listHeight = kRowsShown * kRowHeight + (kRowsShown - 1) * kRowGap;
  // The extra 60 in both directions leaves a border of 30 around the list, which starts 30 below
  // the card's top edge. The arrangement has to add the same 60 when it resizes the card.
  SceneObject& card = ui::Element(canvas, "GamesCard", Vec2(0.5f), Vec2(0.0f, 10.0f),
                                  Vec2(kListWidth + 60.0f, listHeight + 60.0f));
  ui::Picture(card, "menu/card.svg", true);
  // More games than the card holds scroll: every game announced can be reached and joined.
  ScrollRect& games = ui::VerticalScrollView(card, "Games", Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f),
                                             Vec2(kListWidth, listHeight), kRowGap);
  // The holder is the scrolling content, not the view around it: rows put under the view itself
  // would not move with the list.
  lobby.gamesHolder = Ref<SceneObject>(&games.content->sceneObject());
  // A taller window shows more of the list, in whole rows, between the title and the buttons.
  const Ref<RectTransform> cardRect(card.GetComponent<RectTransform>());
  const Ref<RectTransform> view(games.GetComponent<RectTransform>());
  // Sets the card's and the view's heights together from the canvas height. On a canvas 1000 high
  // the room is 1000 - 320 - 60 = 620, enough for six rows with their gaps (554) but not for seven
  // (648).
  card.AddComponent<WindowLayout>().arrange = [cardRect, view, listHeight](Vec2 size) {
    if (!cardRect || !view) return;
    constexpr float kAboveAndBelow = 2.0f * 160.0f;  // the title and hint, the buttons
    // The lower bound keeps four rows on a short window: at 720 the sum gives 340, so 366 is used
    // instead.
    const float room = std::max(listHeight, size.y - kAboveAndBelow - 60.0f);
    const float height = WindowLayout::WholeRows(room, kRowHeight, kRowGap, kRowsShown);
    cardRect->sizeDelta.y = height + 60.0f;
    view->sizeDelta.y = height;
  };
  // Lies over the middle of the card, where rows would stand, and starts empty so that nothing
  // shows until a text is set.
  SceneObject& message = ui::Element(card, "Message", Vec2(0.5f), Vec2(0.0f), Vec2(700.0f, 60.0f));
  lobby.msgTxt = Ref<Text>(
      &ui::Label(message, "Label", "", {.size = 30.0f, .color = screens::kMenuStyle.mutedInk}));

  Ref<LobbyUI_LAN> self(&lobby);
  // One closure serves both the back key and the BACK button, so the two ways out cannot drift
  // apart.
  auto back = [self] {
    if (self) self->BackBtn_OnClick();
  };
  screen.AddComponent<BackKeyHandler>().Add(back);
  ui::CaptionButton(canvas, "BackButton", "BACK", Vec2(0.5f, 0.0f), Vec2(-150.0f, 76.0f),
                    Vec2(240.0f, 72.0f), back,
                    screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
      .button;
  ui::CaptionButton(
      canvas, "HostButton", "HOST", Vec2(0.5f, 0.0f), Vec2(150.0f, 76.0f), Vec2(240.0f, 72.0f),
      [self] {
        if (self) self->HostBtn_OnClick();
      },
      screens::kMenuStyle)
      .button;
}

namespace {

// The panel's height also feeds the stacking sum in BuildPreGameScreen. With the width of 360 and
// centres at -260 and 260, the panels leave 160 units between them for the 120-unit "VS".
constexpr float kPanelWidth = 360.0f;
constexpr float kPanelHeight = 400.0f;

// Builds one player's card and gives back its component with the picture, name, sounds and
// winner's pieces already connected. `x` is the card's offset from the middle of the parent; the
// window arrangement overwrites it later.
MatchMakerPlayerUI& LobbyPlayerPanel(SceneObject& parent, const std::string& name, float x,
                                     const AvatarsList& avatars) {
  SceneObject& panel =
      ui::Element(parent, name, Vec2(0.5f), Vec2(x, 0.0f), Vec2(kPanelWidth, kPanelHeight));
  ui::Picture(panel, "menu/card.svg", true);
  // Made inactive so that the panel takes its settings before it is created.
  panel.SetActive(false);
  MatchMakerPlayerUI& ui = panel.AddComponent<MatchMakerPlayerUI>();
  ui.avatarsList = avatars;
  ui.tickSound = AudioClips::ClockTick();
  ui.matchFoundSound = AudioClips::MatchFound();
  ui.audioSrc = Ref<AudioSource>(&panel.AddComponent<AudioSource>());

  SceneObject& frame =
      ui::Element(panel, "Avatar", Vec2(0.5f, 1.0f), Vec2(0.0f, -140.0f), Vec2(200.0f));
  ui::Picture(frame, "menu/avatar_frame.svg");
  // The picture is inset by 14 on each side of the 200-unit frame, which leaves it 172 units
  // square.
  SceneObject& picture = ui::Fill(frame, "Picture", 14.0f, 14.0f, 14.0f, 14.0f);
  ui.avatarImg = Ref<Image>(&ui::Picture(picture, "avatars/player.svg"));
  SceneObject& label = ui::Element(panel, "Name", Vec2(0.5f, 1.0f), Vec2(0.0f, -276.0f),
                                   Vec2(kPanelWidth - 30.0f, 44.0f));
  ui.nameTxt = Ref<Text>(&ui::Label(
      label, "Label", "", {.size = 30.0f, .color = screens::kMenuStyle.ink, .bold = true}));

  // The winner's mark: a trophy and, in a match with a prize, the prize line.
  SceneObject& trophy =
      ui::Element(panel, "Trophy", Vec2(0.5f, 1.0f), Vec2(0.0f, -12.0f), Vec2(84.0f));
  ui::Picture(trophy, "menu/trophy.svg");
  SceneObject& winner = ui::Element(panel, "Winner", Vec2(0.5f, 0.0f), Vec2(0.0f, 78.0f),
                                    Vec2(kPanelWidth - 30.0f, 36.0f));
  ui::Label(winner, "Label", "WINNER",
            {.size = 28.0f, .color = screens::kMenuStyle.accent, .bold = true});
  SceneObject& prize = ui::Element(panel, "Prize", Vec2(0.5f, 0.0f), Vec2(0.0f, 36.0f),
                                   Vec2(kPanelWidth - 30.0f, 34.0f));
  SceneObject& coin = ui::Element(prize, "Coin", Vec2(0.5f), Vec2(-70.0f, 0.0f), Vec2(30.0f));
  ui::Picture(coin, "menu/coin.svg");
  SceneObject& value =
      ui::Element(prize, "Value", Vec2(0.5f), Vec2(20.0f, 0.0f), Vec2(140.0f, 34.0f));
  ui.prizeValueTxt = Ref<Text>(&ui::Label(value, "Label", "",
                                          {.size = 26.0f,
                                           .alignment = TextAnchor::MiddleLeft,
                                           .color = screens::kMenuStyle.accent,
                                           .bold = true}));
  ui.prizeHolder = Ref<SceneObject>(&prize);
  // The prize line can be reached in two ways: alone through prizeHolder, and together with the
  // trophy and the WINNER label through this list. Keep both in mind when switching it on or off.
  ui.winningElements = {Ref<SceneObject>(&trophy), Ref<SceneObject>(&winner),
                        Ref<SceneObject>(&prize)};
  // Has to come after the last reference is set: the component is created on activation and would
  // otherwise start with some of its pieces empty.
  panel.SetActive(true);
  return ui;
}

}  // namespace

// Builds the backdrop, the two player panels, the coin row, the status line and BACK under one
// full-size object that carries the PreGameUI component, and returns that component.
PreGameUI& BuildPreGameScreen() {
  // Above the match screen's own canvases, below the pop-ups.
  SceneObject& canvas = ui::Canvas("PreGameCanvas", 50);
  SceneObject& screen = ui::Fill(canvas, "PreGameUI");
  ui::Backdrop(screen, Art::Load("menu/background.svg"));
  PreGameUI& ui = screen.AddComponent<PreGameUI>();
  // Loaded once and given to both panels; if the list cannot be loaded, both work with an empty
  // one.
  const AvatarsList avatars = AvatarsList::Load().value_or(AvatarsList{});
  ui.thisPlayerUI =
      Ref<MatchMakerPlayerUI>(&LobbyPlayerPanel(screen, "ThisPlayer", -260.0f, avatars));
  ui.otherPlayerUI =
      Ref<MatchMakerPlayerUI>(&LobbyPlayerPanel(screen, "OtherPlayer", 260.0f, avatars));
  SceneObject& versus = ui::Element(screen, "Versus", Vec2(0.5f), Vec2(0.0f), Vec2(120.0f, 80.0f));
  ui::Label(versus, "Label", "VS",
            {.size = 56.0f, .color = screens::kMenuStyle.accent, .bold = true});
  // Side by side on a landscape window; on a square or upright one the two players stand one
  // above the other, grown to the height between the stakes' coins and Back.
  const Ref<RectTransform> mine(ui.thisPlayerUI->GetComponent<RectTransform>());
  const Ref<RectTransform> theirs(ui.otherPlayerUI->GetComponent<RectTransform>());
  const Ref<RectTransform> vs(versus.GetComponent<RectTransform>());
  // Works from the canvas size alone, starting from the side-by-side values each time, so a window
  // turned back to landscape gets them again.
  screen.AddComponent<WindowLayout>().arrange = [mine, theirs, vs](Vec2 size) {
    if (!mine || !theirs || !vs) return;
    constexpr float kVersusRoom = 120.0f;
    constexpr float kCoinsAndBack = 2.0f * 180.0f;
    float scale = 1.0f;
    Vec2 offset(260.0f, 0.0f);
    if (size.y >= 1000.0f) {
      const float stack = 2.0f * kPanelHeight + kVersusRoom;
      // Scales the stack of two panels and the "VS" room (2 * 400 + 120 = 920) to the height left
      // after 360 for the coins and BACK. At 1280 that is 920 / 920 = 1; from 2200 up the scale
      // stays at 2.
      scale = std::clamp((size.y - kCoinsAndBack) / stack, 0.6f, 2.0f);
      // Half the distance between the panel centres, negative so that this player comes out on
      // top: at scale 1 the offset is -260, which puts this player at +260 and the other at -260.
      offset = Vec2(0.0f, -(kPanelHeight + kVersusRoom) * 0.5f * scale);
    }
    mine->anchoredPosition = -offset;
    theirs->anchoredPosition = offset;
    for (RectTransform* panel : {mine.get(), theirs.get(), vs.get()})
      panel->transform().SetLocalScale(Vec3(scale, scale, 1.0f));
  };

  // The coin icons of the stakes, in a row above the panels.
  for (std::size_t i = 0; i < PreGameUI::STAKES.size(); ++i) {
    // Index 2 stands on the centre line and its neighbours 64 apart, so index 0 lands at -128. A
    // different number of stakes needs another middle index.
    const float x = (static_cast<float>(i) - 2.0f) * 64.0f;
    SceneObject& icon = ui::Element(screen, "Coin" + std::to_string(PreGameUI::STAKES[i]),
                                    Vec2(0.5f, 1.0f), Vec2(x, -56.0f), Vec2(52.0f));
    ui::Picture(icon, "menu/coin.svg");
    // Each coin says which stake it is.
    SceneObject& amount =
        ui::Element(icon, "Amount", Vec2(0.5f, 0.0f), Vec2(0.0f, -14.0f), Vec2(64.0f, 24.0f));
    ui::Label(amount, "Label", std::to_string(PreGameUI::STAKES[i]),
              {.size = 20.0f, .color = screens::kMenuStyle.accent, .bold = true});
    // Coins start hidden. Coins[i] belongs to STAKES[i], so both arrays must keep the same order
    // and length.
    icon.SetActive(false);
    ui.Coins[i] = Ref<SceneObject>(&icon);
  }
  // What the screen is doing while it waits, between the panels and BACK; its notices (what
  // comes instead of an opponent) take the same place.
  SceneObject& status = ui::Element(screen, "Status", Vec2(0.5f, 0.0f), Vec2(0.0f, 138.0f),
                                    Vec2(900.0f, 40.0f));
  ui.statusTxt = Ref<Text>(&ui::Label(
      status, "Label", "", {.size = 26.0f, .color = screens::kMenuStyle.ink, .bold = true}));
  Toast& notice = Toast::Build(screen);
  // Moves the notice from where Toast::Build put it to the status line's place, 138 above the
  // bottom edge. Both anchors are set to the same point, so the offset is measured from there
  // whatever the window's width.
  if (auto* rect = notice.sceneObject().GetComponent<engine::RectTransform>()) {
    rect->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
    rect->anchoredPosition = Vec2(0.0f, 138.0f);
  }
  ui.toast = Ref<Toast>(&notice);
  Ref<PreGameUI> self(&ui);
  ui::CaptionButton(
      screen, "BackButton", "BACK", Vec2(0.5f, 0.0f), Vec2(0.0f, 76.0f), Vec2(240.0f, 72.0f),
      [self] {
        if (self) self->BackBtn_OnClick();
      },
      screens::kMenuStyle.WithButton("menu/button_dark.svg", screens::kMenuStyle.ink))
      .button;
  return ui;
}
