#pragma once

#include "match/PoolManager.h"

// The match controller of a match between two devices. Only its process-wide mode flag,
// `isOnline` (kept in the base, see there), is in use so far: scene navigation sets it before the
// networked match scene loads, and the match, its connection manager and its pre-game screen
// read it.
class PoolManager_Net : public PoolManager {};
