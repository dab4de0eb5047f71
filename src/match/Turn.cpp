/*
 * Gathers what happened to the balls in one turn and answers simple questions about it. The
 * overloads taking a Ball reduce it to its number and forward to the int versions, so both routes
 * share one duplicate check, and each list keeps its numbers in the order they first came in.
 */
#include "match/Turn.h"

#include "match/Ball.h"

#include <algorithm>
#include <utility>

namespace {

bool Contains(const std::vector<int>& list, int ballNumber) {
  return std::find(list.begin(), list.end(), ballNumber) != list.end();
}

// Repeated contacts leave the first entry in place: reports of 3, 5, 3 give the list 3, 5.
void AddOnce(std::vector<int>& list, int ballNumber) {
  if (!Contains(list, ballNumber)) list.push_back(ballNumber);
}

}  // namespace

Turn::Turn(engine::Ref<Participant> player, bool isBreak)
    : player(std::move(player)), isBreak(isBreak) {}

Participant* Turn::GetPlayer() const { return player.get(); }

bool Turn::IsCueBallPocketed() const { return Contains(pocketedBalls, 0); }
bool Turn::IsEightBallPocketed() const { return Contains(pocketedBalls, 8); }

void Turn::AddToBallsHitByCueBall(const Ball& ball) { AddToBallsHitByCueBall(ball.BallNumber()); }
void Turn::AddToCushionedBalls(const Ball& ball) { AddToCushionedBalls(ball.BallNumber()); }
void Turn::AddToPocketedBalls(const Ball& ball) { AddToPocketedBalls(ball.BallNumber()); }

void Turn::AddToBallsHitByCueBall(int ballNumber) { AddOnce(ballsHitByCueBall, ballNumber); }
void Turn::AddToCushionedBalls(int ballNumber) { AddOnce(cushionedBalls, ballNumber); }
void Turn::AddToPocketedBalls(int ballNumber) { AddOnce(pocketedBalls, ballNumber); }

// The flag is needed because moveType already holds NOT_SCORED before any judgement.
void Turn::SetMoveType(MoveType type) {
  moveType = type;
  judged = true;
}

void Turn::SetPlayer(engine::Ref<Participant> newPlayer) { player = std::move(newPlayer); }
