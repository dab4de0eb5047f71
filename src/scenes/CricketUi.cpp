/*
 * Builds the match's on-screen interface in code and hands the parts that change during play to
 * the objects that drive them. Build fills the manager's UIInfo and the tournament's brackets with
 * references to the texts, pictures and screens made here, so it has to run before anything uses
 * those references. Small helpers make pictures, labels, buttons and dimmed screens, and the
 * larger builders assemble them. Most screens are switched off once built and wait to be activated
 * through their references. Batting card rows and team panels are passed on as templates, whose
 * builders run later, so what they capture must outlive Build. Two canvases are used, the second
 * sorted above the first for the pause and team file screens.
 */
#include <algorithm>

#include "scenes/CricketUi.h"

#include "cricket/BatterPanel.h"
#include "cricket/CricketScenes.h"
#include "cricket/EscapeKey.h"
#include "cricket/GameManager1.h"
#include "cricket/Pauser.h"
#include "cricket/ShadowTextMesh.h"
#include "cricket/TeamChoice.h"
#include "cricket/TeamData.h"
#include "cricket/TeamFileProblem.h"
#include "cricket/TeamListPanel.h"
#include "cricket/TournamentManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Art.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace ui = engine::ui;

namespace scenes {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

using cricketlook::kCentre;
using cricketlook::kGold;
const Color kInk = Color::Hex(0x10202a);
// Anchors are fractions of the parent with y pointing up, so an offset from kTop needs a negative
// y to move down into the screen.
const Vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f};

// An empty art name skips the loading and leaves a plain rectangle in the given colour, which is
// how the bracket's win and loss marks are drawn.
engine::Image& Picture(SceneObject& parent, const std::string& name, const std::string& art,
                       Vec2 anchor, Vec2 at, Vec2 size, Color color = Color::White()) {
  engine::Image& image = ui::Panel(parent, name, anchor, at, size, color);
  if (!art.empty()) {
    // Art with a border is drawn sliced, so its corners keep their shape when a board or row is
    // stretched to a very different size. Art without one is left as the panel's default type.
    image.sprite = engine::Art::Load(art);
    if (image.sprite && image.sprite->border != engine::Vec4(0.0f))
      image.type = engine::ImageType::Sliced;
  }
  // Pictures are decoration: with this off, a tap passes through to whatever lies behind. A
  // picture that has to be clicked must therefore be made with ui::Panel instead.
  image.raycastTarget = false;
  return image;
}

// Makes two objects: a holder with the given name, which carries the position and box, and a child
// called "Text" with the label itself. The returned Text belongs to the child, so its
// sceneObject() is not the named holder.
engine::Text& Words(SceneObject& parent, const std::string& name, const std::string& text,
                    float size, Vec2 anchor, Vec2 at, Vec2 box,
                    TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::White(),
                    bool bold = false) {
  SceneObject& holder = ui::Element(parent, name, anchor, at, box);
  engine::Text& t =
      ui::Label(holder, "Text", text, {.size = size, .alignment = align, .color = color});
  t.bold = bold;
  // Wrapping is off by default here, so a long text stays on one line. Callers that expect longer
  // text, such as the team names and the file problem message, switch it on again afterwards.
  t.wrap = false;
  return t;
}

// Makes a captioned button and then puts the art on its image. The white button colour leaves the
// art untinted, and the click handler is attached at the end instead of being passed to
// CaptionButton.
engine::Button& Press(SceneObject& parent, const std::string& name, const std::string& label,
                      Vec2 anchor, Vec2 at, Vec2 size, const std::string& art,
                      std::function<void()> onClick, Color labelColor = kInk) {
  engine::Button& b =
      ui::CaptionButton(parent, name, label, anchor, at, size, nullptr,
                        ui::Style{.buttonColor = Color::White(), .buttonInk = labelColor})
          .button;
  // Used without a null test, so this relies on CaptionButton putting the Image on the same object
  // as the Button.
  auto* image = b.sceneObject().GetComponent<engine::Image>();
  image->sprite = engine::Art::Load(art);
  if (image->sprite && image->sprite->border != engine::Vec4(0.0f))
    image->type = engine::ImageType::Sliced;
  if (auto* text = b.sceneObject().GetComponentInChildren<engine::Text>()) {
    // One line, as large as the button's width allows.
    text->bold = true;
    text->wrap = false;
    // The cap shrinks as the label grows: "CRICKET MENU" has 12 characters on a 320 wide button,
    // giving 1.25 * 320 / 12, about 33. "PLAY" on 240 gives 75, so there the style's own size is
    // likely to win. The max with 1 keeps an empty label from dividing by zero.
    text->fontSize =
        std::min(text->fontSize, 1.25f * size.x / float(std::max<size_t>(label.size(), 1)));
  }
  b.onClick.AddListener(std::move(onClick));
  return b;
}

