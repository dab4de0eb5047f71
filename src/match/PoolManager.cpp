/*
 * Runs a match from the rack to the result. Once both players are ready, TakeTurn appends a Turn
 * and starts the shot clock; OnTurnTaken stops the clock and starts ProcessTurnCo, which waits for
 * the balls to rest, asks the rules for a verdict and then continues, swaps or concludes. The list
 * of turns is the central state: its last entry says who is playing and who is waiting, and the
 * potted balls of all its turns say what is left on the table. The long waits are sequences, so
 * other code runs between their steps.
 */
#include "match/PoolManager.h"

#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/MatchDisplay.h"
#include "match/ObjectFollower.h"
#include "match/Participant.h"
#include "match/PlayerPanel.h"
#include "match/PointGroup.h"
#include "match/PoolUtils.h"
#include "match/ShotClock.h"
#include "match/Table.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The menus choose the kind of match before its scene loads, so it outlives scene loads; a new
// run starts with none chosen.
const engine::RunState::Entry resetMatchKind{[] { PoolManager::isOnline = false; }};

constexpr float TOAST_SECONDS = 2.0f;

// Players are matched by id, not by address. A null matches nothing, not even another null, so
// WaitingPlayer finds nobody before the first turn.
bool SameId(const Participant* a, const Participant* b) {
  return a && b && a->playerId() == b->playerId();
}

engine::Vec3 MainCameraPosition() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->transform().position() : engine::Vec3(0.0f);
}

}  // namespace

// The rules speak to the match through this: the shooter is the turn's player, the other is
// the one waiting.
class PoolManager::Rules : public CheckMoveTable {
 public:
  // The waiting player is worked out from the match's last turn, so `turn` has to be that turn.
  // Both pointers are taken once, which suits an object that lives for a single CheckMove call.
  Rules(PoolManager& match, const Turn& turn)
      : match(match), shooter(turn.GetPlayer()), waiting(match.WaitingPlayer()) {}

  std::string ShooterName() const override {
    return shooter ? shooter->playerName() : std::string();
  }
  BallType ShooterGroup() const override {
    return shooter ? shooter->ballType() : BallType::UNKNOWN;
  }
  void SetShooterGroup(BallType group) override {
    if (shooter) shooter->NetworkballType(group);
  }
  BallType WaitingGroup() const override {
    return waiting ? waiting->ballType() : BallType::UNKNOWN;
  }
  void SetWaitingGroup(BallType group) override {
    if (waiting) waiting->NetworkballType(group);
  }
  // The turn being judged is already in the match's list, so balls potted by this very shot are
  // counted as gone.
  std::vector<int> RemainingBalls(BallType group) const override {
    return match.RemainingBallsOfGroup(group);
  }
  void ShowMsg(const std::string& msg) override { match.ShowMsg(msg); }
  void PlayFoulSound() override { match.PlayFoulSound(); }
  // Besides showing the reason, this keeps it in lossReason, so it outlasts the message.
  void ExplainLoss(const std::string& reason) override {
    match.lossReason = reason;
    match.ShowMsg(reason);
  }

 private:
  PoolManager& match;
  Participant* shooter;
  Participant* waiting;
};

// Registers turnCount as a synced variable under its own dirty bit; TakeTurn then changes it
// through NetworkturnCount rather than by plain assignment.
PoolManager::PoolManager() { RegisterSyncVar(turnCount, TURN_COUNT_DIRTY_BIT); }

// ---- Read-only state ----

Ball* PoolManager::CueBall() const { return GameManager::GetBall(0); }

// Built from the registry on the first call and kept from then on, so that call must come after
// the balls have been created. The list is packed: ball n sits at index n - 1 only while no lower
// number is missing.
const std::vector<engine::Ref<Ball>>& PoolManager::Balls() const {
  if (!ballsBuilt) {
    ballsBuilt = true;
    for (int number = 1; number <= 15; ++number)
      if (Ball* ball = GameManager::GetBall(number)) balls.emplace_back(ball);
  }
  return balls;
}

