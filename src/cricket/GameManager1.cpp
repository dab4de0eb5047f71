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

void ColourKit(const std::shared_ptr<engine::Material>& material, const Team& team) {
  if (!material) return;
  material->SetColor("_Primary", team.jersey);
  material->SetColor("_Secondary", team.sleeve);
  material->SetColor("_Skin", team.skin);
}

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
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    if (k != static_cast<int>(engine::Key::Escape) && engine::Input::GetKeyDown(engine::Key(k)))
      return true;
  return false;
}

}  // namespace

// ---- Lifetime ----

void GameManager1::OnCreate() { single = this; }

void GameManager1::OnDestroy() {
  if (single == this) single = nullptr;
}

void GameManager1::OnStart() {
  uiInfo.Init();
  ShowObject(uiInfo.batOrderDisplayControl, false);
  ShowObject(uiInfo.gameplayDisplayControl, false);
  ShowObject(uiInfo.ingameScoreboardEnable, false);
}

void GameManager1::OnUpdate() {
  if (Paused()) return;
  if (engine::Input::GetKeyDown(engine::Key::Left)) SwingLeft();
  if (engine::Input::GetKeyDown(engine::Key::Right)) SwingRight();
}

// ---- Properties and displays ----

std::string GameManager1::OverText(int over, int pitchInOver) {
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
  ShowText(uiInfo.overStatus, OverText(currentOver, n));
}

void GameManager1::SetCurrentRuns(int n) {
  currentRuns_ = n;
  RefreshRuns();
}

void GameManager1::RefreshRuns() {
  ShowText(uiInfo.currentRuns, std::to_string(currentRuns_));
  ShowText(uiInfo.runRate, RunRateText(currentRuns_, ballsThrown));
}

void GameManager1::ShowText(const UIInfo::TextRef& text, const std::string& value) {
  if (text) text->text = value;
}

void GameManager1::ShowObject(const UIInfo::ObjectRef& object, bool on) {
  if (object) object->SetActive(on);
}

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

int GameManager1::Target() const {
  return isTourney ? TournamentManager::RequiredRuns() : nonTourneyRR;
}

// ---- From the menus ----

void GameManager1::SetBattingTeam(int teamIndex) {
  const Team* team = TeamAt(teamIndex);
  if (!team) return;
  playerTeamIndex = teamIndex;
  playerTeam = *team;
  ShowText(uiInfo.teamName, playerTeam.name);
  ShowText(uiInfo.teamShorthandName, playerTeam.shortName);
  ColourKit(batterMaterial, playerTeam);
  for (size_t i = 0; i < playerTeam.players.size(); ++i) {
    playerTeam.players[i].isOut = false;
    if (BatterPanel* row = uiInfo.Row(int(i))) {
      row->Reset();
      if (row->tName) row->tName->text = playerTeam.players[i].name;
    }
  }
}

void GameManager1::SetFieldingTeam(int teamIndex) {
  const Team* team = TeamAt(teamIndex);
  if (!team) return;
  fieldTeamIndex_ = teamIndex;
  fieldTeam = *team;
  ShowText(uiInfo.opposingTeamName, fieldTeam.name);
  ShowText(uiInfo.opposingTeamShorthandName, fieldTeam.shortName);
  ColourKit(fielderMaterial, fieldTeam);
}

void GameManager1::StartGame() {
  gameIsOver = false;
  if (isTourney) {
    TournamentManager* tm = TournamentManager::single;
    if (!tm || !tm->Restart(playerTeamIndex)) {
      engine::Log::Error("Cricket: the tournament cannot start; playing a single game instead");
      isTourney = false;
    } else {
      SetFieldingTeam(tm->FindFirstOpponent());
    }
  }
  if (!isTourney && fieldTeamIndex_ < 0) {
    // Uniform over the other teams: the batting side never meets itself.
    const int n = TeamCount();
    if (n >= 2) {
      int pick = engine::Random::Range(0, n - 1);
      if (pick >= playerTeamIndex) ++pick;
      SetFieldingTeam(pick);
    }
  }
  StartSequence(RunGame());
}

void GameManager1::StartMatch() { StartSequence(RunGame()); }

// ---- The innings ----

