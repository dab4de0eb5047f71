#pragma once
#include <memory>
#include <vector>

#include "cricket/BatterPanel.h"
#include "cricket/ShadowTextMesh.h"
#include "cricket/Team.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Toolkit.h"

namespace engine {
class Component;
class RectTransform;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace cricket {

/// Everything the innings shows, set by the scene.
struct UIInfo {
  using TextRef = engine::Ref<engine::Text>;
  using ObjectRef = engine::Ref<engine::SceneObject>;

  TextRef teamName, opposingTeamName, currentBatter, otherBatter, bowler, overStatus, currentRuns,
      scoreThisHit, teamShorthandName, opposingTeamShorthandName, requiredRuns, numberOut, runRate;
  std::vector<TextRef> runsPerBowl;  ///< one box per ball of the over
  TextRef numberGameWins, numberGameLosses;
  TextRef oversInInnings;  ///< beside the over display: how many overs the innings has
  engine::Ref<ShadowTextMesh> currentBatterScore, otherBatterScore;
  int requiredBatterPanels = 11;
  engine::Ref<engine::RectTransform> batterPanelContainer;
  engine::Template batterPanelTemplate;  ///< builds one row with its BatterPanel
  ObjectRef batOrderDisplayControl, gameplayDisplayControl, betweenPoolMatchesEnable,
      betweenFinalsMatchesEnable, ingameScoreboardEnable, enableToShowOut, enableToShowWin,
      enableToShowLoss, enableToShowCompleteVictory;
  engine::Color outColor = engine::Desaturated(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  engine::Color inColor = engine::Color::White();
  std::vector<engine::Ref<engine::Component>> enableWhileMenuOpen;
  engine::Ref<engine::SpriteRenderer> wicketImage;
  std::shared_ptr<engine::Sprite> wicketNormal, wicketHit;
  std::vector<engine::Ref<BatterPanel>> batterPanels;

  /// Builds the batting card: one row per band of the container, stacked from the top.
  void Init();
  /// The row at `i`; none outside the card.
  BatterPanel* Row(int i) const;

  // What the scoreboard and the batting card show. Each leaves out what the scene lacks, so the
  // innings plays the same with no screens at all.
  static void ShowText(const TextRef& text, const std::string& value);
  static void ShowObject(const ObjectRef& object, bool on);
  void ShowBattingSide(const Team& team);
  void ShowFieldingSide(const Team& team);
  void ShowTarget(int target, int overs);
  void ShowBowler(const Player1* bowler);
  void ShowOver(const std::string& over);
  void ShowRuns(int runs, const std::string& runRate);
  void ShowWickets(int wickets);
  /// Every box of the over back to "-", for a new over.
  void ClearBallBoxes();
  /// The runs of ball `ballInOver` (0-based) in its box.
  void ShowBallBox(int ballInOver, int runs);
  /// Every row reset and shown not out.
  void ResetCard();
  /// The striker and the other batter by name, their runs on the scoreboard following their rows.
  void ShowBatters(int striker, const Player1* strikerPlayer, int other,
                   const Player1* otherPlayer);
  /// The rows of the two batters at the crease lit up, or no longer.
  void HighlightBatters(int striker, int other, bool on);
  void ShowOutStatus(int row, bool out);
  void ShowStumps(bool broken);
  void ShowScoreThisHit(int runs);
  void HideScoreThisHit();
};

}  // namespace cricket
