/*
 * Routes two animation messages to static calls on the match; the names must match the events in
 * the batter's and bowler's clips.
 */
#include "cricket/PersonMessageHandler.h"

#include "cricket/GameManager1.h"

namespace cricket {

void PersonMessageHandler::OnCreate() {
  RegisterMessage("PitchNow", [this] { PitchNow(); });
  RegisterMessage("HitNow", [this] { HitNow(); });
}

void PersonMessageHandler::PitchNow() { GameManager1::PitchNow(); }
void PersonMessageHandler::HitNow() { GameManager1::HitNow(); }

}  // namespace cricket