// A full-screen black shade with a centred board on it. The shade is returned, not the board, so
// switching it off hides the whole screen, and children are placed relative to the full canvas.
// The two centres coincide, so offsets from kCentre also measure from the middle of the board.
SceneObject& Screen(SceneObject& canvas, const std::string& name, Vec2 size, float dim = 0.55f) {
  engine::Image& shade =
      ui::Panel(canvas, name, kCentre, Vec2(0.0f), Vec2(0.0f), Color(0, 0, 0, dim));
  // The panel is created with no size and takes its size from the canvas here.
  shade.rectTransform()->Stretch();
  Picture(shade.sceneObject(), "Board", "cricket/board.svg", kCentre, Vec2(0.0f), size);
  return shade.sceneObject();
}

// Makes a root canvas. The event system is ensured first, since the buttons on the canvas get no
// clicks without one.
SceneObject& CanvasObject(const std::string& name, int order) {
  engine::EventSystem::EnsureExists();
  SceneObject& o = engine::CreateObject(name);
  o.AddComponent<engine::RectTransform>();
  auto& canvas = o.AddComponent<engine::Canvas>();
  // Positions and sizes throughout these builders are in units of this 1280 by 720 layout, not in
  // window pixels.
  canvas.referenceResolution = Vec2(1280.0f, 720.0f);
  canvas.expand = true;
  canvas.sortingOrder = order;
  return o;
}

// ---- The scoreboard ----

void Scoreboard(SceneObject& canvas, cricket::UIInfo& ui) {
  // The bar is centred 58 below the top edge and is 104 high, so it covers 6 to 110 below the edge
  // and leaves 20 free at either side of the 1280 layout. Its left and middle texts are measured
  // from its left end, the right group from its right end with negative x.
  engine::Image& bar = Picture(canvas, "Scoreboard", "cricket/board.svg", kTop, Vec2(0.0f, -58.0f),
                               Vec2(1240.0f, 104.0f));
  SceneObject& b = bar.sceneObject();
  ui.ingameScoreboardEnable.Reset(&b);
  // Left: the batting side, its score and the overs.
  ui.teamShorthandName = Words(b, "Team", "", 30, Vec2(0, 0.5f), Vec2(70, 18), Vec2(120, 40),
                               TextAnchor::MiddleCenter, kGold, true);
  ui.opposingTeamShorthandName =
      Words(b, "Opponent", "", 20, Vec2(0, 0.5f), Vec2(70, -22), Vec2(120, 30));
  // The runs are right-aligned up to x 270 and the wickets left-aligned from 293, with the slash
  // centred between them at 283. The score therefore stays closed up round the slash however many
  // digits it has.
  ui.currentRuns = Words(b, "Runs", "0", 50, Vec2(0, 0.5f), Vec2(205, 8), Vec2(130, 64),
                         TextAnchor::MiddleRight, Color::White(), true);
  Words(b, "Slash", "/", 40, Vec2(0, 0.5f), Vec2(283, 8), Vec2(24, 60));
  ui.numberOut = Words(b, "Wickets", "0", 40, Vec2(0, 0.5f), Vec2(318, 8), Vec2(50, 60),
                       TextAnchor::MiddleLeft);
  Words(b, "OversLabel", "OVERS", 16, Vec2(0, 0.5f), Vec2(205, -34), Vec2(90, 24),
        TextAnchor::MiddleRight, kGold);
  ui.overStatus = Words(b, "Overs", "0.0", 22, Vec2(0, 0.5f), Vec2(295, -34), Vec2(70, 24),
                        TextAnchor::MiddleLeft);
  ui.oversInInnings = Words(b, "OversInInnings", "/ 4", 22, Vec2(0, 0.5f), Vec2(334, -34),
                            Vec2(50, 24), TextAnchor::MiddleLeft, kGold);
  // Middle: the two batters and the bowler.
  ui.currentBatter = Words(b, "Striker", "", 24, Vec2(0, 0.5f), Vec2(520, 24), Vec2(220, 34),
                           TextAnchor::MiddleLeft, Color::White(), true);
  // The star is fixed to the upper row. A change of strike has to be shown by writing the new
  // striker into currentBatter, not by moving the mark.
  Words(b, "StrikerMark", "*", 24, Vec2(0, 0.5f), Vec2(400, 24), Vec2(20, 34),
        TextAnchor::MiddleCenter, kGold, true);
  auto& strikerScore = Words(b, "StrikerScore", "0", 24, Vec2(0, 0.5f), Vec2(660, 24), Vec2(60, 34),
                             TextAnchor::MiddleRight, kGold, true);
  // Added to the object that holds the Text component, not to the named holder around it.
  ui.currentBatterScore.Reset(&strikerScore.sceneObject().AddComponent<cricket::ShadowTextMesh>());
  ui.otherBatter = Words(b, "OtherBatter", "", 22, Vec2(0, 0.5f), Vec2(520, -10), Vec2(220, 30),
                         TextAnchor::MiddleLeft);
  auto& otherScore = Words(b, "OtherScore", "0", 22, Vec2(0, 0.5f), Vec2(660, -10), Vec2(60, 30),
                           TextAnchor::MiddleRight);
  ui.otherBatterScore.Reset(&otherScore.sceneObject().AddComponent<cricket::ShadowTextMesh>());
  Words(b, "BowlerLabel", "BOWLING", 15, Vec2(0, 0.5f), Vec2(450, -38), Vec2(80, 22),
        TextAnchor::MiddleLeft, kGold);
  ui.bowler = Words(b, "Bowler", "", 18, Vec2(0, 0.5f), Vec2(590, -38), Vec2(200, 22),
                    TextAnchor::MiddleLeft);
  // Right: the target, the run rate and this over's balls.
  Words(b, "TargetLabel", "TARGET", 16, Vec2(1, 0.5f), Vec2(-430, 24), Vec2(90, 26),
        TextAnchor::MiddleRight, kGold);
  ui.requiredRuns = Words(b, "Target", "", 28, Vec2(1, 0.5f), Vec2(-350, 24), Vec2(60, 34),
                          TextAnchor::MiddleLeft, Color::White(), true);
  Words(b, "RateLabel", "RUN RATE", 16, Vec2(1, 0.5f), Vec2(-430, -22), Vec2(90, 26),
        TextAnchor::MiddleRight, kGold);
  ui.runRate = Words(b, "RunRate", "0", 22, Vec2(1, 0.5f), Vec2(-350, -22), Vec2(60, 30),
                     TextAnchor::MiddleLeft);
  Words(b, "OverLabel", "THIS OVER", 15, Vec2(1, 0.5f), Vec2(-150, 30), Vec2(200, 22),
        TextAnchor::MiddleCenter, kGold);
  // Six boxes 42 wide at steps of 48, centred from -270 to -30, which puts the middle of the row
  // at -150, directly under the THIS OVER label.
  for (int i = 0; i < 6; ++i) {
    engine::Image& box =
        Picture(b, "Ball" + std::to_string(i + 1), "cricket/row.svg", Vec2(1, 0.5f),
                Vec2(-270.0f + 48.0f * float(i), -12.0f), Vec2(42.0f, 42.0f), Color::Hex(0x1b4d33));
    // The texts are appended in ball order, so index 0 is the first ball. Building twice into the
    // same UIInfo would leave twelve entries.
    ui.runsPerBowl.emplace_back(&ui::Label(box.sceneObject(), "Text", "-", {.size = 22}));
  }
  b.SetActive(false);
}

