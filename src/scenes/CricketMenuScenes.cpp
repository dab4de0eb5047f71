/*
 * Builds three cricket screens in code: the main menu with its panels, the stadium seen from an
 * orbiting camera, and the two sides lined up for the anthems. Small helpers make the backdrop,
 * buttons, panels and picture choosers; the build functions then put script components on the
 * canvas or a panel and wire the buttons to their methods. Objects that a script shows, hides or
 * changes are handed to it through its fields. In the menu the link addresses are read first,
 * because they decide which buttons are shown and how their columns close up.
 */
#include <algorithm>
#include <initializer_list>

#include "scenes/CricketMenuScenes.h"

#include "scenes/CricketUi.h"
#include "cricket/CricketScenes.h"
#include "cricket/ClosedByEscape.h"
#include "cricket/EscapeKey.h"
#include "cricket/MainMenuScript.h"
#include "cricket/cameramovement.h"
#include "cricket/cameraview.h"
#include "cricket/flagselection.h"
#include "cricket/flagselection2.h"
#include "cricket/newsliderscript.h"
#include "cricket/scripptttt.h"
#include "scenes/CricketMatchScene.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"
#include "cricket/PersonArt.h"
#include "cricket/anthem.h"
#include "cricket/stiumscript.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "screens/LinkSettings.h"
#include "screens/Toast.h"

namespace ui = engine::ui;

namespace scenes {

namespace {

using cricketlook::kCentre;
using cricketlook::kGold;
using engine::Color;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

// Makes the camera, the event system and a canvas with a picture behind everything, and returns
// the canvas for the caller to fill. The stadium scene does this work itself, because a
// full-screen picture would cover its 3D ground.
SceneObject& Backdrop(const std::string& art) {
  SceneObject& camera = engine::CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>().backgroundColor = Color::Hex(0x10203a);
  engine::EventSystem::EnsureExists();
  SceneObject& canvas = engine::CreateObject("CricketCanvas");
  canvas.AddComponent<engine::RectTransform>();
  auto& c = canvas.AddComponent<engine::Canvas>();
  // The positions and sizes given to the helpers are in units of this 1280 by 720 layout, not in
  // device pixels.
  c.referenceResolution = Vec2(1280.0f, 720.0f);
  c.expand = true;
  engine::Image& back = ui::Panel(canvas, "Backdrop", kCentre, Vec2(0.0f), Vec2(0.0f));
  // The panel is made with no size of its own; stretching it to the canvas is what gives it one.
  back.rectTransform()->Stretch();
  back.sprite = engine::Art::Load(art);
  back.coverAspect = true;
  // The picture fills the screen, so it must not take touches meant for the controls.
  back.raycastTarget = false;
  return canvas;
}

// The box hangs from the middle of the top edge, so y is negative to go down. Its height follows
// the letters: at the default size of 64 it is 89.6 units.
engine::Text& Title(SceneObject& canvas, const std::string& text, float y, float size = 64.0f) {
  SceneObject& box =
      ui::Element(canvas, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, y), Vec2(1100.0f, size * 1.4f));
  engine::Text& t = ui::Label(box, "Text", text, {.size = size, .color = kGold});
  t.bold = true;
  return t;
}

// The common button of these screens: a caption button dressed in one of the menu's pictures, with
// its label fitted to the width. The callback is moved into the click listener, so it must own or
// guard whatever it uses after the build function has returned.
engine::Button& MenuButton(SceneObject& parent, const std::string& name, const std::string& label,
                           Vec2 anchor, Vec2 at, Vec2 size, const std::string& art,
                           std::function<void()> onClick) {
  engine::Button& b =
      ui::CaptionButton(parent, name, label, anchor, at, size, nullptr,
                        ui::Style{.buttonColor = Color::White(), .buttonInk = Color::White()})
          .button;
  // One picture serves buttons of many sizes, from 60 by 60 to 380 by 84, so it is drawn sliced
  // rather than simply scaled.
  auto* image = b.sceneObject().GetComponent<engine::Image>();
  image->sprite = engine::Art::Load(art);
  image->type = engine::ImageType::Sliced;
  if (auto* text = b.sceneObject().GetComponentInChildren<engine::Text>()) {
    // One line, as large as the button's width allows.
    text->bold = true;
    text->wrap = false;
    // The label only ever shrinks. "BACK TO POOL" has 12 characters on a 240 wide button, so its
    // limit is 1.25 * 240 / 12 = 25; "PLAY" on 380 gets a limit of 118.75, far from tight. The
    // length counts as at least 1, so an empty label does not divide by zero. It is counted in
    // bytes, so accented letters weigh more than one.
    text->fontSize =
        std::min(text->fontSize, 1.25f * size.x / float(std::max<size_t>(label.size(), 1)));
  }
  b.onClick.AddListener(std::move(onClick));
  return b;
}

// A panel of the menu: a board with its title and a close button, hidden until asked for.
SceneObject& MenuPanel(SceneObject& canvas, const std::string& name, const std::string& title,
                       Vec2 size, std::function<void()> close) {
  // Two objects make a panel: this half-black shade over the whole canvas, and the board as its
  // child. Showing or hiding the panel means switching the shade, which takes the board with it.
  engine::Image& shade =
      ui::Panel(canvas, name, kCentre, Vec2(0.0f), Vec2(0.0f), Color(0, 0, 0, 0.5f));
  shade.rectTransform()->Stretch();
  engine::Image& board = ui::Panel(shade.sceneObject(), "Board", kCentre, Vec2(0.0f), size);
  board.sprite = engine::Art::Load("cricket/board.svg");
  board.type = engine::ImageType::Sliced;
  SceneObject& b = board.sceneObject();
  SceneObject& heading =
      ui::Element(b, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -44.0f), Vec2(size.x - 120.0f, 56.0f));
  ui::Label(heading, "Text", title, {.size = 38, .color = kGold}).bold = true;
  // The escape component gets a copy of close and the button below gets the original by move. The
  // order matters: after the move, close may be empty and the escape key would have nothing to
  // call.
  shade.sceneObject().AddComponent<cricket::ClosedByEscape>().close = close;
  MenuButton(b, "CloseButton", "X", Vec2(1.0f, 1.0f), Vec2(-44.0f, -44.0f), Vec2(60.0f, 60.0f),
             "menu/button_dark.svg", std::move(close));
  shade.sceneObject().SetActive(false);
  // The board is returned, as that is where callers add their controls. To reach the shade they go
  // up one step with transform().parent().
  return b;
}