Turn* PoolManager::CurrentTurn() const { return turns.empty() ? nullptr : turns.back().get(); }

Participant* PoolManager::CurrentPlayer() const {
  Turn* turn = CurrentTurn();
  return turn ? turn->GetPlayer() : nullptr;
}

// Derived from the last turn, so the answer flips as soon as TakeTurn appends a turn for the other
// player. Gives null when there is no turn or the current player is neither of the two.
Participant* PoolManager::WaitingPlayer() const {
  Participant* current = CurrentPlayer();
  Participant* first = players.size() > 0 ? players[0].get() : nullptr;
  Participant* second = players.size() > 1 ? players[1].get() : nullptr;
  if (SameId(current, first)) return second;
  if (SameId(current, second)) return first;
  return nullptr;
}

// Collects over the whole match, not just the current turn. The cue ball is left out because it
// comes back into play after being potted.
std::vector<int> PoolManager::PocketedBalls() const {
  std::vector<int> pocketed;
  for (const auto& turn : turns)
    for (int number : turn->PocketedBalls())
      if (number != 0) pocketed.push_back(number);
  return pocketed;
}

std::vector<engine::Transform*> PoolManager::BallCollectorNodes() const {
  return ballCollectorPoints ? ballCollectorPoints->Nodes() : std::vector<engine::Transform*>{};
}

// ---- Plain operations ----

Ball* PoolManager::GetBall(int ballNumber) const {
  // With 15 object balls the valid numbers are 0 to 15. The cue ball is not in the list, hence its
  // own branch and the shift by one below.
  if (ballNumber < 0 || ballNumber > static_cast<int>(Balls().size())) return nullptr;
  if (ballNumber == 0) return CueBall();
  return Balls()[static_cast<std::size_t>(ballNumber - 1)].get();
}

std::vector<Ball*> PoolManager::GetBallsOfType(const std::vector<int>& ballNumbers,
                                               BallType type) const {
  std::vector<Ball*> result;
  for (int number : ballNumbers)
    if (Ball* ball = GetBall(number); ball && ball->Type() == type) result.push_back(ball);
  return result;
}

// An open table allows any ball, the 8 included.
bool PoolManager::IsBallAllowed(const Participant& player, const Ball& ball) const {
  return player.ballType() == BallType::UNKNOWN || player.ballType() == ball.Type();
}

// Decided from the turns' records, not from where the ball lies, so a ball still rolling inside a
// pocket counts as soon as its turn lists it.
bool PoolManager::IsBallPocketed(const Ball& ball) const {
  const std::vector<int> pocketed = PocketedBalls();
  return std::find(pocketed.begin(), pocketed.end(), ball.BallNumber()) != pocketed.end();
}

// An 8-ball player gets {8} until it drops, because the 8 is the one ball of that group.
std::vector<int> PoolManager::RemainingBallsOfGroup(BallType group) const {
  std::vector<int> remaining;
  for (const auto& ref : Balls())
    if (Ball* ball = ref.get(); ball && ball->Type() == group && !IsBallPocketed(*ball))
      remaining.push_back(ball->BallNumber());
  return remaining;
}

std::vector<int> PoolManager::GetRemainingBalls(const Participant& player) const {
  return RemainingBallsOfGroup(player.ballType());
}

// Refreshes both players, so it makes no difference whether the turn has already changed hands.
void PoolManager::UpdateRemainingBalls() {
  if (Participant* current = CurrentPlayer())
    current->UpdateBallImages(GetRemainingBalls(*current));
  if (Participant* waiting = WaitingPlayer())
    waiting->UpdateBallImages(GetRemainingBalls(*waiting));
}

// The leading :: picks the free function; without it the name would resolve to this member.
MoveType PoolManager::CheckMove(const Turn& turn) {
  Rules rules(*this, turn);
  return ::CheckMove(turn, rules);
}

// An empty list counts as stopped. The pointers are not checked, so callers must leave out balls
// that are gone.
bool PoolManager::HaveBallsStopped(const std::vector<Ball*>& list) const {
  return std::all_of(list.begin(), list.end(), [](const Ball* ball) { return ball->IsAtRest(); });
}

