/*
 * Runs an innings from the choice of teams through each ball to the result and what follows it.
 * RunGame is the spine: it waits on the screens, bowls with OneBall while BallToBowl agrees, then
 * shows the result and either goes on to the next tournament game or reloads the scene. A ball's
 * release, contact and end arrive as separate calls to PitchNow, HitNow and EndBowl, and
 * bowlIsOver lets the waiting sequence go on. Runs and the out sign play in sequences of their
 * own, so they can finish well after the hit that caused them.
 */
#include "cricket/GameManager1.h"

#include <cstdio>

#include "cricket/Advert.h"
#include "cricket/GameResults.h"
#include "cricket/TeamData.h"
#include "cricket/TournamentManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cricket {

namespace {

bool Autoplay() { return engine::LaunchOptions::Current().autoplay; }

// Changes the given material itself, so everything drawn with it takes the team's colours.
void ColourKit(const std::shared_ptr<engine::Material>& material, const Team& team) {
  if (!material) return;
  material->SetColor("_Primary", team.jersey);
  material->SetColor("_Secondary", team.sleeve);
  material->SetColor("_Skin", team.skin);
}

// The pointer looks into TeamData's own list, so the callers copy the team instead of keeping the
// pointer.
const Team* TeamAt(int index) {
  TeamData* data = TeamData::single;
  if (!data || index < 0 || index >= static_cast<int>(data->teams.size())) return nullptr;
  return &data->teams[static_cast<size_t>(index)];
}

int TeamCount() { return TeamData::single ? static_cast<int>(TeamData::single->teams.size()) : 0; }

// While the pause screen holds game time still, the keys and taps are the pause screen's: a
// click on RESUME must not also pass the screen behind it, nor an arrow key swing.
bool Paused() { return engine::Time::timeScale == 0.0f; }

// Any key, button or finger going down this frame.
bool AnyInputDown() {
  if (Paused()) return false;
  for (const engine::Touch& t : engine::Input::touches())
    if (t.phase == engine::TouchPhase::Began) return true;
  // Escape is left out because EscapeKey answers it with the pause screen or by going back; it
  // must not also pass the screen being waited on.
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    if (k != static_cast<int>(engine::Key::Escape) && engine::Input::GetKeyDown(engine::Key(k)))
      return true;
  return false;
}

}  // namespace

// ---- Lifetime ----

void GameManager1::OnCreate() { single = this; }

void GameManager1::OnDestroy() {
  // Only the manager that is still registered clears the pointer, so an old one going away does
  // not wipe out one made since.
  if (single == this) single = nullptr;
}

// Only readies the displays; an innings begins with StartGame or StartMatch.
void GameManager1::OnStart() {
  uiInfo.Init();
  UIInfo::ShowObject(uiInfo.batOrderDisplayControl, false);
  UIInfo::ShowObject(uiInfo.gameplayDisplayControl, false);
  UIInfo::ShowObject(uiInfo.ingameScoreboardEnable, false);
}

void GameManager1::OnUpdate() {
  if (Paused()) return;
  if (engine::Input::GetKeyDown(engine::Key::Left)) SwingLeft();
  if (engine::Input::GetKeyDown(engine::Key::Right)) SwingRight();
}

// ---- Properties and displays ----

std::string GameManager1::OverText(int over, int pitchInOver) {
  // Overs are counted from 1 but shown as overs completed: over 3 with two balls bowled reads
  // "2.2".
  return std::to_string(over - 1) + "." + std::to_string(pitchInOver);
}

std::string GameManager1::RunRateText(int runs, int balls) {
  if (balls <= 0) return "0";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", double(runs) / double(balls));
  return buffer;
}

void GameManager1::SetCurrentPitchInOver(int n) {
  currentPitchInOver_ = n;
  uiInfo.ShowOver(OverText(currentOver, n));
}

void GameManager1::SetCurrentRuns(int n) {
  currentRuns_ = n;
  RefreshRuns();
}