// File numbers start at 1 and list positions at 0: Art("choices/pitch_", 3) loads
// cricket/choices/pitch_1.svg to pitch_3.svg into positions 0 to 2. Adding a choice needs both the
// file and a larger count at the call.
cricket::Pictures Art(const std::string& pattern, int count) {
  cricket::Pictures list;
  for (int i = 1; i <= count; ++i)
    list.push_back(engine::Art::Load("cricket/" + pattern + std::to_string(i) + ".svg"));
  return list;
}

// A picture with a "previous" and a "next" arrow beside it.
engine::Image& Chooser(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size,
                       std::function<void()> previous, std::function<void()> next) {
  // No sprite is set here. The caller stores the returned image in a script's field, next to the
  // picture list that the script holds.
  engine::Image& image = ui::Panel(parent, name, kCentre, at, size);
  image.preserveAspect = true;
  image.raycastTarget = false;
  // Half the picture, half of a 60 wide arrow and a gap of 10. For the pitch picture, 110 wide at
  // x = -270, side is 95, so the arrows stand at -365 and -175.
  const float side = size.x / 2.0f + 40.0f;
  MenuButton(parent, name + "Previous", "<", kCentre, at - Vec2(side, 0.0f), Vec2(60.0f, 60.0f),
             "menu/button_gold.svg", std::move(previous));
  MenuButton(parent, name + "Next", ">", kCentre, at + Vec2(side, 0.0f), Vec2(60.0f, 60.0f),
             "menu/button_gold.svg", std::move(next));
  return image;
}

// Turns a method of a component into a click callback. The callback outlives the build function,
// so it keeps a Ref instead of the bare reference and tests it at each click; with an empty Ref
// the click does nothing.
template <class T>
std::function<void()> Call(T& component, void (T::*method)()) {
  engine::Ref<T> ref(&component);
  return [ref, method] {
    if (ref) (ref.get()->*method)();
  };
}

