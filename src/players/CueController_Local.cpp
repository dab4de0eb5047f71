/*
 * Readies the base cue, then leaves it inactive until its turn, drawing and aiming only while
 * active.
 */
#include "players/CueController_Local.h"

#include "match/PoolManager.h"
#include "match/Table.h"
#include "players/Player.h"

void CueController_Local::OnStart() {
  CueController::OnStart();
  // Roughly at the racked balls until the first turn.
  Table* table = poolManager ? poolManager->PoolTable() : nullptr;
  // Needs the cue ball, which the base start has just fetched.
  if (table && table->FootSpot()) LookAt(table->FootSpot()->position());
  Deactivate();
  if (owner) owner->ReportReady();
}

void CueController_Local::OnUpdate() {
  if (!isActive) return;
  DrawGuideLine();
  CueController::OnUpdate();
}