// ---- The batting card ----

engine::Template CardRowTemplate(cricket::UIInfo& ui) {
  // The builder holds a reference to the UIInfo that also stores this template, so that UIInfo
  // must stay at the same address for as long as rows are made from it.
  return {"BatterRow", [&ui](SceneObject& row) {
            auto& rect = row.AddComponent<engine::RectTransform>();
            rect.sizeDelta = Vec2(-8.0f, -6.0f);  // a small gap round each row
            auto& back = row.AddComponent<engine::Image>();
            back.sprite = engine::Art::Load("cricket/row.svg");
            back.type = engine::ImageType::Sliced;
            back.raycastTarget = false;
            // Read when a row is built, not when the template is made, so a later change to
            // inColor still reaches rows created after it.
            back.color = ui.inColor;
            auto& panel = row.AddComponent<cricket::BatterPanel>();
            panel.colorThisToShowOutStatus.Reset(&back);
            engine::Image& glow =
                ui::Panel(row, "Highlight", kCentre, Vec2(0.0f), Vec2(0.0f), kGold);
            // Negative margins let the gold reach 3 units beyond the row on all sides, which shows
            // as a rim.
            glow.rectTransform()->Stretch(-3, -3, -3, -3);
            glow.sprite = back.sprite;
            glow.type = engine::ImageType::Sliced;
            glow.raycastTarget = false;
            // Kept first among the row's children so that the names and figures are drawn over the
            // gold.
            glow.sceneObject().transform().SetAsFirstSibling();
            panel.enableToHighlight.Reset(&glow.sceneObject());
            // Takes the column's left edge and width and turns them into the centre position that
            // Words needs: the name column, 16 and 220 wide, is centred at 126.
            auto column = [&](const std::string& name, float x, float w, TextAnchor a,
                              bool bold = false) {
              engine::Text& t = Words(row, name, "", 19, Vec2(0, 0.5f), Vec2(x + w / 2.0f, 0.0f),
                                      Vec2(w, 26), a, kInk, bold);
              return engine::Ref<engine::Text>(&t);
            };
            panel.tName = column("Name", 16, 220, TextAnchor::MiddleLeft, true);
            panel.tOutReason = column("HowOut", 240, 300, TextAnchor::MiddleLeft);
            panel.tRuns = column("Runs", 560, 60, TextAnchor::MiddleRight, true);
            panel.tBalls = column("Balls", 630, 70, TextAnchor::MiddleRight);
            panel.tSR = column("StrikeRate", 710, 90, TextAnchor::MiddleRight);
            panel.tFours = column("Fours", 810, 50, TextAnchor::MiddleRight);
            panel.tSixes = column("Sixes", 870, 50, TextAnchor::MiddleRight);
            panel.tFOW = column("FallOfWicket", 930, 60, TextAnchor::MiddleRight);
            // Comes last, when the panel already has its texts, its background and its highlight.
            panel.Reset();
          }};
}