// Both indicators are made once and start hidden; the Enable and Disable methods below then toggle
// the same objects.
void PoolManager::CreateUtils() {
  if (cueBallIndicatorPrefab) {
    engine::SceneObject& indicator = engine::Instantiate(cueBallIndicatorPrefab);
    cueBallIndicator.Reset(&indicator);
    cueBallIndicatorFollower.Reset(indicator.GetComponent<ObjectFollower>());
    cueBallIndicatorRenderer.Reset(indicator.GetComponentInChildren<engine::SpriteRenderer>(true));
    indicator.SetActive(false);
  }
  if (ballInHandIndicatorPrefab) {
    engine::SceneObject& indicator = engine::Instantiate(ballInHandIndicatorPrefab);
    ballInHandIndicator.Reset(&indicator);
    ballInHandIndicatorFollower.Reset(indicator.GetComponent<ObjectFollower>());
    indicator.SetActive(false);
  }
}

void PoolManager::ProcessTurn(bool timeFoul) { StartSequence(ProcessTurnCo(timeFoul)); }

// Keeping the table still appends a new Turn, so each shot has its own record of potted and
// cushioned balls.
void PoolManager::ContinueTurn() {
  if (Participant* current = CurrentPlayer()) TakeTurn(*current, false, false);
}

// The incoming player is looked up before TakeTurn appends the new turn, since that changes who is
// waiting.
void PoolManager::SwapTurns(bool ballInHand) {
  if (Participant* waiting = WaitingPlayer()) TakeTurn(*waiting, ballInHand, false);
}

void PoolManager::OnFoul(const std::string& reason) {
  ShowMsg(reason);
  PlayFoulSound();
}

// Without a display the name is returned unchanged.
std::string PoolManager::FormatName(const std::string& name) const {
  return gameUI ? gameUI->FormatName(name) : name;
}

void PoolManager::ShowMsgLocal(const std::string& msg) {
  if (gameUI) gameUI->ShowToast(msg, TOAST_SECONDS);
}

// Keeps the handle of the newest clock, which is the one StopTimer can end.
void PoolManager::StartTimer(Participant& player) {
  timerCo = StartSequence(TimerCo(engine::Ref<Participant>(player)));
}

void PoolManager::StopTimer() {
  if (timerCo) StopSequence(timerCo);
  timerCo = {};
}

// A match has two seats and further players are ignored. The order matters: the first one added
// breaks.
void PoolManager::AddPlayer(Participant& player) {
  if (players.size() <= 1) players.emplace_back(player);
}

Participant* PoolManager::GetLocalPlayer() const {
  for (const auto& ref : players)
    if (Participant* player = ref.get(); player && player->isLocalPlayer()) return player;
  return nullptr;
}

// Anyone who is not the first player gets the first player as the other, so the argument is
// expected to be one of the two.
Participant* PoolManager::GetOtherPlayer(const Participant& currentPlayer) const {
  if (players.size() < 2) return nullptr;
  return SameId(players[0].get(), &currentPlayer) ? players[1].get() : players[0].get();
}

// ---- Indicators ----

namespace {

// The target is set before the object is activated, so the follower has a ball to ride on by the
// time it is enabled. The follower and the object are tested separately because a prefab may lack
// the follower.
void Show(engine::Ref<ObjectFollower>& follower, engine::Ref<engine::SceneObject>& indicator,
          Ball* cueBall) {
  if (follower) follower->SetTarget(cueBall ? &cueBall->transform() : nullptr);
  if (indicator) indicator->SetActive(true);
}

void Hide(engine::Ref<ObjectFollower>& follower, engine::Ref<engine::SceneObject>& indicator) {
  if (follower) follower->SetTarget(nullptr);
  if (indicator) indicator->SetActive(false);
}

}  // namespace

