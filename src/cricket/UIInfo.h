#pragma once
#include <memory>
#include <vector>

#include "cricket/BatterPanel.h"
#include "cricket/ShadowTextMesh.h"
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
};

}  // namespace cricket
