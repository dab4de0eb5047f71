#pragma once

#include "match/MoveType.h"
#include "platform/core/Ref.h"

#include <vector>

class Ball;
class Participant;

// The record of one turn. While the balls roll they write into it which balls the cue
// ball touched, which reached a cushion and which were pocketed; the rules judge it once
// everything is still. Balls are held by number, never by reference.
class Turn {
 public:
  Turn(engine::Ref<Participant> player, bool isBreak);

  Participant* GetPlayer() const;
  bool IsBreak() const { return isBreak; }
  const std::vector<int>& BallsHitByCueBall() const { return ballsHitByCueBall; }
  const std::vector<int>& CushionedBalls() const { return cushionedBalls; }
  const std::vector<int>& PocketedBalls() const { return pocketedBalls; }
  MoveType GetMoveType() const { return moveType; }
  bool IsJudged() const { return judged; }
  bool BallsHitRailsAfterContact() const { return ballsHitRailsAfterContact; }

  bool IsCueBallPocketed() const;
  bool IsEightBallPocketed() const;

  void AddToBallsHitByCueBall(const Ball& ball);
  void AddToCushionedBalls(const Ball& ball);
  void AddToPocketedBalls(const Ball& ball);
  void AddToBallsHitByCueBall(int ballNumber);
  void AddToCushionedBalls(int ballNumber);
  void AddToPocketedBalls(int ballNumber);
  void SetBallsHitRailsAfterContact(bool value) { ballsHitRailsAfterContact = value; }

  void SetMoveType(MoveType type);
  void SetPlayer(engine::Ref<Participant> newPlayer);

 private:
  engine::Ref<Participant> player;
  bool isBreak = false;
  std::vector<int> ballsHitByCueBall;
  std::vector<int> cushionedBalls;
  std::vector<int> pocketedBalls;
  MoveType moveType = MoveType::NOT_SCORED;
  bool judged = false;  // a time foul leaves the turn unjudged
  bool ballsHitRailsAfterContact = false;
};