void PoolManager::EnableCueBallIndicator() {
  Show(cueBallIndicatorFollower, cueBallIndicator, CueBall());
}
void PoolManager::DisableCueBallIndicator() { Hide(cueBallIndicatorFollower, cueBallIndicator); }
void PoolManager::EnableBallInHandIndicator() {
  Show(ballInHandIndicatorFollower, ballInHandIndicator, CueBall());
}
void PoolManager::DisableBallInHandIndicator() {
  Hide(ballInHandIndicatorFollower, ballInHandIndicator);
}

// The pick radius comes from the indicator's width: a width of 2.7 gives 1.0, a little inside its
// half width of 1.35. The distance is taken in three dimensions, so a touch point at another
// height than the ball's centre counts as further away.
bool PoolManager::IsCueBallSelected(const engine::Vec3& touchPoint) const {
  Ball* cueBall = CueBall();
  if (!cueBallIndicatorRenderer || !cueBall) return false;
  const float pickRadius = cueBallIndicatorRenderer->bounds().Size().x / 2.7f;
  return engine::Distance(cueBall->transform().position(), touchPoint) <= pickRadius;
}

// A fingerprint of the layout for comparing runs. It works on exact float bits, so even the
// smallest difference in one coordinate changes the text.
std::string PoolManager::BallPositionsHash() const {
  // FNV-1a over each ball's number and the bits of its position.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  // Feeds a word in byte by byte from the low end using shifts, so the result does not depend on
  // the machine's byte order.
  auto mix = [&hash](std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (word >> shift) & 0xffu;
      hash *= 0x100000001b3ULL;
    }
  };
  // Fixed number order keeps the hash repeatable, and mixing in the number tells two balls that
  // have swapped places apart.
  for (int number = 0; number <= static_cast<int>(Balls().size()); ++number) {
    Ball* ball = GetBall(number);
    if (!ball) continue;
    mix(static_cast<std::uint32_t>(number));
    const engine::Vec3 p = ball->transform().position();
    for (float coordinate : {p.x, p.y, p.z}) {
      std::uint32_t bits;
      std::memcpy(&bits, &coordinate, sizeof bits);
      mix(bits);
    }
  }
  // Sixteen hex digits for 64 bits, plus the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// ---- Virtual operations ----

void PoolManager::OnCreate() { CreateUtils(); }

// The balls must exist before racking, because RackBalls makes the first call to Balls(), which
// fixes the list for good.
void PoolManager::OnStart() {
  if (!RunsTheRules()) return;
  CreateBalls();
  RackBalls();
}

// May be called for each player and more than once; nothing happens until two players are present
// and both are ready. The flag is set before StartGame, whose sequence begins with a delay, so a
// further call meanwhile cannot start a second match.
void PoolManager::OnPlayerReady() {
  if (!RunsTheRules() || gameStarted || players.size() < 2) return;
  for (const engine::Ref<Participant>& player : players)
    if (!player || !player->IsReady()) return;
  gameStarted = true;
  StartGame();
}

void PoolManager::StartGame() { StartSequence(StartGameCo(StartDelay())); }

engine::Sequence PoolManager::StartGameCo(float delay) {
  co_await engine::Seconds(delay);
  PlayRackSound();
  HideWaitingScreen();
  // The break is played with the ball in hand, and StartTurn passes the break flag on as the limit
  // to behind the head string.
  if (Participant* breaker = Breaker()) TakeTurn(*breaker, true, true);
}

Participant* PoolManager::Breaker() const { return players.empty() ? nullptr : players.front().get(); }

// The cue ball goes to the head spot if the table has one. Object balls are made at the origin
// with a random rotation, and RackBalls moves them into place afterwards.
void PoolManager::CreateBalls() {
  Table* poolTable = PoolTable();
  if (cueBallPrefab) {
    engine::SceneObject& cueBall = engine::Instantiate(cueBallPrefab);
    if (poolTable && poolTable->HeadSpot())
      cueBall.transform().SetPosition(poolTable->HeadSpot()->position());
    Spawn(cueBall);
  }
  for (const engine::Template& prefab : ballPrefabs)
    Spawn(engine::Instantiate(prefab, engine::Vec3(0.0f), engine::Random::Rotation()));
}