// The menu of an autoplay run goes on to a tournament by itself.
class AutoMenu : public engine::Component {
 public:
  engine::Ref<cricket::MainMenuScript> menu;
  void OnStart() override {
    // In an ordinary run nothing is scheduled and the component stays idle.
    if (!engine::LaunchOptions::Current().autoplay) return;
    // The mode is set before LoadScene, in the same order as the play buttons do it. The menu's
    // Ref is tested when the timer fires, not when it is set.
    Schedule(0.5f, [this] {
      cricket::CricketScenes::tournament = true;
      if (menu) menu->LoadScene();
    });
  }
};

// Fixes the size and the dark picture for a column of buttons. Despite the name it also serves
// buttons that open no web address, such as the ones for the season and the results.
engine::Button& Link(SceneObject& parent, const std::string& name, const std::string& label,
                     Vec2 at, std::function<void()> open) {
  return MenuButton(parent, name, label, kCentre, at, Vec2(320.0f, 64.0f), "menu/button_dark.svg",
                    std::move(open));
}

// A button that opens a web address is shown only when the publisher has set one (links.json).
void ShownWhenSet(engine::Button& button, const std::string& url) {
  // This switches the button's own active flag, which Stack reads, so it has to run before the
  // column is stacked.
  button.sceneObject().SetActive(LinkSettings::IsSet(url));
}

// The shown ones of a column of buttons, from `top` down, `step` apart: a hidden link leaves
// no hole.
void Stack(std::initializer_list<engine::Button*> column, float top, float step) {
  float y = top;
  for (engine::Button* button : column) {
    // The button's own flag is the right one to ask: the panel around the column is still hidden
    // while the menu is built, so a test that took the parents into account would skip the whole
    // column.
    if (!button->sceneObject().activeSelf()) continue;
    button->GetComponent<engine::RectTransform>()->anchoredPosition.y = y;
    y -= step;
  }
}

}  // namespace