void GameManager1::RefreshRuns() {
  // The second text depends on ballsThrown as well, so it has to be redrawn after balls that add
  // no runs.
  uiInfo.ShowRuns(currentRuns_, RunRateText(currentRuns_, ballsThrown));
}

// Null until the opening pair is in, while the index is -1. The pointer leads into playerTeam, so
// marking a player out through it lasts for the innings.
Player1* GameManager1::currentBatter() {
  auto& p = playerTeam.players;
  return currentBatterIndex >= 0 && currentBatterIndex < int(p.size())
             ? &p[size_t(currentBatterIndex)]
             : nullptr;
}

Player1* GameManager1::otherBatter() {
  auto& p = playerTeam.players;
  return otherBatterIndex >= 0 && otherBatterIndex < int(p.size()) ? &p[size_t(otherBatterIndex)]
                                                                   : nullptr;
}

Player1* GameManager1::currentBowler() {
  auto& p = fieldTeam.players;
  return currentBowlerIndex >= 0 && currentBowlerIndex < int(p.size())
             ? &p[size_t(currentBowlerIndex)]
             : nullptr;
}

// This is the score to beat, not to reach: with a target of 8 the side wins at 9.
int GameManager1::Target() const {
  return isTourney ? TournamentManager::RequiredRuns() : nonTourneyRR;
}

// ---- From the menus ----

void GameManager1::SetBattingTeam(int teamIndex) {
  const Team* team = TeamAt(teamIndex);
  if (!team) return;
  playerTeamIndex = teamIndex;
  // A copy, so that the isOut marks made during play stay out of TeamData.
  playerTeam = *team;
  uiInfo.ShowBattingSide(playerTeam);
  ColourKit(batterMaterial, playerTeam);
  for (size_t i = 0; i < playerTeam.players.size(); ++i) {
    playerTeam.players[i].isOut = false;
    if (BatterPanel* row = uiInfo.Row(int(i))) row->ShowPlayer(playerTeam.players[i].name);
  }
}

void GameManager1::SetFieldingTeam(int teamIndex) {
  const Team* team = TeamAt(teamIndex);
  if (!team) return;
  fieldTeamIndex_ = teamIndex;
  fieldTeam = *team;
  uiInfo.ShowFieldingSide(fieldTeam);
  ColourKit(fielderMaterial, fieldTeam);
}

// The batting side has to be set first: the tournament is restarted for playerTeamIndex, and the
// random draw steps round it.
void GameManager1::StartGame() {
  gameIsOver = false;
  if (isTourney) {
    TournamentManager* tm = TournamentManager::single;
    if (!tm || !tm->Restart(playerTeamIndex)) {
      engine::Log::Error("Cricket: the tournament cannot start; playing a single game instead");
      // With the flag down, the block below can draw an opponent as for a single game.
      isTourney = false;
    } else {
      SetFieldingTeam(tm->FindFirstOpponent());
    }
  }
  if (!isTourney && fieldTeamIndex_ < 0) {
    // Uniform over the other teams: the batting side never meets itself.
    const int n = TeamCount();
    // With fewer than two teams there is no one else to draw, and the fielding side stays unset.
    if (n >= 2) {
      // Draws from one number fewer than there are teams and steps over the batting side. With 4
      // teams and playerTeamIndex 1, the draws 0, 1 and 2 become teams 0, 2 and 3.
      int pick = engine::Random::Range(0, n - 1);
      if (pick >= playerTeamIndex) ++pick;
      SetFieldingTeam(pick);
    }
  }
  StartSequence(RunGame());
}

// Plays with the sides as they are already set; unlike StartGame it neither restarts the
// tournament nor draws an opponent.
void GameManager1::StartMatch() { StartSequence(RunGame()); }

// ---- The innings ----

engine::Sequence GameManager1::RunGame() {
  SetUpInnings();
  if (isTourney) co_await BetweenGames();
  UIInfo::ShowObject(uiInfo.ingameScoreboardEnable, true);
  // BallToBowl also brings in new batters, so the score panel below shows the pair that will face
  // the ball.
  while (BallToBowl()) {
    uiInfo.ShowStumps(false);
    co_await ShowScorePanel();
    co_await OneBall();
  }
  UIInfo::ShowObject(uiInfo.ingameScoreboardEnable, false);
  // Settles won, which both steps after it read.
  EndInnings();
  co_await ShowResult();
  co_await WhatComesNext();
}