// A cue ball pocketed is parked far above the table.
bool PoolManager::IsCueBallOnTable() const {
  const Ball* cueBall = CueBall();
  const Table* poolTable = PoolTable();
  // With nothing to measure against the ball is taken to be on the table, so missing scene parts
  // do not hand out a ball in hand.
  if (!cueBall || !poolTable || !poolTable->CenterPoint()) return true;
  const engine::Vec3 at = cueBall->transform().position();
  const engine::Bounds area = poolTable->PlayingAreaBounds();
  // One ball diameter of tolerance on each axis: with a radius of 0.03 and a half length of 1.0,
  // the centre may be up to 1.06 from the middle. Height is measured from the centre point, not
  // from the area's bounds.
  const float reach = 2.0f * cueBall->Radius();
  return std::abs(at.x - area.center.x) <= area.extents.x + reach &&
         std::abs(at.z - area.center.z) <= area.extents.z + reach &&
         std::abs(at.y - poolTable->CenterPoint()->position().y) <= reach;
}

void PoolManager::TakeTurn(Participant& player, bool ballInHand, bool isBreak) {
  // A cue ball that dropped into a pocket after the balls were judged at rest would be shot from
  // where pocketed balls park and fly on for ever, with the match waiting for it: the incoming
  // player takes it in hand instead.
  if (!ballInHand && !IsCueBallOnTable()) {
    engine::Log::Warn("match: the cue ball left the table after the verdict; it is in hand");
    ballInHand = true;
  }
  // The turn has to be appended first: from here on `player` is the current player, and
  // WaitingPlayer below finds the one to dim and whose timer to reset.
  turns.push_back(std::make_unique<Turn>(engine::Ref<Participant>(player), isBreak));
  ShowMsg(FormatName(player.playerName()) + "'s turn.");
  player.UnDimUI();
  if (Participant* waiting = WaitingPlayer()) {
    waiting->DimUI();
    waiting->ResetTimer();
  }
  NetworkturnCount(turnCount + 1);
  HandOver(player, ballInHand, isBreak);
}

void PoolManager::HandOver(Participant& player, bool ballInHand, bool isBreak) {
  StartTurn(player, ballInHand, isBreak);
}

void PoolManager::StartTurn(Participant& player, bool ballInHand, bool isBreak) {
  // Each device puts its own cue ball back in play: pocketing took it off the layer and out of
  // gravity.
  if (Ball* cueBall = CueBall()) {
    // The qualified calls run Ball's own versions even if a derived class overrides them, so the
    // change stays on this device.
    cueBall->Ball::SetLayer(BALL_PLAY_LAYER);
    cueBall->Ball::SetGravity(true);
  }
  // The clock starts before the player is given the turn; TimerCo allows for this when there is no
  // time at all.
  StartTimer(player);
  // Controls and ball in hand are given only where the player is played from; the clock and the
  // spin reset are not limited this way. The ball in hand comes before TakeTurn, so the player
  // already has it when the turn begins.
  if (PlaysHere(player)) {
    if (gameUI && !player.IsComputer()) gameUI->EnableControls(true);
    if (ballInHand) player.TakeBallInHand(isBreak);
    player.TakeTurn();
  }
  if (gameUI) gameUI->ResetSpin();
}

// The clock is stopped before the shot is processed, so the time the balls take to settle is not
// charged to the shooter.
void PoolManager::OnTurnTaken(Participant& player, bool timeFoul) {
  player.StopTimerSound();
  StopTimerEverywhere();
  ProcessTurn(timeFoul);
}

void PoolManager::ShowMsg(const std::string& msg) { ShowMsgLocal(msg); }

void PoolManager::PlayRackSound() {
  if (rackSound) engine::AudioSource::PlayClipAtPoint(rackSound, MainCameraPosition());
}

void PoolManager::PlayFoulSound() {
  if (foulSound) engine::AudioSource::PlayClipAtPoint(foulSound, MainCameraPosition());
}