void BattingCard(SceneObject& canvas, cricket::UIInfo& ui) {
  SceneObject& card = Screen(canvas, "BattingCard", Vec2(1040.0f, 640.0f), 0.35f);
  ui.batOrderDisplayControl.Reset(&card);
  ui.teamName = Words(card, "TeamName", "", 30, kCentre, Vec2(-220, 280), Vec2(560, 40),
                      TextAnchor::MiddleLeft, kGold, true);
  ui.opposingTeamName = Words(card, "OpposingTeamName", "", 22, kCentre, Vec2(260, 280),
                              Vec2(460, 40), TextAnchor::MiddleRight);
  // These names, left edges and widths repeat the columns in CardRowTemplate, in the same order.
  // Changing a column in one place without the other puts the headings out of line with the
  // figures.
  const char* heads[] = {"BATTER", "HOW OUT", "R", "B", "SR", "4s", "6s", "FOW"};
  const float xs[] = {16, 240, 560, 630, 710, 810, 870, 930};
  const float ws[] = {220, 300, 60, 70, 90, 50, 50, 60};
  // The -500 is the left edge of the 1000 wide Rows area measured from the centre, so a column's x
  // means the same here as in a row. HOW OUT, for example, is centred at -500 + 240 + 150 = -110.
  // The first two headings are left-aligned like their columns, the rest right-aligned.
  for (int i = 0; i < 8; ++i)
    Words(card, std::string("Head") + heads[i], heads[i], 16, kCentre,
          Vec2(-500.0f + xs[i] + ws[i] / 2.0f, 240.0f), Vec2(ws[i], 24),
          i < 2 ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight, kGold, true);
  SceneObject& rows = ui::Element(card, "Rows", kCentre, Vec2(0.0f, -20.0f), Vec2(1000.0f, 480.0f));
  ui.batterPanelContainer.Reset(rows.GetComponent<engine::RectTransform>());
  ui.requiredBatterPanels = CricketUi::kCardRows;
  ui.batterPanelTemplate = CardRowTemplate(ui);
  // A label and nothing more: no button or click handler is attached to the card here.
  Words(card, "TapToContinue", "Tap to face the next ball", 22, kCentre, Vec2(0, -290),
        Vec2(600, 30), TextAnchor::MiddleCenter, kGold);
  card.SetActive(false);
}

// ---- In play ----

void SwingButtons(SceneObject& canvas, cricket::GameManager1& gm, cricket::UIInfo& ui) {
  SceneObject& controls = ui::Element(canvas, "SwingControls", kCentre, Vec2(0.0f), Vec2(0.0f));
  controls.GetComponent<engine::RectTransform>()->Stretch();
  ui.gameplayDisplayControl.Reset(&controls);
  // The click handlers outlive this function, so they copy this reference and test it at the
  // click. The swing helper itself may capture by reference because it is called only while this
  // function runs.
  engine::Ref<cricket::GameManager1> manager(&gm);
  auto swing = [&](const std::string& name, const std::string& art, Vec2 anchor, Vec2 at,
                   const std::string& label, bool left) {
    // Made with ui::Panel because Picture turns off the raycast target, and this image has to
    // receive the button's taps.
    engine::Image& image = ui::Panel(controls, name, anchor, at, Vec2(170.0f, 170.0f));
    image.sprite = engine::Art::Load(art);
    auto& button = image.sceneObject().AddComponent<engine::Button>();
    button.targetGraphic.Reset(&image);
    button.onClick.AddListener([manager, left] {
      if (!manager) return;
      left ? manager->SwingLeft() : manager->SwingRight();
    });
    Words(image.sceneObject(), "Label", label, 22, kBottom, Vec2(0.0f, -18.0f), Vec2(220, 30),
          TextAnchor::MiddleCenter, Color::White(), true);
  };
  swing("SwingLeftButton", "cricket/swing_left.svg", Vec2(0.0f, 0.0f), Vec2(130.0f, 140.0f),
        "SWING LEFT", true);
  // Anchored to the bottom right corner with a negative x, mirroring the left button, so both keep
  // their distance from the edges when the canvas width changes.
  swing("SwingRightButton", "cricket/swing_right.svg", Vec2(1.0f, 0.0f), Vec2(-130.0f, 140.0f),
        "SWING RIGHT", false);
  Words(controls, "KeysHint",
        "Swing as the ball reaches the bat: the buttons, or the left and right arrow keys", 18,
        kTop, Vec2(0.0f, -128.0f), Vec2(900, 26), TextAnchor::MiddleCenter,
        Color(0.05f, 0.15f, 0.1f, 0.85f));
  controls.SetActive(false);
}

void Banners(SceneObject& canvas, cricket::UIInfo& ui) {
  // The reference and the switching off below both concern the inner text object. Its holder stays
  // active, so activating the text's own object is enough to show the number.
  engine::Text& hit = Words(canvas, "ScoreThisHit", "", 150, kCentre, Vec2(0.0f, 90.0f),
                            Vec2(400, 200), TextAnchor::MiddleCenter, kGold, true);
  ui.scoreThisHit.Reset(&hit);
  hit.sceneObject().SetActive(false);
  engine::Image& out = Picture(canvas, "OutBanner", "cricket/banner_out.svg", kCentre,
                               Vec2(0.0f, 80.0f), Vec2(640.0f, 180.0f));
  ui.enableToShowOut.Reset(&out.sceneObject());
  out.sceneObject().SetActive(false);
}

