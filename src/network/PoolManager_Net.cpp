/*
 * Runs a two-device match by turning the base controller's steps into remote calls: a method
 * invoked on the host sends a message, and the matching Rpc method carries out the base or local
 * operation on the devices. A turn passes from HandOver through TakeTurnCo to RpcTakeTurn, while
 * AcceptShot and AcceptTurnEnd use the flags HandOver resets to admit what a player's device
 * reports. A verdict travels through ConcludeGame to one of the local endings, which ignore a game
 * already concluded. The last methods hold a headless run until the table is still, log its result
 * and keep the host until the others have left.
 */
#include "network/PoolManager_Net.h"

#include "match/Ball.h"
#include "match/MatchDisplay.h"
#include "match/Participant.h"
#include "match/Table.h"
#include "network/ContactSounds.h"
#include "network/NetworkDiscovery_LAN.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "players/Player.h"
#include "profile/PlayerInfo.h"
#include "profile/Prefs.h"
#include "screens/Formatter.h"
#include "screens/NetworkSession.h"
#include "network/MatchMakerPlayerUI.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The prize as the result panel writes it: 50 gives "+ 50".
std::string PrizeText(float prize) {
  char text[32];
  // %g drops trailing zeros, so 12.5 gives "+ 12.5" and 50.0 no decimal point.
  std::snprintf(text, sizeof text, "+ %g", static_cast<double>(prize));
  return text;
}

// Every ball's resting place, in millimetres, for comparing the two devices' tables.
std::string Positions(const PoolManager& match) {
  std::string out;
  for (int number = 0; number <= 15; ++number) {
    Ball* ball = match.GetBall(number);
    // A missing ball leaves no gap or stray separator, because the separator depends on the text
    // so far and not on the ball's number.
    if (!ball) continue;
    const engine::Vec3 p = ball->transform().position();
    char text[80];
    // Positions are multiplied by 1000 and rounded to two decimals, so x = 0.5 prints as 500.00.
    // TableAtRestCo compares this text, so a movement too small to change the second decimal
    // counts as rest.
    std::snprintf(text, sizeof text, "%s%d %.2f %.2f %.2f", out.empty() ? "" : " | ", number,
                  static_cast<double>(p.x * 1000.0f), static_cast<double>(p.y * 1000.0f),
                  static_cast<double>(p.z * 1000.0f));
    out += text;
  }
  return out;
}

}  // namespace

namespace {
int gInstances = 0;
}  // namespace

PoolManager_Net::~PoolManager_Net() { --gInstances; }

int PoolManager_Net::Instances() { return gInstances; }

PoolManager_Net::PoolManager_Net() {
  ++gInstances;
  // Each remote call this class sends with SendRpc is registered here; a new one needs its own
  // line.
  RegisterRpc<&PoolManager_Net::RpcHidePreGameUI>();
  RegisterRpc<&PoolManager_Net::RpcTakeTurn>();
  RegisterRpc<&PoolManager_Net::RpcStopTimer>();
  RegisterRpc<&PoolManager_Net::RpcShowMsg>();
  RegisterRpc<&PoolManager_Net::RpcPlayRackSound>();
  RegisterRpc<&PoolManager_Net::RpcPlayFoulSound>();
  RegisterRpc<&PoolManager_Net::RpcConcludeGame>();
  RegisterRpc<&PoolManager_Net::RpcConcludeGameDraw>();
}

// ---- Match start ----

void PoolManager_Net::OnCreate() {
  preGameUI.Reset(engine::FindObjectOfType<PreGameUI>(true));
  if (preGameUI) preGameUI->ShowUI();
  PoolManager::OnCreate();
}

void PoolManager_Net::OnStart() {
  if (gameUI) gameUI->SetPrize(isOnline ? prizePerWin : 0.0f);
  PoolManager::OnStart();
}

void PoolManager_Net::Spawn(engine::SceneObject& ball) {
  if (engine::NetworkManager* manager = engine::NetworkManager::Instance()) manager->Spawn(ball);
}