void GameManager1::SetUpInnings() {
  ballsThrown = 0;
  // Drawn before it is shown; in a tournament Target() takes the number from the TournamentManager
  // instead.
  if (!isTourney) DrawTarget();
  uiInfo.ShowTarget(Target(), oversPerGame);
  if (pitchData)
    for (Pitch& p : pitchData->pitches) p.goodHitWidth = goodHitWidth;
  SetCurrentRuns(0);
  currentOver = 1;
  SetCurrentPitchInOver(0);
  // An index of -1 makes BatterNeeded answer true, so the first BallToBowl sends in the opening
  // pair.
  currentBatterIndex = otherBatterIndex = -1;
  // The max keeps the range from being empty for a side without players; currentBowler then gives
  // null.
  currentBowlerIndex = engine::Random::Range(0, std::max<int>(1, int(fieldTeam.players.size())));
  uiInfo.ShowBowler(currentBowler());
  uiInfo.ClearBallBoxes();
  for (Player1& p : playerTeam.players) p.isOut = false;
  uiInfo.ShowWickets(0);
  uiInfo.ResetCard();
  // Has to be down before the ball loop: a series game follows one that raised it, and BallToBowl
  // allows no ball while it is up.
  gameIsOver = false;
  won = false;
  engine::EventLog::Event(
      "innings", engine::Str(playerTeam.name, " v ", fieldTeam.name, " | target ", Target()));
}

void GameManager1::DrawTarget() {
  // One branch is a temporary, so the expression yields a vector of its own, and the reference
  // keeps it alive to the end of the function.
  const auto& targets = TournamentManager::single
                            ? TournamentManager::single->runsRequiredProgression
                            : std::vector<int>{8, 9, 11, 14, 18, 23, 29, 36, 44, 53};
  // When no element comes back, the earlier target stands.
  if (const int* t = engine::RandomElement(targets)) nonTourneyRR = *t;
}

engine::Sequence GameManager1::BetweenGames() {
  UIInfo::ShowObject(TournamentManager::InFinals ? uiInfo.betweenFinalsMatchesEnable
                                                 : uiInfo.betweenPoolMatchesEnable,
                     true);
  co_await WaitInput();
  UIInfo::ShowObject(uiInfo.betweenFinalsMatchesEnable, false);
  UIInfo::ShowObject(uiInfo.betweenPoolMatchesEnable, false);
}

// Decides whether another ball follows and brings in a batter first when one is needed. After
// NextBatter the loop looks again, so the all-out test sees the new pair. The flag may already be
// up, because ScoreRuns raises it while the winning ball is still in play.
bool GameManager1::BallToBowl() {
  while (!gameIsOver) {
    if (BatterNeeded()) {
      NextBatter();
      continue;
    }
    uiInfo.ShowWickets(Wickets());
    // Batting takes two, so a side of 11 is all out at 10 wickets, with one man left.
    if (PlayersNotOut() < 2 || currentOver > oversPerGame) {
      gameIsOver = true;
      return false;
    }
    return true;
  }
  return false;
}

// The opening pair has yet to come in, or the striker is out.
bool GameManager1::BatterNeeded() {
  if (currentBatterIndex < 0) return true;
  const Player1* striker = currentBatter();
  // A side without players has no striker here and gets false, so it falls through to the all-out
  // test instead of looping.
  return striker && striker->isOut;
}

engine::Sequence GameManager1::OneBall() {
  // Cleared before the delivery starts, because RandomPitch raises bowlIsOver at once when there
  // is nothing to bowl; clearing it afterwards would leave the wait below without an end.
  bowlIsOver = false;
  swung = false;
  UIInfo::ShowObject(uiInfo.gameplayDisplayControl, true);
  co_await engine::Seconds(engine::Random::Range(1.0f, 2.0f));
  RandomPitch();
  co_await engine::Until([this] { return bowlIsOver; });
  UIInfo::ShowObject(uiInfo.gameplayDisplayControl, false);
}

