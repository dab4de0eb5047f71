#pragma once

// The match controller of a match between two devices. Only its process-wide mode flag lives
// here so far: scene navigation sets it before the networked match scene loads, and the match,
// its connection manager and its pre-game screen read it.
class PoolManager_Net {
 public:
  // True while the current networked match is an online one, false for a LAN match.
  static inline bool isOnline = false;
};
