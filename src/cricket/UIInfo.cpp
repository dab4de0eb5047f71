/*
 * Writes the state of an innings into the scoreboard texts and the batting card. Init builds the
 * card's rows, and the calls that take a batter's index reach them through Row, so they change
 * nothing on the card until it is built. Texts go through ShowText, which passes over one that is
 * not set; a missing row or player likewise leaves what was shown before.
 */
#include "cricket/UIInfo.h"

#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"

namespace cricket {

BatterPanel* UIInfo::Row(int i) const {
  if (i < 0 || i >= static_cast<int>(batterPanels.size())) return nullptr;
  return batterPanels[static_cast<size_t>(i)].get();
}

void UIInfo::Init() {
  // Emptied before the test below, so without a template or container the card has no rows and Row
  // gives none.
  batterPanels.clear();
  if (!batterPanelTemplate || !batterPanelContainer) return;
  const int n = requiredBatterPanels;
  // Anchors count from the bottom: of 11 rows, row 0 spans 10/11 to 1 and row 10 spans 0 to 1/11.
  for (int i = 0; i < n; ++i) {
    engine::SceneObject& row =
        engine::Instantiate(batterPanelTemplate, &batterPanelContainer->sceneObject());
    row.transform().SetLocalScale(engine::Vec3(1.0f));
    auto* panel = row.GetComponent<BatterPanel>();
    auto* rect = row.GetComponent<engine::RectTransform>();
    if (!panel || !rect) continue;
    // Full width, the band of row i from the top; the template's offsets kept.
    rect->SetAnchors(engine::Vec2(0.0f, 1.0f - float(i + 1) / float(n)),
                     engine::Vec2(1.0f, 1.0f - float(i) / float(n)));
    if (panel->enableToHighlight) panel->enableToHighlight->SetActive(false);
    batterPanels.emplace_back(panel);
  }
}

void UIInfo::ShowText(const TextRef& text, const std::string& value) {
  if (text) text->text = value;
}

void UIInfo::ShowObject(const ObjectRef& object, bool on) {
  if (object) object->SetActive(on);
}

void UIInfo::ShowBattingSide(const Team& team) {
  ShowText(teamName, team.name);
  ShowText(teamShorthandName, team.shortName);
}

void UIInfo::ShowFieldingSide(const Team& team) {
  ShowText(opposingTeamName, team.name);
  ShowText(opposingTeamShorthandName, team.shortName);
}

void UIInfo::ShowTarget(int target, int overs) {
  ShowText(requiredRuns, std::to_string(target));
  ShowText(oversInInnings, "/ " + std::to_string(overs));
}

void UIInfo::ShowBowler(const Player1* player) {
  if (player) ShowText(bowler, player->name);
}

void UIInfo::ShowOver(const std::string& over) { ShowText(overStatus, over); }

void UIInfo::ShowRuns(int runs, const std::string& runRateText) {
  ShowText(currentRuns, std::to_string(runs));
  ShowText(runRate, runRateText);
}

void UIInfo::ShowWickets(int wickets) { ShowText(numberOut, std::to_string(wickets)); }

// The dash keeps a ball not yet bowled apart from a scoreless one, which shows 0.
void UIInfo::ClearBallBoxes() {
  for (auto& box : runsPerBowl) ShowText(box, "-");
}

// Balls past the last box are dropped: with six boxes, index 6 shows nothing.
void UIInfo::ShowBallBox(int ballInOver, int runs) {
  if (ballInOver >= 0 && ballInOver < int(runsPerBowl.size()))
    ShowText(runsPerBowl[size_t(ballInOver)], std::to_string(runs));
}

void UIInfo::ResetCard() {
  for (auto& row : batterPanels)
    if (row) {
      row->Reset();
      row->Tint(inColor);
    }
}

void UIInfo::ShowBatters(int striker, const Player1* strikerPlayer, int other,
                         const Player1* otherPlayer) {
  if (strikerPlayer) ShowText(currentBatter, strikerPlayer->name);
  if (otherPlayer) ShowText(otherBatter, otherPlayer->name);
  BatterPanel* strikerRow = Row(striker);
  BatterPanel* otherRow = Row(other);
  // The score is not copied: the scoreboard text is pointed at the row's own runs text, so this
  // must be called again when the batters change.
  if (currentBatterScore && strikerRow) currentBatterScore->shadowTarget = strikerRow->tRuns;
  if (otherBatterScore && otherRow) otherBatterScore->shadowTarget = otherRow->tRuns;
}

// Works only on the rows given, so the old pair must be turned off before their indices are
// replaced.
void UIInfo::HighlightBatters(int striker, int other, bool on) {
  for (BatterPanel* row : {Row(striker), Row(other)})
    if (row) row->Highlight(on);
}

void UIInfo::ShowOutStatus(int row, bool out) {
  if (BatterPanel* panel = Row(row)) panel->Tint(out ? outColor : inColor);
}

void UIInfo::ShowStumps(bool broken) {
  if (wicketImage) wicketImage->sprite = broken ? wicketHit : wicketNormal;
}

// The number is set before the object appears, so an earlier hit's runs are not seen.
void UIInfo::ShowScoreThisHit(int runs) {
  ShowText(scoreThisHit, std::to_string(runs));
  if (scoreThisHit) scoreThisHit->sceneObject().SetActive(true);
}

void UIInfo::HideScoreThisHit() {
  if (scoreThisHit) scoreThisHit->sceneObject().SetActive(false);
}

}  // namespace cricket