// The first result stands and later calls are ignored. A null winner means a draw.
void PoolManager::ConcludeGame(Participant* winner) {
  if (IsGameConcluded()) return;
  ShowMsgLocal(winner ? winner->playerName() + " wins!" : std::string("Game is draw!"));
  SetIsGameConcluded(true);
}

// Sets the flag only on a real change, as UnpauseGame does, so repeated calls have no effect.
void PoolManager::PauseGame() {
  if (!IsGamePaused()) SetIsGamePaused(true);
}

void PoolManager::UnpauseGame() {
  if (IsGamePaused()) SetIsGamePaused(false);
}

// ---- The end of a headless run ----

void PoolManager::EndHeadlessAutoplayRun() {
  const engine::LaunchOptions& options = engine::LaunchOptions::Current();
  // Does nothing outside a headless autoplay run, and `quitting` lets the closing sequence start
  // at most once.
  if (!options.autoplay || !options.headless || quitting) return;
  quitting = true;
  // The sequence runs on the holder instead of this component, and takes the match as a Ref
  // because the match may be gone before the waiting ends.
  if (engine::Component* holder = EndOfRunHolder())
    holder->StartSequence(QuitAfterMessagesCo(engine::Ref<PoolManager>(*this)));
}

void PoolManager::LogResult() const { engine::EventLog::Event("balls", BallPositionsHash()); }

engine::Sequence PoolManager::QuitAfterMessagesCo(engine::Ref<PoolManager> match) {
  // A queued message takes the strip at the end of the frame its predecessor left it, so the
  // strip must stay free over a whole frame before the queue counts as empty.
  int idleFrames = 0;
  while (idleFrames < 2) {
    co_await engine::NextFrame();
    if (!match) co_return;
    // A frame with a message up sets the count back to zero, so idle, busy, idle, idle leaves the
    // loop only at the fourth frame. Without a display each frame counts as idle.
    idleFrames = match->gameUI && match->gameUI->IsShowingToast() ? 0 : idleFrames + 1;
  }
  co_await match->TableAtRestCo();
  if (!match) co_return;
  match->LogResult();
  // The match is not used after this wait, so it needs no further check.
  co_await match->FreeToLeaveCo();
  engine::Engine::Get().Quit(0);
}

// Must run before CheckMove, which can assign or promote groups: the foul is judged by the group
// the shooter had while playing. The potted count leaves out the cue ball.
void PoolManager::LogShot(const Turn& turn) const {
  if (!engine::EventLog::Enabled()) return;
  const Participant* shooter = turn.GetPlayer();
  const BallType group = shooter ? shooter->ballType() : BallType::UNKNOWN;
  const auto potted = std::count_if(turn.PocketedBalls().begin(), turn.PocketedBalls().end(),
                                    [](int number) { return number != 0; });
  engine::EventLog::Event("shot", engine::Str(shooter ? shooter->playerName() : std::string(),
                                              " | potted ", potted, " | ",
                                              IsFoul(turn, group) ? "foul" : "clean"));
}

// ---- Sequences ----

engine::Sequence PoolManager::ProcessTurnCo(bool timeFoul) {
  co_await WaitForBallsCo(0.25f);

  // Running out of time skips the rules: the turn gets no verdict, and the opponent receives the
  // ball in hand straight away.
  if (timeFoul) {
    PlayFoulSound();
    if (Participant* current = CurrentPlayer())
      ShowMsg(FormatName(current->playerName()) + " ran out of time.");
    // Announced before SwapTurns, after which the waiting player would be the one who ran out of
    // time.
    if (Participant* waiting = WaitingPlayer())
      ShowMsg(FormatName(waiting->playerName()) + " has the ball in hand.");
    SwapTurns(true);
    co_return;
  }

  Turn* turn = CurrentTurn();
  if (!turn) co_return;
  LogShot(*turn);
  // Judged before any new turn is appended, since the rules find the waiting player and the potted
  // balls through the list of turns.
  const MoveType verdict = CheckMove(*turn);
  turn->SetMoveType(verdict);
  switch (verdict) {
    case MoveType::WIN:
      ConcludeGame(CurrentPlayer());
      break;
    case MoveType::LOSS:
      ConcludeGame(WaitingPlayer());
      break;
    // CheckMove has already announced the foul itself and played its sound, so only the
    // consequence is added here.
    case MoveType::FOUL:
      if (Participant* waiting = WaitingPlayer())
        ShowMsg(FormatName(waiting->playerName()) + " has the ball in hand.");
      SwapTurns(true);
      break;
    case MoveType::SCORED:
      ContinueTurn();
      break;
    case MoveType::NOT_SCORED:
      SwapTurns(false);
      break;
  }
  // Comes after the verdict, because CheckMove may have given the players new groups and their
  // panels must show the balls of those.
  UpdateRemainingBalls();
}