// Shared layout of the win, loss and champions screens. A caller whose line is filled in later
// passes lineText to get the text back; the champions screen has fixed words and leaves it null.
SceneObject& ResultScreen(SceneObject& canvas, const std::string& name, const std::string& heading,
                          const std::string& line, Color headingColor,
                          engine::Text** lineText = nullptr) {
  SceneObject& s = Screen(canvas, name, Vec2(720.0f, 380.0f));
  Words(s, "Heading", heading, 72, kCentre, Vec2(0, 80), Vec2(680, 100), TextAnchor::MiddleCenter,
        headingColor, true);
  engine::Text& text = Words(s, "Line", line, 26, kCentre, Vec2(0, -20), Vec2(680, 40));
  if (lineText) *lineText = &text;
  Words(s, "Tap", "Tap to continue", 22, kCentre, Vec2(0, -120), Vec2(680, 30),
        TextAnchor::MiddleCenter, kGold);
  s.SetActive(false);
  return s;
}

// Writes the score into a result screen's line when it is shown.
class ResultLine : public engine::Component {
 public:
  engine::Ref<engine::Text> line;
  // Chooses only the ending of the line. It is set by whoever builds the screen and is not worked
  // out from the score.
  bool win = true;
  // Runs when the screen is activated, so the score must be final before the screen is shown;
  // changes made while it is showing are not picked up.
  void OnEnable() override {
    cricket::GameManager1* gm = cricket::GameManager1::single;
    if (!line || !gm) return;
    // Wickets are counted from the players' isOut flags rather than read from the scoreboard text.
    int out = 0;
    for (const auto& p : gm->playerTeam.players) out += p.isOut ? 1 : 0;
    // A side with the short name ABC, 41 runs, three players out and a target of 36 gets "ABC 41/3
    // in", then the overs, then "overs. Target 36: passed!". On the loss screen the same line ends
    // in a plain full stop.
    line->text =
        engine::Str(gm->playerTeam.shortName, " ", gm->currentRuns(), "/", out, " in ",
                    cricket::GameManager1::OverText(gm->currentOver, gm->currentPitchInOver()),
                    " overs. Target ", gm->Target(), win ? ": passed!" : ".");
  }
};

// The one pointer serves two screens: the second ResultScreen call overwrites it, so the win
// screen's text must be attached before the loss screen is built.
void Results(SceneObject& canvas, cricket::UIInfo& ui) {
  engine::Text* line = nullptr;
  SceneObject& win = ResultScreen(canvas, "WinScreen", "YOU WON!", "", kGold, &line);
  win.AddComponent<ResultLine>().line.Reset(line);
  ui.enableToShowWin.Reset(&win);
  SceneObject& loss =
      ResultScreen(canvas, "LossScreen", "YOU LOST", "", Color::Hex(0xff6b5b), &line);
  auto& lossLine = loss.AddComponent<ResultLine>();
  lossLine.line.Reset(line);
  lossLine.win = false;
  ui.enableToShowLoss.Reset(&loss);
  SceneObject& champions =
      ResultScreen(canvas, "CompleteVictory", "CHAMPIONS!", "You won the tournament.", kGold);
  // The board is 380 high, so its top edge is at 190. A trophy 150 high centred at 200 straddles
  // that edge and stays clear of the middle of the screen.
  Picture(champions, "Trophy", "menu/trophy.svg", kCentre, Vec2(0, 200), Vec2(150, 150));
  ui.enableToShowCompleteVictory.Reset(&champions);
}

// ---- Between the games of a tournament ----

cricket::BracketUI BracketBox(SceneObject& parent, const std::string& name, Vec2 at) {
  // One game of the knock-out: two team names, one above the other, with a result mark beside
  // each. The BracketUI returned holds references to the parts, and the caller must store it for
  // the results to be shown.
  engine::Image& box = Picture(parent, name, "cricket/row.svg", kCentre, at, Vec2(230.0f, 70.0f),
                               Color::Hex(0x1b4d33));
  cricket::BracketUI b;
  auto team = [&](const std::string& n, float y, engine::Ref<engine::Text>& text,
                  engine::Ref<SceneObject>& winMark, engine::Ref<SceneObject>& lossMark) {
    text = Words(box.sceneObject(), n, "", 17, kCentre, Vec2(-10, y), Vec2(190, 30),
                 TextAnchor::MiddleLeft);
    // The win square and the loss dash share the same spot to the right of the name, so no more
    // than one of them should be active. Both start hidden, which stands for a game not yet
    // decided.
    engine::Image& w =
        Picture(box.sceneObject(), n + "Won", "", kCentre, Vec2(100, y), Vec2(16, 16), kGold);
    engine::Image& l = Picture(box.sceneObject(), n + "Lost", "", kCentre, Vec2(100, y),
                               Vec2(16, 4), Color::Hex(0xff6b5b));
    w.sceneObject().SetActive(false);
    l.sceneObject().SetActive(false);
    winMark.Reset(&w.sceneObject());
    lossMark.Reset(&l.sceneObject());
  };
  team("Team1", 16, b.teamName1, b.enableOnWin1, b.enableOnLoss1);
  team("Team2", -16, b.teamName2, b.enableOnWin2, b.enableOnLoss2);
  return b;
}

