/*
 * Judges one finished shot: it looks for a foul, then turns the foul, the potted balls and the
 * shooter's group into a verdict. CheckMove drives this, reading the shot from the Turn and
 * reaching names, groups and messages through the CheckMoveTable, which it also updates. IsFoul
 * runs the same foul search but changes nothing.
 */
#include "match/CheckMove.h"

#include "match/PoolUtils.h"
#include "match/Turn.h"

#include <algorithm>

namespace {

// Ball 0 is the cue ball and does not count, so cushioned balls {0, 3, 5} give 2.
int CushionedObjectBalls(const Turn& turn) {
  int count = static_cast<int>(turn.CushionedBalls().size());
  if (PoolUtils::Contains(turn.CushionedBalls(), 0)) --count;
  return count;
}

std::string MissedGroupText(BallType group) {
  switch (group) {
    case BallType::SOLID:
      return "a SOLID ball.";
    case BallType::STRIPED:
      return "a STRIPED ball.";
    case BallType::EIGHT:
      return "the EIGHT ball.";
    default:
      return "";
  }
}

// The first foul of the shot, tested in rule order; empty when the shot was clean.
std::string FindFoul(const Turn& turn, BallType group, const std::string& name) {
  if (turn.IsCueBallPocketed()) return name + " potted the cue ball.";

  // Three object balls at the cushions are still too few; a fourth, or a potted ball, makes the
  // break legal.
  if (turn.IsBreak() && CushionedObjectBalls(turn) <= 3 && turn.PocketedBalls().empty())
    return name + " made an illegal break.";

  const auto& hit = turn.BallsHitByCueBall();
  if (hit.empty()) return "Cue ball did not strike another ball.";
  if (group != BallType::UNKNOWN && BallTypeOfNumber(hit.front()) != group)
    return name + " failed to hit " + MissedGroupText(group);

  // While the table is open this rule and the wrong-group rule above are skipped.
  if (group != BallType::UNKNOWN && turn.PocketedBalls().empty() &&
      !turn.BallsHitRailsAfterContact())
    return "No ball hit the rails after initial contact.";

  return "";
}

// A player whose group has left the table plays the 8-ball from the next shot on.
void PromoteShooter(CheckMoveTable& table) {
  // An UNKNOWN group has no remaining balls and would pass this test, so CheckMove promotes only
  // once the shooter has a group.
  if (table.ShooterGroup() != BallType::EIGHT && table.RemainingBalls(table.ShooterGroup()).empty())
    table.SetShooterGroup(BallType::EIGHT);
}

void PromoteWaiting(CheckMoveTable& table) {
  if (table.WaitingGroup() != BallType::EIGHT && table.RemainingBalls(table.WaitingGroup()).empty())
    table.SetWaitingGroup(BallType::EIGHT);
}

void PromoteBoth(CheckMoveTable& table) {
  PromoteShooter(table);
  PromoteWaiting(table);
}

// The group with more potted balls is chosen; on a tie the first potted ball decides, so {11, 3}
// gives stripes. The list must not be empty because of front(), and CheckMove returns before this
// when it is.
MoveType AssignGroups(const Turn& turn, CheckMoveTable& table) {
  const auto& pocketed = turn.PocketedBalls();
  const auto solids = BallNumbersOfType(pocketed, BallType::SOLID).size();
  const auto stripes = BallNumbersOfType(pocketed, BallType::STRIPED).size();

  BallType chosen = BallType::UNKNOWN;
  if (solids > stripes)
    chosen = BallType::SOLID;
  else if (stripes > solids)
    chosen = BallType::STRIPED;
  else
    chosen = BallTypeOfNumber(pocketed.front());
  if (chosen != BallType::SOLID && chosen != BallType::STRIPED) return MoveType::SCORED;

  const BallType other = chosen == BallType::SOLID ? BallType::STRIPED : BallType::SOLID;
  table.SetShooterGroup(chosen);
  table.SetWaitingGroup(other);
  table.ShowMsg(table.ShooterName() + " takes " +
                (chosen == BallType::SOLID ? "SOLIDS" : "STRIPES") + ".");
  return MoveType::SCORED;
}

}  // namespace

bool IsFoul(const Turn& turn, BallType group) { return !FindFoul(turn, group, "").empty(); }

std::vector<int> BallNumbersOfType(const std::vector<int>& ballNumbers, BallType type) {
  std::vector<int> result;
  for (int number : ballNumbers)
    if (BallTypeOfNumber(number) == type) result.push_back(number);
  return result;
}

MoveType CheckMove(const Turn& turn, CheckMoveTable& table) {
  // Copied before any promotion, so the shot is judged by the group it was played with: potting
  // the last solid and the 8 together is a loss.
  const BallType group = table.ShooterGroup();
  const std::string foul = FindFoul(turn, group, table.ShooterName());
  if (!foul.empty()) {
    table.ShowMsg(foul);
    table.PlayFoulSound();
  }

  if (turn.IsEightBallPocketed()) {
    if (foul.empty() && group == BallType::EIGHT) return MoveType::WIN;
    table.ExplainLoss(table.ShooterName() + " potted the 8-ball " +
                      (foul.empty() ? "too early." : "on a foul."));
    return MoveType::LOSS;
  }

  if (!foul.empty()) {
    // Balls potted on a foul stay down, so either group may have run out.
    if (group != BallType::UNKNOWN) PromoteBoth(table);
    return MoveType::FOUL;
  }

  if (turn.PocketedBalls().empty()) return MoveType::NOT_SCORED;

  if (group != BallType::UNKNOWN) {
    const auto own = BallNumbersOfType(turn.PocketedBalls(), group).size();
    PromoteBoth(table);
    return own >= 1 ? MoveType::SCORED : MoveType::NOT_SCORED;
  }

  // Potting on the break keeps the turn but leaves the table open.
  if (turn.IsBreak()) return MoveType::SCORED;

  return AssignGroups(turn, table);
}