engine::Sequence GameManager1::RunGame() {
  // 1. Set-up.
  ballsThrown = 0;
  if (!isTourney) {
    const auto& targets = TournamentManager::single
                              ? TournamentManager::single->runsRequiredProgression
                              : std::vector<int>{8, 9, 11, 14, 18, 23, 29, 36, 44, 53};
    if (const int* t = engine::RandomElement(targets)) nonTourneyRR = *t;
  }
  ShowText(uiInfo.requiredRuns, std::to_string(Target()));
  ShowText(uiInfo.oversInInnings, "/ " + std::to_string(oversPerGame));
  if (pitchData)
    for (Pitch& p : pitchData->pitches) p.goodHitWidth = goodHitWidth;
  SetCurrentRuns(0);
  currentOver = 1;
  SetCurrentPitchInOver(0);
  currentBatterIndex = otherBatterIndex = -1;
  currentBowlerIndex = engine::Random::Range(0, std::max<int>(1, int(fieldTeam.players.size())));
  if (Player1* bowler = currentBowler()) ShowText(uiInfo.bowler, bowler->name);
  for (auto& box : uiInfo.runsPerBowl) ShowText(box, "-");
  for (Player1& p : playerTeam.players) p.isOut = false;
  ShowText(uiInfo.numberOut, "0");
  for (auto& row : uiInfo.batterPanels)
    if (row) {
      row->Reset();
      if (row->colorThisToShowOutStatus) row->colorThisToShowOutStatus->color = uiInfo.inColor;
    }
  gameIsOver = false;
  won = false;
  engine::EventLog::Event(
      "innings", engine::Str(playerTeam.name, " v ", fieldTeam.name, " | target ", Target()));

  // 2. Between the games of a series.
  if (isTourney) {
    ShowObject(TournamentManager::InFinals ? uiInfo.betweenFinalsMatchesEnable
                                           : uiInfo.betweenPoolMatchesEnable,
               true);
    co_await WaitInput();
    ShowObject(uiInfo.betweenFinalsMatchesEnable, false);
    ShowObject(uiInfo.betweenPoolMatchesEnable, false);
  }
  ShowObject(uiInfo.ingameScoreboardEnable, true);

  // 3.-6. Batters and balls until the game is over.
  bool needBatter = true;
  while (!gameIsOver) {
    if (needBatter) NextBatter();
    needBatter = false;
    // 4. Check.
    if (Player1* striker = currentBatter(); striker && striker->isOut) {
      needBatter = true;
      continue;
    }
    const int notOut = PlayersNotOut();
    ShowText(uiInfo.numberOut, std::to_string(int(playerTeam.players.size()) - notOut));
    if (gameIsOver) break;
    if (notOut < 2 || currentOver > oversPerGame) {
      gameIsOver = true;
      break;
    }
    if (uiInfo.wicketImage) uiInfo.wicketImage->sprite = uiInfo.wicketNormal;
    co_await ShowScorePanel();
    // 5. One ball.
    bowlIsOver = false;
    swung = false;
    ShowObject(uiInfo.gameplayDisplayControl, true);
    co_await engine::Seconds(engine::Random::Range(1.0f, 2.0f));
    RandomPitch();
    co_await engine::Until([this] { return bowlIsOver; });
    ShowObject(uiInfo.gameplayDisplayControl, false);
  }

  // 7. End of the game.
  ShowObject(uiInfo.ingameScoreboardEnable, false);
  gameIsOver = true;
  if (currentRuns_ > Target()) won = true;
  engine::EventLog::Event(
      "result",
      engine::Str(won ? "won" : "lost", " | ", currentRuns_, "/",
                  int(playerTeam.players.size()) - PlayersNotOut(), " | target ", Target(),
                  " | overs ", OverText(currentOver, currentPitchInOver_), " | by ", EndReason()));
  GameResults::Add({fieldTeam.name, currentRuns_, int(playerTeam.players.size()) - PlayersNotOut(),
                    Target(), won});
  if (won) {
    ShowAdvert();
    ShowObject(uiInfo.enableToShowWin, true);
  } else {
    ShowObject(uiInfo.enableToShowLoss, true);
  }
  co_await WaitInput();

  // 8. What comes next.
  ShowObject(uiInfo.enableToShowWin, false);
  ShowObject(uiInfo.enableToShowLoss, false);
  if (!won) {
    ShowAdvert();
    Reload();
    co_return;
  }
  if (isTourney) {
    // The counters tell the game just won: the series counts it as it finds the next opponent.
    const int next =
        TournamentManager::single ? TournamentManager::single->FindNextOpponent(true) : -1;
    ShowText(uiInfo.numberGameWins, std::to_string(TournamentManager::wins));
    ShowText(uiInfo.numberGameLosses, std::to_string(TournamentManager::losses));
    if (next >= 0) {
      SetFieldingTeam(next);
      StartSequence(RunGame());
      co_return;
    }
    if (TournamentManager::WonTourney) {
      engine::EventLog::Event("tournament", "won | " + playerTeam.name);
      ShowObject(uiInfo.enableToShowCompleteVictory, true);
      co_await WaitInput();
    }
  }
  ShowAdvert();
  Reload();
}