// Builds the menu with its panels in one go; the script on the canvas then moves between them
// through the Refs stored here. A new panel needs its shade stored in a field of the script, or
// the script has no way to show it.
void BuildCricketMenuScene() {
  SceneObject& canvas = Backdrop("cricket/stadium.svg");
  auto& m = canvas.AddComponent<cricket::MainMenuScript>();
  using M = cricket::MainMenuScript;
  // The addresses are copied into the script before any button is made, since ShownWhenSet reads
  // them back from the script's fields below.
  const LinkSettings links = LinkSettings::Load();
  m.moreGamesUrl = links.cricketMoreGamesUrl;
  m.rateUsUrl = links.cricketRateUsUrl;
  m.otherCricketGameUrl = links.cricketOtherGameUrl;
  m.streamingUrl = links.cricketWatchLiveUrl;
  m.scheduleUrl = links.cricketFixturesUrl;
  m.privacyPolicyUrl = links.cricketPrivacyPolicyUrl;
  // Makes the callback for one kind of match: play(false) for a single game, play(true) for the
  // tournament. The outer lambda may hold m by reference, being used only during this build; the
  // one it returns lives on in a button and so holds a Ref.
  auto play = [&m](bool tournament) {
    engine::Ref<M> ref(&m);
    return [ref, tournament] {
      cricket::CricketScenes::tournament = tournament;
      if (ref) ref->LoadScene();
    };
  };

  // The main panel.
  SceneObject& main = ui::Element(canvas, "MainPanel", kCentre, Vec2(0.0f), Vec2(1280.0f, 720.0f));
  m.MainPanel.Reset(&main);
  Title(main, "BAIZE CRICKET", -90.0f, 80.0f);
  MenuButton(main, "PlayButton", "PLAY", kCentre, Vec2(0.0f, 60.0f), Vec2(380.0f, 84.0f),
             "menu/button_green.svg", Call(m, &M::Play));
  MenuButton(main, "QuickButton", "QUICK MATCH", kCentre, Vec2(0.0f, -40.0f), Vec2(380.0f, 74.0f),
             "menu/button_gold.svg", Call(m, &M::Quick));
  MenuButton(main, "ScheduleButton", "SCHEDULE", kCentre, Vec2(-200.0f, -130.0f),
             Vec2(230.0f, 64.0f), "menu/button_dark.svg", Call(m, &M::SchedulePanel));
  MenuButton(main, "SettingsButton", "SETTINGS", kCentre, Vec2(40.0f, -130.0f), Vec2(230.0f, 64.0f),
             "menu/button_dark.svg", Call(m, &M::Setting));
  MenuButton(main, "ShopButton", "SHOP", kCentre, Vec2(-200.0f, -205.0f), Vec2(230.0f, 64.0f),
             "menu/button_dark.svg", Call(m, &M::ShopPanel));
  MenuButton(main, "CoinsButton", "COINS", kCentre, Vec2(40.0f, -205.0f), Vec2(230.0f, 64.0f),
             "menu/button_dark.svg", Call(m, &M::CoinPanel));
  MenuButton(main, "WorldSeriesButton", "WORLD SERIES", kCentre, Vec2(270.0f, -130.0f),
             Vec2(200.0f, 64.0f), "menu/button_dark.svg", Call(m, &M::CommingSoonPanel));
  // With no address set the button is hidden and its place stays empty, as this part of the main
  // panel is not stacked.
  ShownWhenSet(MenuButton(main, "MoreGamesButton", "MORE GAMES", kCentre, Vec2(270.0f, -205.0f),
                          Vec2(200.0f, 64.0f), "menu/button_dark.svg", Call(m, &M::MoreGames)),
               m.moreGamesUrl);
  ShownWhenSet(MenuButton(main, "RateUsButton", "RATE US", Vec2(1.0f, 1.0f), Vec2(-130.0f, -50.0f),
                          Vec2(200.0f, 64.0f), "menu/button_dark.svg", Call(m, &M::RateUs)),
               m.rateUsUrl);
  MenuButton(main, "BackToPoolButton", "BACK TO POOL", Vec2(0.0f, 1.0f), Vec2(150.0f, -50.0f),
             Vec2(240.0f, 64.0f), "menu/button_dark.svg",
             [] { cricket::CricketScenes::BackToPoolMenu(); });

  // Play: the pitch, the difficulty and the overs, then a single game or the tournament.
  SceneObject& match =
      MenuPanel(canvas, "MatchDisplay", "PLAY", Vec2(980.0f, 620.0f), Call(m, &M::MainPanelShow));
  // The script gets the shade, one step above the board. Hiding just the board would leave the
  // screen darkened. The other panels below are stored in the same way.
  m.MatchDisplay.Reset(&match.transform().parent()->sceneObject());
  // Four lists of three pictures: the pitches, their names, the difficulties and the overs. They
  // must be in place before the player can use the arrows that step through them.
  m.pitchArray = Art("choices/pitch_", 3);
  m.pitchTextArray = Art("choices/pitchname_", 3);
  m.DiffiArray = Art("choices/difficulty_", 3);
  m.OversArray = Art("choices/overs_", 3);
  m.Pitch = Chooser(match, "Pitch", Vec2(-270.0f, 20.0f), Vec2(110.0f, 270.0f),
                    Call(m, &M::PitchPrevious), Call(m, &M::PitchNext));
  m.PitchText = Chooser(match, "PitchText", Vec2(-270.0f, -180.0f), Vec2(260.0f, 70.0f),
                        Call(m, &M::PitchtextPrevious), Call(m, &M::PitchTextNext));
  m.Difficulty = Chooser(match, "Difficulty", Vec2(230.0f, 120.0f), Vec2(260.0f, 70.0f),
                         Call(m, &M::PreviousSelect), Call(m, &M::NextSelect));
  m.Overs = Chooser(match, "Overs", Vec2(230.0f, 20.0f), Vec2(260.0f, 70.0f),
                    Call(m, &M::PreviousSelectOvers), Call(m, &M::NextSelectOvers));
  MenuButton(match, "SingleGameButton", "SINGLE GAME", kCentre, Vec2(230.0f, -100.0f),
             Vec2(330.0f, 74.0f), "menu/button_green.svg", play(false));
  MenuButton(match, "TournamentButton", "TOURNAMENT", kCentre, Vec2(230.0f, -190.0f),
             Vec2(330.0f, 74.0f), "menu/button_gold.svg", play(true));

  // Quick match: a flag for each side, then straight to a single game.
  SceneObject& quick = MenuPanel(canvas, "TeamSelection", "QUICK MATCH", Vec2(900.0f, 520.0f),
                                 Call(m, &M::CoinAndTeamSelectionClose));
  m.TeamSelection.Reset(&quick.transform().parent()->sceneObject());
  auto& flags = quick.AddComponent<cricket::flagselection>();
  // Both sides choose from the same eight flags, each side with a list of its own.
  flags.ImageList = flags.ImageList1 = Art("flags/flag_", 8);
  // The second side starts at index 1, which is flag_2 in a list counted from 0.
  flags.index1 = 1;
  flags.FirstImage = Chooser(quick, "YourFlag", Vec2(-220.0f, 40.0f), Vec2(180.0f, 120.0f),
                             Call(flags, &cricket::flagselection::PreviousImage),
                             Call(flags, &cricket::flagselection::NextImage));
  flags.FirstImage1 = Chooser(quick, "TheirFlag", Vec2(220.0f, 40.0f), Vec2(180.0f, 120.0f),
                              Call(flags, &cricket::flagselection::PreviousImage1),
                              Call(flags, &cricket::flagselection::NextImage1));
  SceneObject& vs = ui::Element(quick, "Versus", kCentre, Vec2(0.0f, 40.0f), Vec2(80.0f, 60.0f));
  ui::Label(vs, "Text", "v", {.size = 40, .color = kGold}).bold = true;
  // Leads to the same single game as the button on the play panel; only the choices offered
  // beforehand differ.
  MenuButton(quick, "QuickPlayButton", "PLAY", kCentre, Vec2(-150.0f, -160.0f), Vec2(260.0f, 74.0f),
             "menu/button_green.svg", play(false));
  // Runs the same method as the panel's close button and the escape key.
  MenuButton(quick, "MoreOptionsButton", "MORE OPTIONS", kCentre, Vec2(150.0f, -160.0f),
             Vec2(260.0f, 74.0f), "menu/button_dark.svg", Call(m, &M::CoinAndTeamSelectionClose));

  // The schedule and its pages.
  SceneObject& schedule = MenuPanel(canvas, "Schedule", "SCHEDULE", Vec2(700.0f, 460.0f),
                                    Call(m, &M::SchedulePanelClose));
  m.Schedule.Reset(&schedule.transform().parent()->sceneObject());
  engine::Button& live = Link(schedule, "StreamingButton", "WATCH LIVE", Vec2(0.0f, 80.0f),
                              Call(m, &M::OnLineStreaming));
  ShownWhenSet(live, m.streamingUrl);
  engine::Button& fixtures = Link(schedule, "OnlineScheduleButton", "FIXTURES", Vec2(0.0f, 0.0f),
                                  Call(m, &M::OnlineSchedule));
  ShownWhenSet(fixtures, m.scheduleUrl);
  engine::Button& theSeason = Link(schedule, "TeamScheduleButton", "THE SEASON", Vec2(0.0f, -80.0f),
                                   Call(m, &M::TeamSchedulePanel));
  engine::Button& theResults =
      Link(schedule, "ResultsButton", "RESULTS", Vec2(0.0f, -160.0f), Call(m, &M::Schedule2Panel));
  // With both links set the four buttons stand at 80, 0, -80 and -160, as they were made. With
  // neither set, THE SEASON moves up to 80 and RESULTS to 0. It must come after the two
  // ShownWhenSet calls.
  Stack({&live, &fixtures, &theSeason, &theResults}, 80.0f, 80.0f);
  SceneObject& results = MenuPanel(canvas, "Schedule2", "RESULTS", Vec2(760.0f, 440.0f),
                                   Call(m, &M::Schedule2PanelClose));
  m.Schedule2.Reset(&results.transform().parent()->sceneObject());
  SceneObject& list =
      ui::Element(results, "Games", kCentre, Vec2(0.0f, -30.0f), Vec2(660.0f, 300.0f));
  // The label starts with the script's own text for no results, and the script keeps a Ref to it
  // so that it can be replaced.
  m.resultsText.Reset(&ui::Label(list, "Text", M::NO_RESULTS, {.size = 24}));
  SceneObject& season = MenuPanel(canvas, "TeamSchedule", "THE SEASON", Vec2(1000.0f, 640.0f),
                                  Call(m, &M::TeamSchedulePanelClose));
  m.TeamSchedule.Reset(&season.transform().parent()->sceneObject());
  auto& slider = season.AddComponent<cricket::newsliderscript>();
  // The four choosers of this panel use the same eight flags, but each has its own list, so one
  // can be changed without the others.
  slider.UpperImage = slider.LowerImage = Art("flags/flag_", 8);
  slider.WorldCupUpperImage = slider.WorldCupLowerImage = Art("flags/flag_", 8);
  using N = cricket::newsliderscript;
  slider.UpperImagetypeimage = Chooser(season, "Upper", Vec2(-250.0f, 120.0f), Vec2(150.0f, 100.0f),
                                       Call(slider, &N::UpperLeft), Call(slider, &N::UpperRight));
  slider.LowerImagetypeimage = Chooser(season, "Lower", Vec2(-250.0f, -40.0f), Vec2(150.0f, 100.0f),
                                       Call(slider, &N::LowerRight), Call(slider, &N::LowerNext));
  slider.WorldCupUpperImagetypeimage =
      Chooser(season, "WorldCupUpper", Vec2(250.0f, 120.0f), Vec2(150.0f, 100.0f),
              Call(slider, &N::WorldCupUpperLeft), Call(slider, &N::WorldCupUpperRight));
  slider.WorldCupLowerImagetypeimage =
      Chooser(season, "WorldCupLower", Vec2(250.0f, -40.0f), Vec2(150.0f, 100.0f),
              Call(slider, &N::WordlCupLowerRight), Call(slider, &N::WordCupLowerNext));
  MenuButton(season, "StadiumButton", "TO THE STADIUM", kCentre, Vec2(0.0f, -220.0f),
             Vec2(340.0f, 74.0f), "menu/button_green.svg", Call(slider, &N::shifttostadium));

  // Settings.
  SceneObject& settings = MenuPanel(canvas, "SettingPanel", "SETTINGS", Vec2(700.0f, 520.0f),
                                    Call(m, &M::SettingPanelClose));
  m.SettingPanel.Reset(&settings.transform().parent()->sceneObject());
  // The flag script sits on the settings board, not on the canvas, so it is hidden and shown
  // together with the panel.
  auto& flag = settings.AddComponent<cricket::flagselection2>();
  flag.ImageList = Art("flags/flag_", 8);
  flag.FirstImage = Chooser(settings, "YourColours", Vec2(0.0f, 70.0f), Vec2(180.0f, 120.0f),
                            Call(flag, &cricket::flagselection2::PreviousImage),
                            Call(flag, &cricket::flagselection2::NextImage));
  engine::Button& privacy =
      Link(settings, "PrivacyButton", "PRIVACY POLICY", Vec2(0.0f, -80.0f), Call(m, &M::PP));
  ShownWhenSet(privacy, m.privacyPolicyUrl);
  engine::Button& removeAds =
      Link(settings, "RemoveAdsButton", "REMOVE ADS", Vec2(0.0f, -160.0f), Call(m, &M::RemoveADs));
  // REMOVE ADS does not depend on an address and is always in the column: at -160 below the
  // privacy button, or at -80 in its place when that one is hidden.
  Stack({&privacy, &removeAds}, -80.0f, 80.0f);

  // Shop, coins, coming soon, and the small boxes.
  SceneObject& shop =
      MenuPanel(canvas, "Shop", "SHOP", Vec2(640.0f, 340.0f), Call(m, &M::MainPanelShow));
  m.Shop = shop.transform().parent()->sceneObject();
  // Both fields name the same shade, so switching either one switches the whole shop panel. Shop
  // has to be set first, as it is copied here.
  m.ShopClose = m.Shop;
  SceneObject& shopText =
      ui::Element(shop, "Text", kCentre, Vec2(0.0f, -20.0f), Vec2(560.0f, 120.0f));
  ui::Label(shopText, "Text", "Bats and kits are coming to the shop soon.", {.size = 24});
  SceneObject& coins =
      MenuPanel(canvas, "Coin", "COINS", Vec2(640.0f, 380.0f), Call(m, &M::MainPanelShow));
  m.Coin.Reset(&coins.transform().parent()->sceneObject());
  Link(coins, "VideoButton", "WATCH A VIDEO", Vec2(0.0f, 20.0f), Call(m, &M::ShowVideo));
  Link(coins, "CoinBoxButton", "DAILY COINS", Vec2(0.0f, -70.0f), Call(m, &M::CoinBOxFunc));
  SceneObject& soon = MenuPanel(canvas, "CommingSoon", "COMING SOON", Vec2(640.0f, 320.0f),
                                Call(m, &M::CommingSoonPanelClose));
  m.CommingSoon.Reset(&soon.transform().parent()->sceneObject());
  SceneObject& soonText =
      ui::Element(soon, "Text", kCentre, Vec2(0.0f, -20.0f), Vec2(560.0f, 120.0f));
  ui::Label(soonText, "Text", "The world series is on its way.", {.size = 24});
  // The box hangs on the canvas rather than on the coins panel, so it can be shown whether or not
  // that panel is open. It starts hidden.
  engine::Image& box = ui::Panel(canvas, "CoinBox", Vec2(0.5f, 0.0f), Vec2(0.0f, 140.0f),
                                 Vec2(560.0f, 70.0f), Color(0, 0, 0, 0.7f));
  ui::Label(box.sceneObject(), "Text", "Coins come with the shop: soon!",
            {.size = 24, .color = kGold});
  box.sceneObject().SetActive(false);
  m.CoinBox.Reset(&box.sceneObject());
  engine::Image& loading = ui::Panel(canvas, "Loading", Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f),
                                     Vec2(420.0f, 50.0f), Color(0, 0, 0, 0.6f));
  ui::Label(loading.sceneObject(), "Text", "Rolling the pitch...", {.size = 22});
  // A notice only: touches pass through it to whatever lies beneath.
  loading.raycastTarget = false;
  m.Loading.Reset(&loading.sceneObject());

  // The menu's messages come up near the foot of the screen, clear of every panel's title.
  Toast& toast = Toast::Build(canvas);
  if (auto* strip = toast.sceneObject().GetComponent<engine::RectTransform>()) {
    // The anchors go first, because anchoredPosition is measured from them: 110 units up from the
    // middle of the bottom edge.
    strip->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
    strip->anchoredPosition = Vec2(0.0f, 110.0f);
  }
  m.toast.Reset(&toast);

  canvas.AddComponent<cricket::EscapeKey>().backTo = -1;
  // Added in every run; the component itself checks for autoplay when it starts.
  canvas.AddComponent<AutoMenu>().menu.Reset(&m);
}