void PoolManager_Net::StartGame() {
  NetworkDiscovery_LAN::StopLanAnnouncement();
  PoolManager::StartGame();
}

void PoolManager_Net::HideWaitingScreen() { SendRpc<&PoolManager_Net::RpcHidePreGameUI>(); }

// ---- Turns ----

void PoolManager_Net::HandOver(Participant& player, bool ballInHand, bool isBreak) {
  // The flags are reset before the sequence is started, so the checks already apply to the
  // incoming turn during the frame TakeTurnCo waits. The head string limit needs both arguments: a
  // break without ball in hand leaves it false.
  shotTaken = false;
  turnEnded = false;
  ballInHandTurn = ballInHand;
  ballInHandBehindHeadString = ballInHand && isBreak;
  StartSequence(TakeTurnCo(engine::Ref<Participant>(player), ballInHand, isBreak));
}

engine::Sequence PoolManager_Net::TakeTurnCo(engine::Ref<Participant> player, bool ballInHand,
                                             bool isBreak) {
  co_await engine::NextFrame();
  // The player may have gone during the frame waited; the reference then tests empty and no turn
  // is announced.
  if (!player) co_return;
  // The host puts the ball where the placement starts on the other device too, so that a device
  // that never moves it (or only ever sends places it may not have) still shoots from the bed.
  if (ballInHand)
    if (Player* holder = Player::Of(player.get())) holder->PlaceCueBallAfterFoul(isBreak);
  // Authority is assigned before the turn is announced, since a player with ball in hand moves the
  // cue ball from its own device.
  GiveCueBallTo(*player);
  SendRpc<&PoolManager_Net::RpcTakeTurn>(player->netId(), ballInHand, isBreak);
}

// The incoming player's device may now move the cue ball (ball in hand); its movement reaches
// the host through the cue ball's position synchronisation.
void PoolManager_Net::GiveCueBallTo(Participant& player) {
  Ball* cueBall = CueBall();
  engine::NetworkIdentity* ball = cueBall ? cueBall->identity() : nullptr;
  engine::NetworkIdentity* owner = player.identity();
  engine::NetworkManager* manager = engine::NetworkManager::Instance();
  if (!ball || !owner || !manager) return;
  const int incoming = owner->connectionToClient();
  // Authority is removed only from a different owner. A ball owned by nobody, or already by the
  // incoming player's connection, goes straight to the assignment.
  if (ball->connectionToClient() != engine::NetworkConnection::kNone &&
      ball->connectionToClient() != incoming)
    manager->RemoveAuthority(*ball);
  manager->AssignAuthority(*ball, incoming);
}

void PoolManager_Net::RpcTakeTurn(std::uint32_t playerNetId, bool ballInHand, bool isBreak) {
  Participant* player = FindPlayer(playerNetId);
  if (!player) return;
  // The device's own record of whose turn it is; the host keeps the full one.
  if (!isServer()) {
    // The record is added before StartTurn runs. On the host this branch is skipped, which keeps
    // the same turn from being recorded twice.
    turns.push_back(std::make_unique<Turn>(engine::Ref<Participant>(*player), isBreak));
  }
  StartTurn(*player, ballInHand, isBreak);
}

bool PoolManager_Net::PlaysHere(const Participant& player) const { return player.isLocalPlayer(); }

void PoolManager_Net::StopTimerEverywhere() { SendRpc<&PoolManager_Net::RpcStopTimer>(); }

void PoolManager_Net::RpcStopTimer() { StopTimer(); }

// ---- What a device says ----

bool PoolManager_Net::IsCurrentPlayer(const Participant& player) const {
  const Participant* current = CurrentPlayer();
  // Compares the objects themselves, not their ids. Once the game is concluded nobody counts as
  // current, so late shots and turn ends are refused.
  return current == &player && !IsGameConcluded();
}