// Tells the coming game on the screens between games.
class NextGameLine : public engine::Component {
 public:
  engine::Ref<engine::Text> line;
  void OnEnable() override {
    cricket::GameManager1* gm = cricket::GameManager1::single;
    // Returns quietly while line is still unset, which matters because BetweenGames adds this
    // component to a screen that is active and assigns line only afterwards.
    if (!line || !gm) return;
    const int game = cricket::TournamentManager::currentGameInSeries;
    // The game number counts from zero: 0 reads "POOL GAME 1 OF 6" and 5 reads "POOL GAME 6 OF 6".
    // In the finals 6 is the quarter-final, 7 the semi-final, and any other number reads as the
    // final.
    std::string stage = !cricket::TournamentManager::InFinals
                            ? engine::Str("POOL GAME ", game + 1, " OF 6")
                        : game == 6 ? std::string("QUARTER-FINAL")
                        : game == 7 ? std::string("SEMI-FINAL")
                                    : std::string("FINAL");
    line->text =
        engine::Str(stage, ":  ", gm->playerTeam.name, " v ", gm->fieldTeam.name,
                    ".  Score more than ", cricket::TournamentManager::RequiredRuns(), " to win.");
  }
};

// Builds two alternative screens, one for the pool games with the wins and losses so far, one for
// the knock-out with its bracket. The screens go into the UIInfo, but the bracket boxes go into
// the tournament's own uiStuff.
void BetweenGames(SceneObject& canvas, cricket::UIInfo& ui, cricket::TournamentManager& tm) {
  SceneObject& pool = Screen(canvas, "BetweenPoolGames", Vec2(900.0f, 380.0f));
  Words(pool, "Heading", "TOURNAMENT", 54, kCentre, Vec2(0, 110), Vec2(860, 70),
        TextAnchor::MiddleCenter, kGold, true);
  pool.AddComponent<NextGameLine>().line =
      Words(pool, "Next", "", 24, kCentre, Vec2(0, 20), Vec2(860, 40));
  Words(pool, "WinsLabel", "WON", 20, kCentre, Vec2(-90, -50), Vec2(100, 30),
        TextAnchor::MiddleRight, kGold);
  ui.numberGameWins = Words(pool, "Wins", "0", 30, kCentre, Vec2(-20, -50), Vec2(60, 40),
                            TextAnchor::MiddleLeft, Color::White(), true);
  Words(pool, "LossesLabel", "LOST", 20, kCentre, Vec2(60, -50), Vec2(100, 30),
        TextAnchor::MiddleRight, kGold);
  ui.numberGameLosses = Words(pool, "Losses", "0", 30, kCentre, Vec2(130, -50), Vec2(60, 40),
                              TextAnchor::MiddleLeft, Color::White(), true);
  Words(pool, "Tap", "Tap to play", 22, kCentre, Vec2(0, -140), Vec2(600, 30),
        TextAnchor::MiddleCenter, kGold);
  pool.SetActive(false);
  ui.betweenPoolMatchesEnable.Reset(&pool);

  SceneObject& finals = Screen(canvas, "BetweenFinals", Vec2(1180.0f, 600.0f));
  Words(finals, "Heading", "KNOCK-OUT", 44, kCentre, Vec2(0, 255), Vec2(800, 56),
        TextAnchor::MiddleCenter, kGold, true);
  finals.AddComponent<NextGameLine>().line =
      Words(finals, "Next", "", 22, kCentre, Vec2(0, -255), Vec2(1100, 34));
  Words(finals, "QF", "QUARTER-FINALS", 18, kCentre, Vec2(-400, 200), Vec2(260, 26),
        TextAnchor::MiddleCenter, kGold);
  Words(finals, "SF", "SEMI-FINALS", 18, kCentre, Vec2(0, 200), Vec2(260, 26),
        TextAnchor::MiddleCenter, kGold);
  Words(finals, "F", "FINAL", 18, kCentre, Vec2(400, 200), Vec2(260, 26), TextAnchor::MiddleCenter,
        kGold);
  // Boxes are centred at y 130, 35, -60 and -155 from top to bottom. The object names count from
  // 1, the array from 0.
  for (int i = 0; i < 4; ++i)
    tm.uiStuff.quarterFinalBrackets[size_t(i)] = BracketBox(
        finals, "QuarterFinal" + std::to_string(i + 1), Vec2(-400.0f, 130.0f - 95.0f * float(i)));
  // At y 82 and -108, each semi-final sits about midway between the two quarter-finals to its
  // left: 130 and 35 average 82.5. The final, at -13, is midway between the semi-finals. Moving
  // one column means recomputing the next.
  for (int i = 0; i < 2; ++i)
    tm.uiStuff.semiFinalBrackets[size_t(i)] = BracketBox(
        finals, "SemiFinal" + std::to_string(i + 1), Vec2(0.0f, 82.0f - 190.0f * float(i)));
  tm.uiStuff.finalBracket = BracketBox(finals, "Final", Vec2(400.0f, -13.0f));
  finals.SetActive(false);
  ui.betweenFinalsMatchesEnable.Reset(&finals);
}

