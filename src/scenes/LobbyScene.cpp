#include "scenes/LobbyScene.h"

#include "network/LanGameItem.h"
#include "network/LobbyUI_LAN.h"
#include "network/MatchMakerPlayerUI.h"
#include "network/NetworkDiscovery_LAN.h"
#include "network/PreGameUI.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "profile/AvatarsList.h"
#include "screens/BackKeyHandler.h"
#include "screens/Loader.h"
#include "screens/MenuKit.h"

using namespace engine;

namespace {

constexpr float kListWidth = 760.0f;
constexpr float kRowHeight = 84.0f;
constexpr float kRowGap = 10.0f;
// As many rows as the card shows.
constexpr int kRowsShown = 4;

Template GameItemPrefab() {
  return {"LanGame", [](SceneObject& row) {
            row.AddComponent<RectTransform>().sizeDelta = Vec2(kListWidth, kRowHeight);
            MenuKit::Picture(row, "menu/strip.svg", true).raycastTarget = false;
            LanGameItem& item = row.AddComponent<LanGameItem>();
            SceneObject& name = MenuKit::Element(row, "Name", Vec2(0.0f, 0.5f),
                                                 Vec2(260.0f, 0.0f), Vec2(460.0f, 60.0f));
            item.nameTxt = Ref<Text>(&MenuKit::Label(name, "", 30.0f, TextAnchor::MiddleLeft,
                                                     MenuKit::kInk, true));
            Ref<LanGameItem> self(&item);
            MenuKit::CaptionButton(row, "JoinButton", "JOIN", Vec2(1.0f, 0.5f),
                                   Vec2(-100.0f, 0.0f), Vec2(160.0f, 60.0f), [self] {
                                     if (self) self->JoinBtn_OnClick();
                                   });
          }};
}

// The discovery service on an object of its own: a host's announcement outlives the lobby on
// it, and ending the announcement destroys that object and nothing else.
NetworkDiscovery_LAN& Discovery() {
  return CreateObject("NetworkDiscovery").AddComponent<NetworkDiscovery_LAN>();
}

}  // namespace

void BuildLobbyScene() {
  Instantiate(Loader::Prefab());
  MenuKit::MenuCamera();
  SceneObject& canvas = MenuKit::MenuCanvas("LobbyCanvas");
  MenuKit::Backdrop(canvas, Art::Load("menu/background.svg"));
  SceneObject& title =
      MenuKit::Element(canvas, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -62.0f), Vec2(700.0f, 64.0f));
  MenuKit::Label(title, "LAN MATCH", 44.0f, TextAnchor::MiddleCenter, MenuKit::kGold, true);
  SceneObject& hint = MenuKit::Element(canvas, "Hint", Vec2(0.5f, 1.0f), Vec2(0.0f, -112.0f),
                                       Vec2(800.0f, 30.0f));
  MenuKit::Label(hint, "Games on your network", 22.0f, TextAnchor::MiddleCenter,
                 MenuKit::kMutedInk);

  SceneObject& screen = CreateObject("LobbyUI");
  LobbyUI_LAN& lobby = screen.AddComponent<LobbyUI_LAN>();
  lobby.networkDiscovery = Ref<NetworkDiscovery_LAN>(&Discovery());
  lobby.gameItemPrefab = GameItemPrefab();

  const float listHeight = kRowsShown * kRowHeight + (kRowsShown - 1) * kRowGap;
  SceneObject& card = MenuKit::Element(canvas, "GamesCard", Vec2(0.5f), Vec2(0.0f, 10.0f),
                                       Vec2(kListWidth + 60.0f, listHeight + 60.0f));
  MenuKit::Picture(card, "menu/card.svg", true);
  SceneObject& holder = MenuKit::Filling(card, "Games", 30.0f, 30.0f, 30.0f, 30.0f);
  // More games than the card holds: the first ones show, the rest are cut off at its edge.
  holder.AddComponent<RectMask2D>();
  auto& column = holder.AddComponent<VerticalLayoutGroup>();
  column.spacing = kRowGap;
  column.childAlignment = TextAnchor::UpperCenter;
  lobby.gamesHolder = Ref<SceneObject>(&holder);
  SceneObject& message = MenuKit::Element(card, "Message", Vec2(0.5f), Vec2(0.0f), Vec2(700.0f, 60.0f));
  lobby.msgTxt = Ref<Text>(&MenuKit::Label(message, "", 30.0f, TextAnchor::MiddleCenter,
                                           MenuKit::kMutedInk));

  Ref<LobbyUI_LAN> self(&lobby);
  auto back = [self] {
    if (self) self->BackBtn_OnClick();
  };
  screen.AddComponent<BackKeyHandler>().Add(back);
  MenuKit::CaptionButton(canvas, "BackButton", "BACK", Vec2(0.5f, 0.0f), Vec2(-150.0f, 76.0f),
                         Vec2(240.0f, 72.0f), back, "menu/button_dark.svg", MenuKit::kInk);
  MenuKit::CaptionButton(canvas, "HostButton", "HOST", Vec2(0.5f, 0.0f), Vec2(150.0f, 76.0f),
                         Vec2(240.0f, 72.0f), [self] {
                           if (self) self->HostBtn_OnClick();
                         });
}