bool PoolManager_Net::AcceptShot(const Participant& player) {
  if (!IsCurrentPlayer(player) || shotTaken || turnEnded) {
    engine::Log::Warn("match: a shot out of turn from player " + player.playerId() + " refused");
    return false;
  }
  // A shot leaves turnEnded false, so the same player's turn end is still accepted afterwards. The
  // reverse order fails: after an accepted turn end, a shot is refused until HandOver clears the
  // flags.
  shotTaken = true;
  ballInHandTurn = false;
  return true;
}

bool PoolManager_Net::AcceptTurnEnd(const Participant& player) {
  if (!IsCurrentPlayer(player) || turnEnded) {
    engine::Log::Warn("match: a turn end out of turn from player " + player.playerId() +
                      " refused");
    return false;
  }
  // No shot is required first, because a turn can also end on a time foul.
  turnEnded = true;
  ballInHandTurn = false;
  return true;
}

bool PoolManager_Net::HasBallInHand(const Participant& player) const {
  return ballInHandTurn && IsCurrentPlayer(player);
}

Participant* PoolManager_Net::FindPlayer(std::uint32_t netId) const {
  // References whose player has gone are skipped, so a caller gets null for a departed player just
  // as for an unknown id.
  for (const engine::Ref<Participant>& ref : Players())
    if (Participant* player = ref.get(); player && player->netId() == netId) return player;
  return nullptr;
}

// ---- Messages and sounds ----

void PoolManager_Net::ShowMsg(const std::string& msg) {
  SendRpc<&PoolManager_Net::RpcShowMsg>(msg);
}
void PoolManager_Net::PlayRackSound() { SendRpc<&PoolManager_Net::RpcPlayRackSound>(); }
void PoolManager_Net::PlayFoulSound() { SendRpc<&PoolManager_Net::RpcPlayFoulSound>(); }

void PoolManager_Net::RpcShowMsg(std::string msg) { ShowMsgLocal(msg); }
// The base version is named explicitly: a plain PlayRackSound() would reach the override and send
// the call again.
void PoolManager_Net::RpcPlayRackSound() { PoolManager::PlayRackSound(); }
void PoolManager_Net::RpcPlayFoulSound() { PoolManager::PlayFoulSound(); }

void PoolManager_Net::RpcHidePreGameUI() {
  if (preGameUI) preGameUI->HideUI();
}

// ---- The end ----

void PoolManager_Net::ConcludeGame(Participant* winner) {
  if (isServer()) {
    // A null winner has no network id to send, so the draw has a remote call of its own.
    if (winner)
      SendRpc<&PoolManager_Net::RpcConcludeGame>(winner->netId());
    else
      SendRpc<&PoolManager_Net::RpcConcludeGameDraw>();
    return;
  }
  if (winner)
    ConcludeGameLocal(winner->netId());
  else
    ConcludeGameDrawLocal();
}

void PoolManager_Net::RpcConcludeGame(std::uint32_t winnerNetId) {
  ConcludeGameLocal(winnerNetId);
}

void PoolManager_Net::RpcConcludeGameDraw() { ConcludeGameDrawLocal(); }

std::string PoolManager_Net::PayPrize(PlayerInfo& profile) {
  const float paid = profile.AddCoins(prizePerWin);
  // With a prize of 50 and room for 20, AddCoins returns 20 and the message reports 20 as paid.
  // With no room it returns 0 and the other wording is used.
  if (paid >= prizePerWin) return "";
  const std::string full = "Your balance is full at " +
                           Formatter::FormatCash(Prefs::k_maxCoinBalance) + " coins: ";
  const std::string said = paid > 0.0f ? full + Formatter::FormatCash(paid) + " of the prize was paid."
                                       : full + "the prize could not be paid.";
  ShowMsgLocal(said);
  return said;
}