void GameManager1::EndInnings() {
  gameIsOver = true;
  if (currentRuns_ > Target()) won = true;
  engine::EventLog::Event(
      "result",
      engine::Str(won ? "won" : "lost", " | ", currentRuns_, "/", Wickets(), " | target ", Target(),
                  " | overs ", OverText(currentOver, currentPitchInOver_), " | by ", EndReason()));
  GameResults::Add({fieldTeam.name, currentRuns_, Wickets(), Target(), won});
}

engine::Sequence GameManager1::ShowResult() {
  if (won) {
    ShowAdvert();
    UIInfo::ShowObject(uiInfo.enableToShowWin, true);
  } else {
    UIInfo::ShowObject(uiInfo.enableToShowLoss, true);
  }
  co_await WaitInput();
  UIInfo::ShowObject(uiInfo.enableToShowWin, false);
  UIInfo::ShowObject(uiInfo.enableToShowLoss, false);
}

// A loss ends the series; a win in one plays its next game, or crowns the side after the final.
engine::Sequence GameManager1::WhatComesNext() {
  if (won && isTourney) {
    // The counters tell the game just won: the series counts it as it finds the next opponent.
    const int next =
        TournamentManager::single ? TournamentManager::single->FindNextOpponent(true) : -1;
    UIInfo::ShowText(uiInfo.numberGameWins, std::to_string(TournamentManager::wins));
    UIInfo::ShowText(uiInfo.numberGameLosses, std::to_string(TournamentManager::losses));
    if (next >= 0) {
      // The next game is a sequence of its own and this one returns, which skips the reload below
      // and so keeps the side and its series.
      SetFieldingTeam(next);
      StartSequence(RunGame());
      co_return;
    }
    // A negative next does not prove a title, as it is also what a missing TournamentManager
    // gives, so the flag is asked.
    if (TournamentManager::WonTourney) {
      engine::EventLog::Event("tournament", "won | " + playerTeam.name);
      UIInfo::ShowObject(uiInfo.enableToShowCompleteVictory, true);
      co_await WaitInput();
    }
  }
  ShowAdvert();
  Reload();
}

// The win is asked first, so a target passed in the last over or by the last pair still reads
// "target".
std::string GameManager1::EndReason() const {
  if (won) return "target";
  return PlayersNotOut() < 2 ? "wickets" : "overs";
}

int GameManager1::PlayersNotOut() const {
  int k = 0;
  for (const Player1& p : playerTeam.players) k += p.isOut ? 0 : 1;
  return k;
}

int GameManager1::Wickets() const { return int(playerTeam.players.size()) - PlayersNotOut(); }

// A headless autoplay run has no one to watch the next game: it ends with the result.
void GameManager1::Reload() {
  if (Autoplay() && engine::LaunchOptions::Current().headless) {
    engine::Engine::Get().Quit(0);
    return;
  }
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex());
}

engine::Sequence GameManager1::WaitInput() {
  for (auto& c : uiInfo.enableWhileMenuOpen)
    if (c) c->SetEnabled(true);
  // The pause lets the frame of the earlier press go by; without it the press that closed one
  // screen could pass the next one too.
  co_await engine::Seconds(0.2f);
  if (Autoplay()) {
    co_await engine::Seconds(0.5f);  // the autoplay player reads the screen, then taps
  } else {
    co_await engine::Until(AnyInputDown);
  }
  for (auto& c : uiInfo.enableWhileMenuOpen)
    if (c) c->SetEnabled(false);
}

engine::Sequence GameManager1::ShowScorePanel() {
  uiInfo.HighlightBatters(currentBatterIndex, otherBatterIndex, true);
  UIInfo::ShowObject(uiInfo.batOrderDisplayControl, true);
  co_await WaitInput();
  UIInfo::ShowObject(uiInfo.batOrderDisplayControl, false);
  uiInfo.HighlightBatters(currentBatterIndex, otherBatterIndex, false);
}