// ---- The team choice, pause, and a bad team file ----

engine::Template TeamPanelTemplate(cricket::TeamChoice& choice, bool batting) {
  // Captured by value in the template, since panels are built after this function has returned and
  // its parameter is gone.
  engine::Ref<cricket::TeamChoice> chooser(&choice);
  return {"TeamPanel", [chooser, batting](SceneObject& o) {
            auto& rect = o.AddComponent<engine::RectTransform>();
            rect.sizeDelta = Vec2(170.0f, 150.0f);
            auto& back = o.AddComponent<engine::Image>();
            back.sprite = engine::Art::Load("cricket/row.svg");
            back.type = engine::ImageType::Sliced;
            auto& panel = o.AddComponent<cricket::TeamPanel>();
            engine::Image& shirt =
                ui::Panel(o, "Jersey", kCentre, Vec2(0.0f, 22.0f), Vec2(70.0f, 70.0f));
            shirt.sprite = engine::Art::Load("cricket/jersey.svg");
            // The shirt lies over the button's background, so it must not catch the taps meant for
            // the panel.
            shirt.raycastTarget = false;
            panel.setJerseyColor.Reset(&shirt);
            panel.teamName = Words(o, "Name", "", 18, kCentre, Vec2(0.0f, -45.0f),
                                   Vec2(160.0f, 44.0f), TextAnchor::MiddleCenter, kInk, true);
            // Words turns wrapping off; a panel is only 170 wide, so longer team names need the
            // second line that the 44 high box leaves room for.
            panel.teamName->wrap = true;
            auto& button = o.AddComponent<engine::Button>();
            button.targetGraphic.Reset(&back);
            engine::Ref<cricket::TeamPanel> self(&panel);
            // The team is set through the panel first and the chooser is told afterwards.
            // teamIndex is read at the click, because the builder leaves it unset and it has to be
            // given to the panel later.
            button.onClick.AddListener([chooser, self, batting] {
              if (!self || !chooser) return;
              batting ? self->SetBattingTeamToThis() : self->SetFieldingTeamToThis();
              batting ? chooser->ChooseBatting(self->teamIndex)
                      : chooser->ChooseFielding(self->teamIndex);
            });
          }};
}

cricket::TeamListPanel& TeamStrip(SceneObject& parent, const std::string& name, float y,
                                  engine::Template panelTemplate) {
  engine::Image& view =
      ui::Panel(parent, name, kCentre, Vec2(0.0f, y), Vec2(1200.0f, 160.0f), Color(0, 0, 0, 0.25f));
  // Clips the panels that are scrolled beyond the 1200 wide view.
  view.sceneObject().AddComponent<engine::RectMask2D>();
  auto& scroll = view.sceneObject().AddComponent<engine::ScrollRect>();
  scroll.vertical = false;
  SceneObject& content =
      ui::Element(view.sceneObject(), "Content", Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f, 150.0f));
  auto* rect = content.GetComponent<engine::RectTransform>();
  // The content starts with no width. With its anchor and pivot both on the left, it grows to the
  // right as it is widened, and the first panel stays at the view's left edge.
  rect->pivot = Vec2(0.0f, 0.5f);
  scroll.content.Reset(rect);
  auto& list = content.AddComponent<cricket::TeamListPanel>();
  list.teamPanelTemplate = std::move(panelTemplate);
  return list;
}

// Unlike the result and pause screens, this one is left active, so it is showing when the match
// scene opens.
SceneObject& TeamChoiceScreen(SceneObject& canvas) {
  SceneObject& s = Screen(canvas, "TeamChoice", Vec2(1250.0f, 660.0f), 0.45f);
  auto& choice = s.AddComponent<cricket::TeamChoice>();
  choice.heading = Words(s, "Heading", "", 34, kCentre, Vec2(0, 285), Vec2(1000, 50),
                         TextAnchor::MiddleCenter, kGold, true);
  Words(s, "BatLabel", "YOUR TEAM (BATTING)", 20, kCentre, Vec2(-430, 232), Vec2(360, 28),
        TextAnchor::MiddleLeft);
  choice.battingList.Reset(&TeamStrip(s, "BattingTeams", 140.0f, TeamPanelTemplate(choice, true)));
  // Groups the label and the strip so that the chooser can show or hide both through one
  // reference. The row is centred at zero, so positions inside it match those of the screen.
  SceneObject& fieldRow = ui::Element(s, "FieldingRow", kCentre, Vec2(0.0f), Vec2(1250.0f, 240.0f));
  Words(fieldRow, "FieldLabel", "OPPONENT (BOWLING) - leave it to chance, or tap one", 20, kCentre,
        Vec2(-220, 8), Vec2(780, 28), TextAnchor::MiddleLeft);
  choice.fieldingList =
      TeamStrip(fieldRow, "FieldingTeams", -84.0f, TeamPanelTemplate(choice, false));
  choice.fieldingRow.Reset(&fieldRow);
  choice.hint.Reset(&Words(s, "Hint", "", 22, kCentre, Vec2(0, -222), Vec2(1100, 30)));
  engine::Ref<cricket::TeamChoice> chooser(&choice);
  Press(
      s, "PlayButton", "PLAY", kCentre, Vec2(130, -280), Vec2(240, 64), "menu/button_green.svg",
      [chooser] {
        if (chooser) chooser->Play();
      },
      Color::White());
  Press(
      s, "BackButton", "BACK", kCentre, Vec2(-130, -280), Vec2(200, 64), "menu/button_dark.svg",
      [] { cricket::CricketScenes::Load(0); }, Color::White());
  return s;
}

