#pragma once

#include "match/BallType.h"
#include "match/MoveType.h"

#include <string>
#include <vector>

class Turn;

// What the rules read from and change in the match while judging one shot. The match
// controller answers for its two players: the shooter (the turn's player) and the one
// waiting. Kept apart from the controller so the rules can be judged on their own.
class CheckMoveTable {
 public:
  virtual ~CheckMoveTable() = default;

  virtual std::string ShooterName() const = 0;
  virtual BallType ShooterGroup() const = 0;
  virtual void SetShooterGroup(BallType group) = 0;
  virtual BallType WaitingGroup() const = 0;
  virtual void SetWaitingGroup(BallType group) = 0;

  // Numbers of the balls of that group still on the table (8 for a player on the 8-ball
  // until it drops; none for an open table).
  virtual std::vector<int> RemainingBalls(BallType group) const = 0;

  virtual void ShowMsg(const std::string& msg) = 0;
  virtual void PlayFoulSound() = 0;
  // Why the shooter lost the match, said before the result so a loss never comes unexplained.
  virtual void ExplainLoss(const std::string& reason) { ShowMsg(reason); }
};

// Judges a finished shot under the game's 8-ball rules: announces at most one foul,
// assigns and promotes groups, and returns the verdict.
MoveType CheckMove(const Turn& turn, CheckMoveTable& table);

// Whether the shot broke a rule, for a shooter of `group` (as CheckMove finds, before it judges).
bool IsFoul(const Turn& turn, BallType group);

// The numbers of `ballNumbers` whose ball belongs to `type`, in input order.
std::vector<int> BallNumbersOfType(const std::vector<int>& ballNumbers, BallType type);