// Brings in the opening pair, or gives the strike to the partner of the man who is out and looks
// for a new partner among those not out.
void GameManager1::NextBatter() {
  ShowAdvert();
  const int n = int(playerTeam.players.size());
  if (otherBatterIndex >= 0 && otherBatterIndex < n) {
    // Marked while currentBatterIndex still points at the man who is out; the lines after this
    // move it on.
    if (Player1* striker = currentBatter(); striker && striker->isOut)
      uiInfo.ShowOutStatus(currentBatterIndex, true);
    const int prev = currentBatterIndex;
    // In a side of 11 with batter 0 out and 1 at the other end, 1 takes the strike and the search
    // for a partner starts at 2.
    currentBatterIndex = otherBatterIndex;
    otherBatterIndex = (currentBatterIndex + 1) % n;
    // Players already out are passed over, wrapping from the last to the first. If the search
    // comes round to the new striker there is no partner, and BallToBowl then ends the innings by
    // its own count.
    while (playerTeam.players[size_t(otherBatterIndex)].isOut) {
      otherBatterIndex = (otherBatterIndex + 1) % n;
      if (otherBatterIndex == currentBatterIndex && currentBatterIndex != prev)
        return;  // no one left
    }
  } else {
    currentBatterIndex = 0;
    otherBatterIndex = 1;
  }
  RefreshBatterNames();
}

void GameManager1::RefreshBatterNames() {
  uiInfo.ShowBatters(currentBatterIndex, currentBatter(), otherBatterIndex, otherBatter());
}

void GameManager1::ExchangeBatters() { std::swap(currentBatterIndex, otherBatterIndex); }

// ---- One ball ----

void GameManager1::RandomPitch() {
  if (!pitchData || pitchData->pitches.empty()) {
    // Nothing to bowl: the ball still ends, so the innings cannot stall.
    bowlIsOver = true;
    return;
  }
  const auto& pitches = pitchData->pitches;
  // Points into pitchData's list, so that list must not grow or shrink while the ball is in play.
  currentPitch = &pitches[size_t(engine::Random::Range(0, int(pitches.size())))];
  NewBall();
  released = false;
  if (pitcher)
    pitcher->Play("Pitch");
  else
    PitchNow();  // a scene without a bowler releases at once
}

// Counts the ball before the bowler moves and fixes its label. After two balls of the first over
// the label is "0.3", and it stays so for the event line even though the counters move on at the
// end of the ball.
void GameManager1::NewBall() {
  if (BatterPanel* row = currentBatterInfo()) row->SetBalls(row->Balls() + 1);
  ++ballsThrown;
  ballLabel_ = OverText(currentOver, currentPitchInOver_ + 1);
  ballLogged_ = false;
}

void GameManager1::PitchNow() {
  // Going through single means that a call arriving after the manager has gone does nothing.
  GameManager1* gm = single;
  if (!gm || !gm->currentPitch || !gm->ball) return;
  // Cleared before HitWicket is scheduled, since this flag decides later whether the stumps fall.
  gm->pitchWasHit = false;
  gm->released = true;
  // Ball1 may have hidden the ball during an earlier delivery, so it is shown before it is sent
  // off.
  gm->ball->sceneObject().SetActive(true);
  const_cast<Pitch*>(gm->currentPitch)->Execute(*gm->ball);
  // With hitsWicketAtTime at 0.8 the stumps are tried 0.8 s after the release, and a hit made
  // before then has set pitchWasHit and calls the wicket off.
  if (gm->currentPitch->hitsWicket)
    gm->Schedule(gm->currentPitch->hitsWicketAtTime, [gm] { gm->HitWicket(); });
}

void GameManager1::HitWicket() {
  if (pitchWasHit) return;
  uiInfo.ShowStumps(true);
  if (sounds) sounds->PlayOneShot(engine::AudioClips::StumpsRattle());
  PutCurrentBatterOut("Wicket hit");
  ShowAdvert();
}