SceneObject& PauseScreen(SceneObject& canvas) {
  SceneObject& s = Screen(canvas, "PauseScreen", Vec2(560.0f, 420.0f));
  s.AddComponent<cricket::Pauser>();
  Words(s, "Heading", "PAUSED", 56, kCentre, Vec2(0, 140), Vec2(500, 70), TextAnchor::MiddleCenter,
        kGold, true);
  // The resume handler outlives this function, so it keeps a reference of its own and tests it
  // before use.
  engine::Ref<SceneObject> self(&s);
  // Resuming does nothing but hide this screen, so whatever holds the match while it is paused has
  // to let go when the screen is disabled.
  Press(
      s, "ResumeButton", "RESUME", kCentre, Vec2(0, 40), Vec2(320, 70), "menu/button_green.svg",
      [self] {
        if (self) self->SetActive(false);
      },
      Color::White());
  // Scene 0 is the cricket menu; the team choice's BACK button and the escape key's backTo use the
  // same number.
  Press(
      s, "CricketMenuButton", "CRICKET MENU", kCentre, Vec2(0, -50), Vec2(320, 70),
      "menu/button_dark.svg", [] { cricket::CricketScenes::Load(0); }, Color::White());
  Press(
      s, "PoolMenuButton", "BACK TO POOL", kCentre, Vec2(0, -140), Vec2(320, 70),
      "menu/button_dark.svg", [] { cricket::CricketScenes::BackToPoolMenu(); }, Color::White());
  // Hidden once built, so the match does not open on the pause screen.
  s.SetActive(false);
  return s;
}

}  // namespace

// The references are stored in gm and tournament, and the stumps are referred to rather than
// copied. It should be called once for a given manager, because the ball boxes are appended.
void CricketUi::Build(cricket::GameManager1& gm, cricket::TournamentManager& tournament,
                      engine::SpriteRenderer& stumps) {
  cricket::UIInfo& ui = gm.uiInfo;
  ui.wicketImage.Reset(&stumps);
  // Taken from the renderer as it stands, so the stumps must already have their unbroken sprite
  // when Build is called.
  ui.wicketNormal = stumps.sprite;
  ui.wicketHit = engine::Art::Load("cricket/stumps_broken.svg", 200.0f, Vec2(0.5f, 0.0f));

  // Later children of a canvas are drawn over earlier ones, so the order of these calls matters:
  // the batting card, results and team choice have to cover the scoreboard and swing buttons.
  SceneObject& canvas = CanvasObject("CricketCanvas", 0);
  Scoreboard(canvas, ui);
  SwingButtons(canvas, gm, ui);
  Banners(canvas, ui);
  BattingCard(canvas, ui);
  Results(canvas, ui);
  BetweenGames(canvas, ui, tournament);
  SceneObject& choice = TeamChoiceScreen(canvas);
  // The higher sorting order puts the pause and team file screens above everything on the match
  // canvas, including the team choice.
  SceneObject& overlay = CanvasObject("CricketOverlay", 10);
  // Sits on the overlay itself, which stays active. On the pause screen, which starts hidden, it
  // could not react to the key that opens it.
  auto& keys = overlay.AddComponent<cricket::EscapeKey>();
  keys.pauseScreen.Reset(&PauseScreen(overlay));
  keys.backWhileShowing.Reset(&choice);
  keys.backTo = 0;
  // Nothing can be played without the teams: this screen says what is wrong with the file.
  SceneObject& bad = Screen(overlay, "TeamFileProblem", Vec2(900.0f, 360.0f));
  engine::Text& heading =
      Words(bad, "Heading", "THE TEAMS CANNOT BE READ", 36, kCentre, Vec2(0, 110), Vec2(860, 50),
            TextAnchor::MiddleCenter, Color::Hex(0xff6b5b), true);
  engine::Text& why = Words(bad, "Why", "", 22, kCentre, Vec2(0, 20), Vec2(840, 110));
  why.wrap = true;
  Press(
      bad, "BackButton", "BACK TO POOL", kCentre, Vec2(0, -110), Vec2(320, 70),
      "menu/button_dark.svg", [] { cricket::CricketScenes::BackToPoolMenu(); }, Color::White());
  // The references are assigned after the component is added, so they are not yet available to
  // anything it does at the moment of being added.
  auto& problem = bad.AddComponent<cricket::TeamFileProblem>();
  problem.heading.Reset(&heading);
  problem.message.Reset(&why);
  problem.needsTheTeams.Reset(&choice);
  problem.escape.Reset(&keys);
}

}  // namespace scenes
