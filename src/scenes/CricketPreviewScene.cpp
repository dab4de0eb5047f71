#include "scenes/CricketPreviewScene.h"

#include "cricket/GameManager1.h"
#include "cricket/HitData.h"
#include "cricket/TeamChoice.h"
#include "cricket/TournamentManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scenes/CricketMatchScene.h"

namespace scenes {

namespace {

// Two seconds for each screen, in this order: the knock-out bracket, the win, the loss, the
// tournament won, then the field in play: the out banner, and a six off the bat in flight. Played
// moments depend on the frame rate of the window; these stand still for their two seconds.
class CricketPreview : public engine::Component {
 public:
  static constexpr int kScreens = 6;

  void OnStart() override {
    gm_ = cricket::GameManager1::single;
    auto* tm = cricket::TournamentManager::single;
    if (auto* choice = engine::FindObjectOfType<cricket::TeamChoice>())
      choice->sceneObject().SetActive(false);
    if (!gm_ || !tm) return;
    gm_->SetBattingTeam(2);
    // A series played up to its semi-finals: the bracket has its quarter-final results.
    if (tm->Restart(2)) {
      tm->FindFirstOpponent();
      for (int game = 0; game < 7; ++game) gm_->SetFieldingTeam(tm->FindNextOpponent(true));
    }
    gm_->isTourney = true;
    gm_->currentOver = 4;
    gm_->SetCurrentPitchInOver(3);
    // The scoreboard of the field in play: the two batters in, the bowler, the target.
    auto& ui = gm_->uiInfo;
    auto show = [](const engine::Ref<engine::Text>& text, const std::string& value) {
      if (text) text->text = value;
    };
    const auto& batting = gm_->playerTeam.players;
    const auto& fielding = gm_->fieldTeam.players;
    if (batting.size() > 4) {
      show(ui.currentBatter, batting[3].name);
      show(ui.otherBatter, batting[4].name);
    }
    if (!fielding.empty()) show(ui.bowler, fielding.front().name);
    show(ui.requiredRuns, std::to_string(cricket::TournamentManager::RequiredRuns()));
    Show(0);
  }
  void OnUpdate() override {
    const int screen = static_cast<int>(engine::Time::time / 2.0);
    if (screen != shown_) Show(screen);
    // The six is held an eighth of a second off the bat, on its flight, whatever the frame rate:
    // placed after the physics step, it is drawn where the flight puts it.
    const cricket::Hit* six = cricket::HitData::HitForType(cricket::HitType::sixRightBack);
    if (screen % kScreens == 5 && gm_ && gm_->ball && six && cricket::HitData::single) {
      const float t = 0.12f;
      const engine::Vec3 from = cricket::HitData::single->transform().position();
      gm_->ball->transform().SetPosition(from + six->ballVelocity * t +
                                         engine::Vec3(0.0f, -0.5f * 9.81f * t * t, 0.0f));
    }
  }

 private:
  void Show(int screen) {
    shown_ = screen;
    if (!gm_) return;
    auto& ui = gm_->uiInfo;
    const int which = screen % kScreens;
    // The result screens tell the score: a win passes the target (36), a loss falls short of it
    // with the side all out.
    const bool loss = which == 2;
    gm_->SetCurrentRuns(loss ? 29 : 41);
    auto& players = gm_->playerTeam.players;
    int out = 0;
    for (size_t i = 0; i < players.size(); ++i) {
      players[i].isOut = loss ? i > 0 : i < 3;
      out += players[i].isOut ? 1 : 0;
    }
    if (ui.numberOut) ui.numberOut->text = std::to_string(out);
    const engine::Ref<engine::SceneObject>* screens[] = {
        &ui.betweenFinalsMatchesEnable, &ui.enableToShowWin, &ui.enableToShowLoss,
        &ui.enableToShowCompleteVictory, &ui.enableToShowOut};
    for (int i = 0; i < 5; ++i)
      if (*screens[i]) (*screens[i])->SetActive(i == which);
    if (ui.ingameScoreboardEnable) ui.ingameScoreboardEnable->SetActive(which >= 4);
    if (gm_->ball) gm_->ball->sceneObject().SetActive(which == 5);
    // The batter who hit it, in his swing's follow-through.
    if (engine::SpriteAnimator* batter = gm_->batter.get()) {
      batter->SetEnabled(which != 5);
      auto* picture = batter->GetComponent<engine::SpriteRenderer>();
      for (const auto& clip : batter->animations)
        if (which == 5 && picture && clip.name == gm_->swingRightAnimation && clip.frames.size() > 4)
          picture->sprite = clip.frames[4];
    }
  }
  cricket::GameManager1* gm_ = nullptr;
  int shown_ = -1;
};

}  // namespace

void BuildCricketPreviewScene() {
  BuildCricketMatchScene();
  engine::CreateObject("CricketPreview").AddComponent<CricketPreview>();
}

}  // namespace scenes