void GameManager1::SwingLeft() { Swing(StrikeType::Left, swingLeftAnimation); }
void GameManager1::SwingRight() { Swing(StrikeType::Right, swingRightAnimation); }

void GameManager1::Swing(StrikeType strike, const std::string& animation) {
  // Allows one swing a ball; OneBall lowers the flag for the next.
  if (swung) return;
  UIInfo::ShowObject(uiInfo.gameplayDisplayControl, false);
  // Kept for AttemptHit, which with a batter in the scene runs only when HitNow is called during
  // the animation.
  currentStrike = strike;
  swung = true;
  if (batter)
    batter->Play(animation);
  else
    HitNow();  // a scene without a batter meets the ball at the tap
}

void GameManager1::HitNow() {
  if (GameManager1* gm = single) gm->StartSequence(gm->AttemptHit());
}

// Asks the pitch what this swing meets at this moment. An out dismisses the striker at once, runs
// go to RunsAtTheHit now and to AddRuns for the slower part, and NONE leaves the ball to run on to
// the stumps or to its end.
engine::Sequence GameManager1::AttemptHit() {
  if (!currentPitch) co_return;
  const HitType h = currentPitch->AttemptHit(currentStrike);
  lastHit_ = h;
  if (h != HitType::NONE) {
    if (const Hit* flight = HitData::HitForType(h); flight && ball)
      const_cast<Hit*>(flight)->ExecuteForceOnly(*ball);
    // Set for a hit that gets the batter out as well, so HitWicket cannot dismiss a second man on
    // the same ball.
    pitchWasHit = true;
    if (sounds) sounds->PlayOneShot(engine::AudioClips::BatOnBall());
  }
  // The event line names the batter who hit it: on three runs the ends change before AddRuns.
  hitter_ = currentBatter() ? currentBatter()->name : "";
  const int runs = RunsOf(h);
  if (runs > 0) ballLogged_ = true;  // AddRuns tells this ball once its runs are in
  if (IsOut(h)) {
    PutCurrentBatterOut("Bowled");
  } else if (runs > 0) {
    if (runs >= 4 && sounds) sounds->PlayOneShot(engine::AudioClips::CrowdCheer(), 0.6f);
    RunsAtTheHit(runs);
    co_await AddRuns(runs);
  } else {
    RefreshRuns();
  }
}

// Fours and sixes are counted now, while currentBatterIndex is still the hitter's. On 3 runs the
// exchange here and the one ScoreRuns makes for an odd number cancel each other out.
void GameManager1::RunsAtTheHit(int runs) {
  BatterPanel* row = currentBatterInfo();
  if (runs == 6 && row) row->SetSixes(row->Sixes() + 1);
  if (runs == 4 && row) row->SetFours(row->Fours() + 1);
  if (runs == 3) ExchangeBatters();  // the odd run crosses them back: the hitter keeps the strike
}

engine::Sequence GameManager1::AddRuns(int r) {
  // What the event line tells, taken at the hit: the ball and the batter who hit it.
  const std::string label = ballLabel_;
  const std::string hitter = hitter_;
  const std::string outcome(HitTypeName(lastHit_));
  // The two waits add up to 2 s, which is what the 0.95 s limit on strike windows allows for:
  // contact at 0.95 brings the runs in at 2.95, just before the ball ends at 3.
  co_await engine::Seconds(1.0f);
  uiInfo.ShowScoreThisHit(r);
  co_await engine::Seconds(1.0f);
  uiInfo.HideScoreThisHit();
  // Relies on the ball still being in play: EndOfBall moves currentPitchInOver_ on, and after the
  // sixth ball the boxes are cleared.
  uiInfo.ShowBallBox(currentPitchInOver_, r);
  ScoreRuns(r, label, hitter, outcome);
}

// Takes the details of the event line from the fields of the latest ball and hit, so it has to be
// called before the next ones replace them.
void GameManager1::ScoreRuns(int r) {
  ScoreRuns(r, ballLabel_, hitter_, std::string(HitTypeName(lastHit_)));
}