// The ground is the match's own, built by the same function, with a different camera and one
// batsman in place of the two sides.
void BuildCricketStadiumScene() {
  // The ground seen from a camera slowly going round it.
  BuildCricketGround();
  SceneObject& middle = engine::CreateObject("GroundCentre");
  // The same point as GROUND_CENTRE in the match scene, which is private to that file. If the
  // ground is moved there, this must follow, or the camera will circle the wrong spot.
  middle.transform().SetPosition(engine::Vec3(0.0f, 0.0f, 10.0f));
  SceneObject& camera = engine::CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition(engine::Vec3(0.0f, 14.0f, -26.0f));
  // The direction is the target minus the camera: (0, 0, 10) - (0, 14, -26) = (0, -14, 36). Change
  // it together with the camera's position to keep the middle of the ground in view.
  camera.transform().SetRotation(engine::LookRotation(engine::Vec3(0.0f, -14.0f, 36.0f)));
  auto& view = camera.AddComponent<engine::Camera>();
  view.fieldOfView = 45.0f;
  // From its starting place the camera is about 86 metres from the foot of the farthest stand,
  // well inside this distance.
  view.farClipPlane = 200.0f;
  view.backgroundColor = Color::Hex(0x8cc4ec);
  camera.AddComponent<cricket::cameraview>();
  auto& orbit = camera.AddComponent<cricket::cameramovement>();
  orbit.target.Reset(&middle);
  orbit.rotationangle = 0.08f;
  // A batsman in the nets by the pitch, who practises when asked.
  SceneObject& batsman = engine::CreateObject("Batsmen");
  batsman.transform().SetPosition(engine::Vec3(-1.0f, 0.0f, 6.0f));
  // Two thirds as wide as it is high, like the people of the match. The height of 2.4 is given
  // again to PersonArt below, and the two should be changed together.
  batsman.AddComponent<engine::SpriteRenderer>().SetSize(Vec2(1.6f, 2.4f));
  auto& animator = batsman.AddComponent<engine::SpriteAnimator>();
  animator.restingAnimation = "Idle";
  auto& art = batsman.AddComponent<cricket::PersonArt>();
  art.clips = cricket::PersonArt::BatterClips();
  art.height = 2.4f;

  engine::EventSystem::EnsureExists();
  // Made by hand with the same layout size as in Backdrop, but with no picture, so the ground
  // shows behind the controls.
  SceneObject& canvas = engine::CreateObject("CricketCanvas");
  canvas.AddComponent<engine::RectTransform>();
  auto& c = canvas.AddComponent<engine::Canvas>();
  c.referenceResolution = Vec2(1280.0f, 720.0f);
  c.expand = true;
  Title(canvas, "TODAY AT THE GROUND", -80.0f, 54.0f);
  auto& stadium = canvas.AddComponent<cricket::stiumscript>();
  auto& nets = canvas.AddComponent<cricket::scripptttt>();
  // The nets script works on the batsman built above; the NET PRACTICE button reaches him only
  // through this Ref.
  nets.Batsmen.Reset(&batsman);
  MenuButton(canvas, "EnterButton", "WALK OUT", Vec2(0.5f, 0.0f), Vec2(0.0f, 90.0f),
             Vec2(360.0f, 84.0f), "menu/button_green.svg",
             Call(stadium, &cricket::stiumscript::LoadScene));
  MenuButton(canvas, "NetsButton", "NET PRACTICE", Vec2(0.0f, 0.0f), Vec2(170.0f, 60.0f),
             Vec2(260.0f, 64.0f), "menu/button_dark.svg",
             Call(nets, &cricket::scripptttt::Animation6));
  canvas.AddComponent<cricket::EscapeKey>().backTo = 0;
}