namespace {

constexpr float kPanelWidth = 360.0f;
constexpr float kPanelHeight = 400.0f;

MatchMakerPlayerUI& PlayerPanel(SceneObject& parent, const std::string& name, float x,
                                const AvatarsList& avatars) {
  SceneObject& panel = MenuKit::Element(parent, name, Vec2(0.5f), Vec2(x, 0.0f),
                                        Vec2(kPanelWidth, kPanelHeight));
  MenuKit::Picture(panel, "menu/card.svg", true);
  // Made inactive so that the panel takes its settings before it is created.
  panel.SetActive(false);
  MatchMakerPlayerUI& ui = panel.AddComponent<MatchMakerPlayerUI>();
  ui.avatarsList = avatars;
  ui.tickSound = AudioClips::ClockTick();
  ui.matchFoundSound = AudioClips::MatchFound();
  ui.audioSrc = Ref<AudioSource>(&panel.AddComponent<AudioSource>());

  SceneObject& frame = MenuKit::Element(panel, "Avatar", Vec2(0.5f, 1.0f), Vec2(0.0f, -140.0f),
                                        Vec2(200.0f));
  MenuKit::Picture(frame, "menu/avatar_frame.svg");
  SceneObject& picture = MenuKit::Filling(frame, "Picture", 14.0f, 14.0f, 14.0f, 14.0f);
  ui.avatarImg = Ref<Image>(&MenuKit::Picture(picture, "avatars/player.svg"));
  SceneObject& label = MenuKit::Element(panel, "Name", Vec2(0.5f, 1.0f), Vec2(0.0f, -276.0f),
                                        Vec2(kPanelWidth - 30.0f, 44.0f));
  ui.nameTxt = Ref<Text>(&MenuKit::Label(label, "", 30.0f, TextAnchor::MiddleCenter, MenuKit::kInk, true));

  // The winner's mark: a trophy and, in a match with a prize, the prize line.
  SceneObject& trophy = MenuKit::Element(panel, "Trophy", Vec2(0.5f, 1.0f), Vec2(0.0f, -12.0f),
                                         Vec2(84.0f));
  MenuKit::Picture(trophy, "menu/trophy.svg");
  SceneObject& winner = MenuKit::Element(panel, "Winner", Vec2(0.5f, 0.0f), Vec2(0.0f, 78.0f),
                                         Vec2(kPanelWidth - 30.0f, 36.0f));
  MenuKit::Label(winner, "WINNER", 28.0f, TextAnchor::MiddleCenter, MenuKit::kGold, true);
  SceneObject& prize = MenuKit::Element(panel, "Prize", Vec2(0.5f, 0.0f), Vec2(0.0f, 36.0f),
                                        Vec2(kPanelWidth - 30.0f, 34.0f));
  SceneObject& coin = MenuKit::Element(prize, "Coin", Vec2(0.5f), Vec2(-70.0f, 0.0f), Vec2(30.0f));
  MenuKit::Picture(coin, "menu/coin.svg");
  SceneObject& value = MenuKit::Element(prize, "Value", Vec2(0.5f), Vec2(20.0f, 0.0f), Vec2(140.0f, 34.0f));
  ui.prizeValueTxt = Ref<Text>(&MenuKit::Label(value, "", 26.0f, TextAnchor::MiddleLeft, MenuKit::kGold, true));
  ui.prizeHolder = Ref<SceneObject>(&prize);
  ui.winningElements = {Ref<SceneObject>(&trophy), Ref<SceneObject>(&winner), Ref<SceneObject>(&prize)};
  panel.SetActive(true);
  return ui;
}

}  // namespace

PreGameUI& BuildPreGameScreen() {
  // Above the match screen's own canvases, below the pop-ups.
  SceneObject& canvas = MenuKit::MenuCanvas("PreGameCanvas", 50);
  SceneObject& screen = MenuKit::Filling(canvas, "PreGameUI");
  MenuKit::Backdrop(screen, Art::Load("menu/background.svg"));
  PreGameUI& ui = screen.AddComponent<PreGameUI>();
  const AvatarsList avatars = AvatarsList::Load().value_or(AvatarsList{});
  ui.thisPlayerUI = Ref<MatchMakerPlayerUI>(&PlayerPanel(screen, "ThisPlayer", -260.0f, avatars));
  ui.otherPlayerUI = Ref<MatchMakerPlayerUI>(&PlayerPanel(screen, "OtherPlayer", 260.0f, avatars));
  SceneObject& versus = MenuKit::Element(screen, "Versus", Vec2(0.5f), Vec2(0.0f), Vec2(120.0f, 80.0f));
  MenuKit::Label(versus, "VS", 56.0f, TextAnchor::MiddleCenter, MenuKit::kGold, true);

  // The coin icons of the stakes, in a row above the panels.
  for (std::size_t i = 0; i < PreGameUI::STAKES.size(); ++i) {
    const float x = (static_cast<float>(i) - 2.0f) * 64.0f;
    SceneObject& icon = MenuKit::Element(screen, "Coin" + std::to_string(PreGameUI::STAKES[i]),
                                         Vec2(0.5f, 1.0f), Vec2(x, -56.0f), Vec2(52.0f));
    MenuKit::Picture(icon, "menu/coin.svg");
    icon.SetActive(false);
    ui.Coins[i] = Ref<SceneObject>(&icon);
  }
  Ref<PreGameUI> self(&ui);
  MenuKit::CaptionButton(screen, "BackButton", "BACK", Vec2(0.5f, 0.0f), Vec2(0.0f, 76.0f),
                         Vec2(240.0f, 72.0f), [self] {
                           if (self) self->BackBtn_OnClick();
                         }, "menu/button_dark.svg", MenuKit::kInk);
  return ui;
}