void GameManager1::ScoreRuns(int r, const std::string& label, const std::string& hitter,
                             const std::string& outcome) {
  if (r % 2 == 1) {
    ExchangeBatters();
    RefreshBatterNames();
  }
  // The total goes up first because EmitBall prints it and the target test below compares it.
  SetCurrentRuns(currentRuns_ + r);
  if (BatterPanel* row = currentBatterInfo()) row->SetRuns(row->Runs() + r);
  EmitBall(label, hitter, outcome, r);
  // With a target of 8, a four on top of 7 makes 11 and wins. The ball still runs to its end, and
  // BallToBowl then sees the flag.
  if (currentRuns_ > Target()) {
    won = true;
    gameIsOver = true;
    if (isTourney) ShowAdvert();
  }
}

// Only marks the striker as out and leaves the indices alone, so the row and name used here are
// still his; NextBatter replaces him before the next ball.
void GameManager1::PutCurrentBatterOut(const std::string& reason) {
  StartSequence(Out());
  const Player1* bowler = currentBowler();
  if (BatterPanel* row = currentBatterInfo())
    row->ShowOut(reason + " by " + (bowler ? bowler->name : ""), currentRuns_);
  if (Player1* striker = currentBatter()) striker->isOut = true;
  // Takes the ball's one event line for the dismissal; EndOfBall sees the flag and adds no "miss"
  // or "no swing".
  if (!ballLogged_) {
    ballLogged_ = true;
    EmitBall(ballLabel_, currentBatter() ? currentBatter()->name : "", "out " + reason, 0);
  }
}

// Started without being waited for, so the sign comes and goes while the ball plays on.
engine::Sequence GameManager1::Out() {
  ShowAdvert();
  co_await engine::Seconds(1.0f);
  UIInfo::ShowObject(uiInfo.enableToShowOut, true);
  co_await engine::Seconds(0.7f);
  UIInfo::ShowObject(uiInfo.enableToShowOut, false);
}

void GameManager1::EndBowl() {
  if (GameManager1* gm = single) gm->EndOfBall();
}

void GameManager1::EndOfBall() {
  // A hit tells its own line once its runs are in; a ball not hit is told as it ends.
  if (!ballLogged_ && !pitchWasHit) {
    ballLogged_ = true;
    EmitBall(ballLabel_, currentBatter() ? currentBatter()->name : "", swung ? "miss" : "no swing",
             0);
  }
  SetCurrentPitchInOver(currentPitchInOver_ + 1);
  RefreshRuns();
  // The count starts at 0 and stands at 6 after the sixth ball, when NextOver sets it back.
  if (currentPitchInOver_ > 5) NextOver();
  // Raised last because it lets OneBall go on, and the over, bowler and score have to be settled
  // by then.
  bowlIsOver = true;
}

void GameManager1::NextOver() {
  currentOver += 1;
  // The rest still runs after the last over, so a full innings of 2 overs ends with currentOver at
  // 3 and no balls, and the result line reads "2.0".
  if (oversPerGame < currentOver) EndGame();
  SetCurrentPitchInOver(0);
  const int n = std::max<int>(1, int(fieldTeam.players.size()));
  // Goes round the fielding side, so in a team of 11 index 10 is followed by 0; the max above
  // avoids a remainder by zero.
  currentBowlerIndex = (currentBowlerIndex + 1) % n;
  uiInfo.ShowBowler(currentBowler());
  uiInfo.ClearBallBoxes();
}

// Stops nothing by itself; RunGame leaves its loop when BallToBowl next reads the flag.
void GameManager1::EndGame() {
  gameIsOver = true;
  ShowAdvert();
}

// Callers add the runs first, since the last figure is the total after this ball, as in "0.3 |
// name | miss | +0 | 12".
void GameManager1::EmitBall(const std::string& label, const std::string& batter,
                            const std::string& outcome, int runs) {
  engine::EventLog::Event(
      "ball", engine::Str(label, " | ", batter, " | ", outcome, " | +", runs, " | ", currentRuns_));
}

}  // namespace cricket
