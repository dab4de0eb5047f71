/*
 * Gathers what happened in one turn as ball numbers. The overloads that take a Ball reduce it to
 * its number and join the ones that take an int, so the same duplicate check guards all three
 * lists.
 */
#include "match/Turn.h"

#include "match/Ball.h"
#include "match/PoolUtils.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps the order of first report: 3, 5, 3 is stored as 3, 5. The first entry is therefore the
// first ball reported.
void AddOnce(std::vector<int>& list, int ballNumber) {
  if (!PoolUtils::Contains(list, ballNumber)) list.push_back(ballNumber);
}

}  // namespace

Turn::Turn(engine::Ref<Participant> player, bool isBreak)
    : player(std::move(player)), isBreak(isBreak) {}

Participant* Turn::GetPlayer() const { return player.get(); }

bool Turn::IsCueBallPocketed() const { return PoolUtils::Contains(pocketedBalls, 0); }
bool Turn::IsEightBallPocketed() const { return PoolUtils::Contains(pocketedBalls, 8); }

void Turn::AddToBallsHitByCueBall(const Ball& ball) { AddToBallsHitByCueBall(ball.BallNumber()); }
void Turn::AddToCushionedBalls(const Ball& ball) { AddToCushionedBalls(ball.BallNumber()); }
void Turn::AddToPocketedBalls(const Ball& ball) { AddToPocketedBalls(ball.BallNumber()); }

void Turn::AddToBallsHitByCueBall(int ballNumber) { AddOnce(ballsHitByCueBall, ballNumber); }
void Turn::AddToCushionedBalls(int ballNumber) { AddOnce(cushionedBalls, ballNumber); }
void Turn::AddToPocketedBalls(int ballNumber) { AddOnce(pocketedBalls, ballNumber); }

// The flag is set even for NOT_SCORED, which is also the initial type and so cannot show by itself
// that a turn was judged.
void Turn::SetMoveType(MoveType type) {
  moveType = type;
  judged = true;
}

void Turn::SetPlayer(engine::Ref<Participant> newPlayer) { player = std::move(newPlayer); }
