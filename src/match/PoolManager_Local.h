#pragma once

#include "match/PoolManager.h"

// The match controller of a match on one device, against the computer or pass-and-play. The
// turn cycle is the base's as it stands (every step runs on this device); this adds what only a
// match on one device has: its two players, the breaker it draws against the computer, a
// re-match offered at the end, and a pause that stops game time. A local match has no stake.
class PoolManager_Local : public PoolManager {
 public:
  // The mode, set by the scene navigation before the local match scene loads; it keeps its
  // value across reloads, so a re-match keeps the mode.
  static inline bool isAgainstAI = true;

  // Set in the scene.
  engine::Template playerPrefab;
  engine::Template playerPrefabAI;

  // ---- Overridden virtual operations, in the order PoolManager declares them ----
  void OnStart() override;
  void ConcludeGame(Participant* winner) override;
  void PauseGame() override;
  void UnpauseGame() override;

  void CreatePlayers();

 protected:
  // Against the computer one of the two, drawn at random; in pass-and-play the first.
  Participant* Breaker() const override;

 private:
  void OfferRematch(const Participant& winner);
  // A lost match's reason waits behind the messages of the last shot (a foul's, say): the result
  // comes once the reason has taken the strip, so the player reads why before who won.
  engine::Sequence OfferRematchAfterReasonCo(engine::Ref<Participant> winner);
};