void PoolManager_Net::ConcludeGameLocal(std::uint32_t winnerNetId) {
  // This test must stay ahead of the payout: a repeated verdict for a concluded game then pays
  // nothing.
  if (IsGameConcluded()) return;
  Participant* winner = FindPlayer(winnerNetId);
  // An id that matches no player leaves the game unconcluded, with no prize and no result screen.
  if (!winner) return;
  const bool localWon = winner->isLocalPlayer();
  // The prize is kept before the verdict shows: a device closed the moment it reads that it won
  // has been paid.
  if (isOnline && localWon)
    if (PlayerInfo* profile = PlayerInfo::Instance()) PayPrize(*profile);
  // The qualified call runs the base conclusion here; the virtual one would send the verdict out
  // again on the host.
  PoolManager::ConcludeGame(winner);
  winnerName = winner->playerName();
  if (preGameUI) preGameUI->ShowUI();

  MatchMakerPlayerUI* panel =
      preGameUI ? (localWon ? preGameUI->thisPlayerUI.get() : preGameUI->otherPlayerUI.get())
                : nullptr;
  if (isOnline) {
    if (panel) panel->MarkWinner(PrizeText(prizePerWin));
  } else if (panel) {
    panel->MarkWinner("");
  }
  EndHeadlessAutoplayRun();
}

void PoolManager_Net::ConcludeGameDrawLocal() {
  if (IsGameConcluded()) return;
  PoolManager::ConcludeGame(nullptr);
  if (NetworkSession* session = NetworkSession::Current()) session->ShowDisconnectPopup();
  EndHeadlessAutoplayRun();
}

void PoolManager_Net::ConcludeGameServerLostLocal() {
  if (IsGameConcluded()) return;
  // This ending bypasses the base ConcludeGame, so it sets the flag and stops the timer itself.
  // With the flag set, a verdict arriving later is ignored.
  SetIsGameConcluded(true);
  StopTimer();
  if (NetworkSession* session = NetworkSession::Current()) session->ShowServerLostPopup();
  EndHeadlessAutoplayRun();
}

// ---- The end of a headless run ----

// The connection manager outlives the scene the match ends in.
engine::Component* PoolManager_Net::EndOfRunHolder() {
  return NetworkSession::Current() ? engine::NetworkManager::Instance() : nullptr;
}

engine::Sequence PoolManager_Net::TableAtRestCo() {
  // The sequence can outlive this controller, so it works through a reference and tests it after
  // every wait before reading the balls.
  engine::Ref<PoolManager_Net> match(*this);
  // A headless run's clock races ahead of the network: the last positions may still be on the
  // wire. They are in once the table has stood still for a second of the wall clock.
  std::string still = Positions(*match);
  auto since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - since < std::chrono::seconds(1)) {
    co_await engine::NextFrame();
    if (!match) co_return;
    if (std::string now = Positions(*match); now != still) {
      still = now;
      // Any change restarts the full second: a ball that moves 0.9 seconds into the wait extends
      // it to at least 1.9 seconds.
      since = std::chrono::steady_clock::now();
    }
  }
}

void PoolManager_Net::LogResult() const {
  // The name was copied when the game concluded, so it stays readable here without the player
  // object. It is empty after a draw or a lost server, which logs "none".
  engine::EventLog::Event("winner", winnerName.empty() ? "none" : winnerName);
  PoolManager::LogResult();
  engine::EventLog::Event("positions", Positions(*this));
  const ContactSounds& heard = ContactSounds::Played();
  engine::EventLog::Event("sounds", engine::Str("ball ", heard.ball, " | cushion ", heard.cushion,
                                                " | pocket ", heard.pocket));
}

engine::Sequence PoolManager_Net::FreeToLeaveCo() {
  // Leaving first could drop the last messages (the result among them) on their way.
  if (isServer())
    co_await engine::Until([] {
      // The manager is fetched anew at each check, and its absence or a stopped server ends the
      // wait, as nobody is left to wait for.
      engine::NetworkManager* manager = engine::NetworkManager::Instance();
      if (!manager || !manager->serverActive()) return true;
      // The host's own connection is local and is passed over; counting it would keep the host
      // waiting on itself.
      for (const engine::NetworkConnection* connection : manager->connections())
        if (!connection->isLocal()) return false;
      return true;
    });
}