// A flat screen with no 3D ground: the players are images on the canvas over the stadium picture.
void BuildCricketAnthemScene() {
  SceneObject& canvas = Backdrop("cricket/stadium.svg");
  Title(canvas, "THE ANTHEMS", -70.0f, 54.0f);
  // Both sides lined up on the field.
  for (int i = 0; i < 11; ++i) {
    cricket::Pose pose;
    pose.armLeft = pose.armRight = 8.0f;
    pose.stance = 8.0f;
    // Players 0 to 5 wear the home colours and 6 to 10 the other side's, so the line is six
    // against five. They stand 100 apart from x = -500 to 500, home ending at 0 and the others
    // starting at 100; at 120 wide, neighbours overlap by 20.
    const bool home = i < 6;
    const std::string svg =
        cricket::PersonArt::Svg(pose, home ? Color::Hex(0x1d4fa8) : Color::Hex(0xc62828),
                                Color::Hex(0xf2f2f2), Color::Hex(home ? 0xe0ac69 : 0xc68642));
    engine::Image& person =
        ui::Panel(canvas, "Player", Vec2(0.5f, 0.0f), Vec2(-500.0f + 100.0f * float(i), 200.0f),
                  Vec2(120.0f, 180.0f));
    // The figure is drawn from SVG text made for these colours, not loaded from a file, so a
    // change of kit needs only the colours above.
    person.sprite = engine::Art::FromSvg(svg, "anthem player");
    person.preserveAspect = true;
    person.raycastTarget = false;
  }
  auto& song = canvas.AddComponent<cricket::anthem>();
  // The callback holds a Ref for the same reason as those made by Call: it stays with the button
  // after this function has returned.
  engine::Ref<cricket::anthem> self(&song);
  MenuButton(canvas, "SkipButton", "SKIP", Vec2(1.0f, 0.0f), Vec2(-140.0f, 70.0f),
             Vec2(200.0f, 70.0f), "menu/button_dark.svg", [self] {
               if (self) self->Skip();
             });
  canvas.AddComponent<cricket::EscapeKey>().backTo = 0;
}

}  // namespace scenes