// Lets one physics step pass first, so that rest is not judged on the state from before the shot.
engine::Sequence PoolManager::WaitForBallsCo(float checkInterval) {
  co_await engine::PhysicsStep();

  // Balls potted earlier are left out from the start. The cue ball is kept in, as PocketedBalls
  // does not report it. Refs are held because a ball may go away during the waits.
  std::vector<engine::Ref<Ball>> watched;
  for (int number = 0; number <= static_cast<int>(Balls().size()); ++number)
    if (Ball* ball = GetBall(number); ball && !IsBallPocketed(*ball)) watched.emplace_back(ball);

  // An object ball pocketed while we wait rolls on to the tray without holding up the
  // verdict; a pocketed cue ball keeps counting until it is parked.
  auto stillInPlay = [&] {
    std::vector<Ball*> list;
    for (const auto& ref : watched)
      if (Ball* ball = ref.get(); ball && (ball->BallNumber() == 0 || !IsBallPocketed(*ball)))
        list.push_back(ball);
    return list;
  };
  while (!HaveBallsStopped(stillInPlay())) co_await engine::Seconds(checkInterval);
}

engine::Sequence PoolManager::TimerCo(engine::Ref<Participant> player) {
  const float total = player ? player->MaxTimePerMove() : 0.0f;
  float elapsed = 0.0f;
  // With no time at all the turn still starts in full before it is lost: the timer is
  // started in the middle of starting the turn.
  if (total <= 0.0f) co_await engine::EndOfFrame();
  while (true) {
    if (!player) co_return;
    // Tested before the division below, so a total of zero ends the turn here and is not divided
    // by.
    if (elapsed >= total) {
      player->EndTurn(true);
      co_return;
    }
    const float fraction = 1.0f - elapsed / total;
    // Looked up again in each frame, since the panel can be missing until the player has joined.
    // The clock runs on without it.
    ShotClock* timer = player->ui() ? player->ui()->ShotTimer() : nullptr;
    if (engine::Image* image = timer ? timer->TimerImage() : nullptr) {
      image->fillAmount = fraction;
      if (elapsed < 0.5f)
        image->color = engine::Color::White();
      else if (fraction > 0.35f)
        image->color = timer->NormalColor();
      else if (fraction > 0.15f)
        image->color = timer->MediumColor();
      else
        image->color = timer->LowColor();
    }
    if (timer && elapsed >= 0.5f && fraction <= 0.15f) timer->StartTickSound();
    elapsed += engine::Time::deltaTime;
    co_await engine::EndOfFrame();
  }
}

// ---- Racking and overlap ----

Ball* PoolManager::GetRandomBall(BallType type) const {
  // The upper bounds are one past the last ball: solids are 1 to 7 and stripes 9 to 15.
  switch (type) {
    case BallType::SOLID:
      return GetBall(engine::Random::Range(1, 8));
    case BallType::STRIPED:
      return GetBall(engine::Random::Range(9, 16));
    case BallType::EIGHT:
      return GetBall(8);
    case BallType::CUE:
      return CueBall();
    default:
      return nullptr;
  }
}

