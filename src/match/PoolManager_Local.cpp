#include "match/PoolManager_Local.h"

#include "match/MatchDisplay.h"
#include "match/Participant.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <string>

namespace {

// Chosen by the menu before the match scene loads; a new run starts with the default.
const engine::RunState::Entry resetOpponent{[] { PoolManager_Local::isAgainstAI = true; }};

// In an autoplay run the computer plays both sides.
bool Autoplay() { return engine::LaunchOptions::Current().autoplay; }

}  // namespace

// ---- Setting up ----

void PoolManager_Local::OnStart() {
  if (gameUI) gameUI->SetPrize(0.0f);
  PoolManager::OnStart();
  CreatePlayers();
}

void PoolManager_Local::CreatePlayers() {
  for (int n = 1; n <= 2; ++n) {
    // Against the computer only player 2 is one; in pass-and-play neither is, and in an autoplay
    // run both are.
    const bool computer = (n == 2 && isAgainstAI) || Autoplay();
    const engine::Template& prefab = computer ? playerPrefabAI : playerPrefab;
    if (!prefab) continue;
    engine::SceneObject& made = engine::Instantiate(prefab);
    if (Participant* player = made.GetComponent<Participant>())
      player->NetworkplayerId(std::to_string(n));
  }
}

// ---- Starting the game ----

Participant* PoolManager_Local::Breaker() const {
  const auto& joined = Players();
  if (!isAgainstAI || joined.size() < 2) return PoolManager::Breaker();
  return joined[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(joined.size())))]
      .get();
}

// ---- The end ----

void PoolManager_Local::ConcludeGame(Participant* winner) {
  if (IsGameConcluded()) return;
  PoolManager::ConcludeGame(winner);
  // A match on one device always has a winner; a draw only comes from a lost connection.
  if (!winner) return;

  if (lossReason.empty())
    OfferRematch(*winner);
  else
    StartSequence(OfferRematchAfterReasonCo(engine::Ref<Participant>(*winner)));
  EndHeadlessAutoplayRun();
}

// The buttons lead through the display, which holds the way to the other screens.
void PoolManager_Local::OfferRematch(const Participant& winner) {
  if (!gameUI) return;
  const std::string name = gameUI->FormatName(winner.playerName());
  // The button handlers hold their own reference to the display instead of this controller, and
  // check it when pressed, since the popup's buttons act later.
  engine::Ref<MatchDisplay> display = gameUI;
  auto rematch = [display] {
    if (!display) return;
    display->PlayButtonSound();
    display->HidePopup();
    display->RestartScene();
  };
  auto quit = [display] {
    if (!display) return;
    display->PlayButtonSound();
    display->HidePopup();
    display->GoToMainMenu();
  };
  gameUI->ShowPopup(name + " wins!",
                    (lossReason.empty() ? "" : lossReason + "\n") + name +
                        " has won this match.\n\nWant a re-match?",
                    "Re-match", "Quit", rematch, quit, nullptr);
  gameUI->ShowEndOfMatchVideo();
}

// Takes a reference object, not a plain one, because the winner may be gone by the time the wait
// ends. Without a display the loop ends at once.
engine::Sequence PoolManager_Local::OfferRematchAfterReasonCo(engine::Ref<Participant> winner) {
  // Behind the reason only the result's own "wins!" is left waiting.
  while (gameUI && gameUI->ToastsWaiting() > 1) co_await engine::NextFrame();
  if (winner) OfferRematch(*winner);
}

// ---- Pause ----

void PoolManager_Local::PauseGame() {
  PoolManager::PauseGame();
  engine::Time::timeScale = 0.0f;
}

void PoolManager_Local::UnpauseGame() {
  PoolManager::UnpauseGame();
  // Returns to 1 whatever the scale was before the pause.
  engine::Time::timeScale = 1.0f;
}
