#pragma once
#include <memory>
#include <string>

#include "cricket/Ball1.h"
#include "cricket/HitData.h"
#include "cricket/PitchData.h"
#include "cricket/Team.h"
#include "cricket/UIInfo.h"
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class Material;
class SpriteAnimator;
}  // namespace engine

namespace cricket {

/// The batting innings: the delivery cycle, scoring, wickets, batting order, the scoreboard and
/// the end of the game. The player's side bats against a target within the overs, while two
/// batters are left.
class GameManager1 : public engine::Component {
 public:
  using AnimatorRef = engine::Ref<engine::SpriteAnimator>;

  static inline GameManager1* single = nullptr;

  std::shared_ptr<engine::Material> batterMaterial, fielderMaterial;
  engine::Ref<PitchData> pitchData;
  engine::Ref<HitData> hitdata;
  engine::Ref<Ball1> ball;
  AnimatorRef batter, pitcher, fieldFarLeft, fieldLeft, fieldRight, fieldFarRight;
  std::string swingLeftAnimation = "SwingLeft";
  std::string swingRightAnimation = "SwingRight";
  int oversPerGame = 4;
  /// The menu's difficulty: how wide the timing windows of a good hit are (1: as authored).
  float goodHitWidth = 1.0f;
  float ballHitTime = 0.0f;
  const Pitch* currentPitch = nullptr;
  StrikeType currentStrike = StrikeType::Left;
  Team playerTeam, fieldTeam;
  int playerTeamIndex = 0;
  int currentBatterIndex = 0, otherBatterIndex = 1;
  int currentBowlerIndex = 0;
  int currentOver = 1;
  int ballsThrown = 0;
  bool gameIsOver = false, bowlIsOver = false, swung = true;
  UIInfo uiInfo;
  bool isTourney = false, won = false;
  int nonTourneyRR = 0;
  bool pitchWasHit = false;
  /// The current delivery has left the bowler's hand.
  bool released = false;
  /// The sounds of the game: bat on ball, the stumps, the crowd on a boundary.
  engine::Ref<engine::AudioSource> sounds;

  int currentPitchInOver() const { return currentPitchInOver_; }
  void SetCurrentPitchInOver(int n);
  int currentRuns() const { return currentRuns_; }
  void SetCurrentRuns(int n);

  Player1* currentBatter();
  Player1* otherBatter();
  Player1* currentBowler();
  BatterPanel* currentBatterInfo() const { return uiInfo.Row(currentBatterIndex); }
  /// The fielding side's index in the team list; -1 until one is set.
  int fieldTeamIndex() const { return fieldTeamIndex_; }
  /// The target of this game.
  int Target() const;

  // From the menus.
  void SetBattingTeam(int teamIndex);
  void SetFieldingTeam(int teamIndex);
  void SetTournamentMode(bool on) { isTourney = on; }
  void StartGame();
  void StartMatch();
  void SwingLeft();
  void SwingRight();

  // From the bowling and the animations.
  static void PitchNow();
  static void HitNow();
  static void EndBowl();
  void HitWicket();

  // The innings' rules, step by step, as the innings runs them; each shows its change on the
  // scoreboard and the card where the scene has them, and plays the same where it has none.
  /// A fresh innings: the target drawn or the series', no runs, balls or wickets, the first
  /// bowler, the opening pair still to come in.
  void SetUpInnings();
  /// Brings in the opening pair or the batter after a wicket, then checks the innings: true
  /// when another ball is bowled; false, with the game over, once the target is passed, fewer
  /// than two batters are left or the overs are used up.
  bool BallToBowl();
  /// A ball bowled: on the striker's card and in the innings' count.
  void NewBall();
  /// What a scoring hit does at once: a boundary on the striker's card; on three the ends are
  /// crossed, and the odd run crosses them back, so the hitter keeps the strike.
  void RunsAtTheHit(int runs);
  /// The runs of the ball in play: to the striker and the score, the ends crossed on an odd
  /// number, the game won once the runs pass the target.
  void ScoreRuns(int r);
  void PutCurrentBatterOut(const std::string& reason);
  /// The innings over: won if the runs passed the target; the result told and kept.
  void EndInnings();
  /// "target", "wickets" or "overs": what ended the game.
  std::string EndReason() const;

  // The displays, as the scoreboard shows them.
  static std::string OverText(int over, int pitchInOver);
  static std::string RunRateText(int runs, int balls);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Sequence RunGame();
  void DrawTarget();
  engine::Sequence BetweenGames();
  bool BatterNeeded();
  engine::Sequence OneBall();
  engine::Sequence ShowResult();
  engine::Sequence WhatComesNext();
  engine::Sequence WaitInput();
  engine::Sequence ShowScorePanel();
  void NextBatter();
  void RefreshBatterNames();
  void RandomPitch();
  void Swing(StrikeType strike, const std::string& animation);
  engine::Sequence AttemptHit();
  engine::Sequence AddRuns(int r);
  void ScoreRuns(int r, const std::string& label, const std::string& hitter,
                 const std::string& outcome);
  engine::Sequence Out();
  void EndOfBall();
  void NextOver();
  void EndGame();
  void ExchangeBatters();
  int PlayersNotOut() const;
  int Wickets() const;
  void RefreshRuns();
  void Reload();
  void EmitBall(const std::string& label, const std::string& batter, const std::string& outcome,
                int runs);

  int currentPitchInOver_ = 0;
  int currentRuns_ = 0;
  int fieldTeamIndex_ = -1;
  std::string ballLabel_;  // "over.ball" of the ball in play, for the event lines
  bool ballLogged_ = true;
  HitType lastHit_ = HitType::NONE;
  std::string hitter_;  // who hit the ball in play, for its event line
};

}  // namespace cricket