// Tosses between 0 and 1 for the group, then draws within it, so the 8 and the cue ball cannot
// come up.
Ball* PoolManager::GetRandomBall() const {
  return GetRandomBall(engine::Random::Range(0, 2) == 1 ? BallType::SOLID : BallType::STRIPED);
}

// Shuffles a copy and then takes out the exceptions, so the caller's list keeps its order.
std::vector<Ball*> PoolManager::RandomizeBalls(const std::vector<Ball*>& ballsToShuffle,
                                               const std::vector<Ball*>& except) const {
  std::vector<Ball*> shuffled = PoolUtils::Shuffle(ballsToShuffle);
  for (Ball* excluded : except)
    shuffled.erase(std::remove(shuffled.begin(), shuffled.end(), excluded), shuffled.end());
  return shuffled;
}

// Builds a triangle of five rows with the 8 in the middle of the third and one ball of each group
// in the back corners. The other 12 balls fill the remaining places in shuffled order.
void PoolManager::RackBalls() {
  Table* poolTable = PoolTable();
  engine::Transform* footSpot = poolTable ? poolTable->FootSpot() : nullptr;
  Ball* eightBall = GetBall(8);
  Ball* firstCorner = GetRandomBall();
  // Without a foot spot or these balls nothing is moved, and the balls stay where CreateBalls put
  // them.
  if (!footSpot || !eightBall || !firstCorner) return;
  Ball* secondCorner =
      GetRandomBall(firstCorner->Type() == BallType::STRIPED ? BallType::SOLID : BallType::STRIPED);

  std::vector<Ball*> objectBalls;
  for (const auto& ref : Balls()) objectBalls.push_back(ref.get());
  const std::vector<Ball*> filler =
      RandomizeBalls(objectBalls, {eightBall, firstCorner, secondCorner});

  const engine::Vec3 foot = footSpot->position();
  std::size_t next = 0;
  for (int row = 0; row <= 4; ++row) {
    for (int place = 0; place <= row; ++place) {
      Ball* ball = nullptr;
      if (row == 2 && place == 1)
        ball = eightBall;
      else if (row == 4 && place == 0)
        ball = firstCorner;
      else if (row == 4 && place == 4)
        ball = secondCorner;
      else if (next < filler.size())
        ball = filler[next++];
      // Only the radius is taken from this ball, which assumes that all balls are the same size.
      // Rows 0 to 4 are valid indexes because finding ball 8 above means the list has at least
      // eight entries.
      Ball* rowBall = Balls()[static_cast<std::size_t>(row)].get();
      if (!ball || !rowBall) continue;
      const float r = rowBall->Radius();
      // Neighbours in a row are 2.1 r apart and those in adjoining rows about 2.08 r, both just
      // over a diameter, so no balls start overlapping. The last row sits at x + 7.2 r, with z
      // from +4.2 r to -4.2 r.
      ball->transform().SetPosition(
          {foot.x + 1.8f * r * row, foot.y, foot.z + 1.05f * r * row - 2.1f * r * place});
    }
  }
}

// The offset is a fraction of the summed radii: with radii of 1 and an offset of 0.1, centres
// closer than 2.2 overlap. At offset 0, balls that just touch do not.
bool PoolManager::DoBallsOverlap(const engine::Vec3& ball1Pos, float ball1Radius,
                                 const engine::Vec3& ball2Pos, float ball2Radius, float offset) {
  return engine::Distance(ball1Pos, ball2Pos) < (ball1Radius + ball2Radius) * (1.0f + offset);
}

// Tests a proposed position for `ball`, not the one it has now, and skips the ball itself. The cue
// ball is included, and potted balls are tested wherever they lie.
bool PoolManager::BallOverlapsOtherBalls(const Ball& ball, const engine::Vec3& ballPos,
                                         float offset) const {
  for (int number = 0; number <= static_cast<int>(Balls().size()); ++number) {
    Ball* other = GetBall(number);
    if (!other || other == &ball) continue;
    if (DoBallsOverlap(ballPos, ball.Radius(), other->transform().position(), other->Radius(),
                       offset))
      return true;
  }
  return false;
}