std::string GameManager1::EndReason() const {
  if (won) return "target";
  return PlayersNotOut() < 2 ? "wickets" : "overs";
}

int GameManager1::PlayersNotOut() const {
  int k = 0;
  for (const Player1& p : playerTeam.players) k += p.isOut ? 0 : 1;
  return k;
}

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
  BatterPanel* striker = uiInfo.Row(currentBatterIndex);
  BatterPanel* other = uiInfo.Row(otherBatterIndex);
  if (striker && striker->enableToHighlight) striker->enableToHighlight->SetActive(true);
  if (other && other->enableToHighlight) other->enableToHighlight->SetActive(true);
  ShowObject(uiInfo.batOrderDisplayControl, true);
  co_await WaitInput();
  ShowObject(uiInfo.batOrderDisplayControl, false);
  for (BatterPanel* row : {uiInfo.Row(currentBatterIndex), uiInfo.Row(otherBatterIndex)})
    if (row && row->enableToHighlight) row->enableToHighlight->SetActive(false);
}

void GameManager1::NextBatter() {
  ShowAdvert();
  const int n = int(playerTeam.players.size());
  if (otherBatterIndex >= 0 && otherBatterIndex < n) {
    if (Player1* striker = currentBatter(); striker && striker->isOut)
      if (BatterPanel* row = currentBatterInfo(); row && row->colorThisToShowOutStatus)
        row->colorThisToShowOutStatus->color = uiInfo.outColor;
    const int prev = currentBatterIndex;
    currentBatterIndex = otherBatterIndex;
    otherBatterIndex = (currentBatterIndex + 1) % n;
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
  if (Player1* p = currentBatter()) ShowText(uiInfo.currentBatter, p->name);
  if (Player1* p = otherBatter()) ShowText(uiInfo.otherBatter, p->name);
  BatterPanel* striker = uiInfo.Row(currentBatterIndex);
  BatterPanel* other = uiInfo.Row(otherBatterIndex);
  if (uiInfo.currentBatterScore && striker)
    uiInfo.currentBatterScore->shadowTarget = striker->tRuns;
  if (uiInfo.otherBatterScore && other) uiInfo.otherBatterScore->shadowTarget = other->tRuns;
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
  currentPitch = &pitches[size_t(engine::Random::Range(0, int(pitches.size())))];
  if (BatterPanel* row = currentBatterInfo()) row->SetBalls(row->Balls() + 1);
  ++ballsThrown;
  ballLabel_ = OverText(currentOver, currentPitchInOver_ + 1);
  ballLogged_ = false;
  released = false;
  if (pitcher)
    pitcher->Play("Pitch");
  else
    PitchNow();  // a scene without a bowler releases at once
}

void GameManager1::PitchNow() {
  GameManager1* gm = single;
  if (!gm || !gm->currentPitch || !gm->ball) return;
  gm->pitchWasHit = false;
  gm->released = true;
  gm->ball->sceneObject().SetActive(true);
  const_cast<Pitch*>(gm->currentPitch)->Execute(*gm->ball);
  if (gm->currentPitch->hitsWicket)
    gm->Schedule(gm->currentPitch->hitsWicketAtTime, [gm] { gm->HitWicket(); });
}

void GameManager1::HitWicket() {
  if (pitchWasHit) return;
  if (uiInfo.wicketImage) uiInfo.wicketImage->sprite = uiInfo.wicketHit;
  if (sounds) sounds->PlayOneShot(engine::AudioClips::StumpsRattle());
  PutCurrentBatterOut("Wicket hit");
  ShowAdvert();
}

void GameManager1::SwingLeft() { Swing(StrikeType::Left, swingLeftAnimation); }
void GameManager1::SwingRight() { Swing(StrikeType::Right, swingRightAnimation); }

void GameManager1::Swing(StrikeType strike, const std::string& animation) {
  if (swung) return;
  ShowObject(uiInfo.gameplayDisplayControl, false);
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

engine::Sequence GameManager1::AttemptHit() {
  if (!currentPitch) co_return;
  const HitType h = currentPitch->AttemptHit(currentStrike);
  lastHit_ = h;
  if (h != HitType::NONE) {
    if (const Hit* flight = HitData::HitForType(h); flight && ball)
      const_cast<Hit*>(flight)->ExecuteForceOnly(*ball);
    pitchWasHit = true;
    if (sounds) sounds->PlayOneShot(engine::AudioClips::BatOnBall());
  }
  BatterPanel* row = currentBatterInfo();
  // The event line names the batter who hit it: on three runs the ends change before AddRuns.
  hitter_ = currentBatter() ? currentBatter()->name : "";
  const int runs = RunsOf(h);
  if (runs > 0) ballLogged_ = true;  // AddRuns tells this ball once its runs are in
  if (IsOut(h)) {
    PutCurrentBatterOut("Bowled");
  } else if (runs == 6 || runs == 4) {
    if (row) runs == 6 ? row->SetSixes(row->Sixes() + 1) : row->SetFours(row->Fours() + 1);
    if (sounds) sounds->PlayOneShot(engine::AudioClips::CrowdCheer(), 0.6f);
    co_await AddRuns(runs);
  } else if (runs == 3) {
    ExchangeBatters();
    co_await AddRuns(runs);
  } else if (runs == 2) {
    co_await AddRuns(runs);
  } else {
    RefreshRuns();
  }
}

engine::Sequence GameManager1::AddRuns(int r) {
  // What the event line tells, taken at the hit: the ball and the batter who hit it.
  const std::string label = ballLabel_;
  const std::string hitter = hitter_;
  const std::string outcome(HitTypeName(lastHit_));
  co_await engine::Seconds(1.0f);
  ShowText(uiInfo.scoreThisHit, std::to_string(r));
  if (uiInfo.scoreThisHit) uiInfo.scoreThisHit->sceneObject().SetActive(true);
  co_await engine::Seconds(1.0f);
  if (uiInfo.scoreThisHit) uiInfo.scoreThisHit->sceneObject().SetActive(false);
  if (currentPitchInOver_ >= 0 && currentPitchInOver_ < int(uiInfo.runsPerBowl.size()))
    ShowText(uiInfo.runsPerBowl[size_t(currentPitchInOver_)], std::to_string(r));
  if (r % 2 == 1) {
    ExchangeBatters();
    RefreshBatterNames();
  }
  SetCurrentRuns(currentRuns_ + r);
  if (BatterPanel* row = currentBatterInfo()) row->SetRuns(row->Runs() + r);
  EmitBall(label, hitter, outcome, r);
  if (currentRuns_ > Target()) {
    won = true;
    gameIsOver = true;
    if (isTourney) ShowAdvert();
  }
}

void GameManager1::PutCurrentBatterOut(const std::string& reason) {
  StartSequence(Out());
  Player1* bowler = currentBowler();
  if (BatterPanel* row = currentBatterInfo()) {
    if (row->tOutReason) row->tOutReason->text = reason + " by " + (bowler ? bowler->name : "");
    row->SetFallOfWicket(currentRuns_);
  }
  if (Player1* striker = currentBatter()) striker->isOut = true;
  if (!ballLogged_) {
    ballLogged_ = true;
    EmitBall(ballLabel_, currentBatter() ? currentBatter()->name : "", "out " + reason, 0);
  }
}

engine::Sequence GameManager1::Out() {
  ShowAdvert();
  co_await engine::Seconds(1.0f);
  ShowObject(uiInfo.enableToShowOut, true);
  co_await engine::Seconds(0.7f);
  ShowObject(uiInfo.enableToShowOut, false);
}

void GameManager1::EndBowl() {
  GameManager1* gm = single;
  if (!gm) return;
  // A hit tells its own line once its runs are in; a ball not hit is told as it ends.
  if (!gm->ballLogged_ && !gm->pitchWasHit) {
    gm->ballLogged_ = true;
    gm->EmitBall(gm->ballLabel_, gm->currentBatter() ? gm->currentBatter()->name : "",
                 gm->swung ? "miss" : "no swing", 0);
  }
  gm->SetCurrentPitchInOver(gm->currentPitchInOver_ + 1);
  gm->RefreshRuns();
  if (gm->currentPitchInOver_ > 5) {
    gm->currentOver += 1;
    if (gm->oversPerGame < gm->currentOver) gm->EndGame();
    gm->SetCurrentPitchInOver(0);
    const int n = std::max<int>(1, int(gm->fieldTeam.players.size()));
    gm->currentBowlerIndex = (gm->currentBowlerIndex + 1) % n;
    if (Player1* bowler = gm->currentBowler()) gm->ShowText(gm->uiInfo.bowler, bowler->name);
    for (auto& box : gm->uiInfo.runsPerBowl) gm->ShowText(box, "-");
  }
  gm->bowlIsOver = true;
}

void GameManager1::EndGame() {
  gameIsOver = true;
  ShowAdvert();
}

void GameManager1::EmitBall(const std::string& label, const std::string& batter,
                            const std::string& outcome, int runs) {
  engine::EventLog::Event(
      "ball", engine::Str(label, " | ", batter, " | ", outcome, " | +", runs, " | ", currentRuns_));
}

}  // namespace cricket
