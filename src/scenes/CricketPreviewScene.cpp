#include "scenes/CricketPreviewScene.h"

#include "cricket/GameManager1.h"
#include "cricket/TeamChoice.h"
#include "cricket/TournamentManager.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "scenes/CricketMatchScene.h"

namespace scenes {

namespace {

// Two seconds for each screen, in this order.
class CricketPreview : public engine::Component {
 public:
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
    Show(0);
  }
  void OnUpdate() override {
    const int screen = static_cast<int>(engine::Time::time / 2.0);
    if (screen != shown_) Show(screen);
  }

 private:
  void Show(int screen) {
    shown_ = screen;
    if (!gm_) return;
    auto& ui = gm_->uiInfo;
    // The result screens tell the score: a win passes the target (36), a loss falls short of it
    // with the side all out.
    const bool loss = screen % 4 == 2;
    gm_->SetCurrentRuns(loss ? 29 : 41);
    auto& players = gm_->playerTeam.players;
    for (size_t i = 0; i < players.size(); ++i) players[i].isOut = loss ? i > 0 : i < 3;
    const engine::Ref<engine::SceneObject>* screens[] = {&ui.betweenFinalsMatchesEnable,
                                                         &ui.enableToShowWin, &ui.enableToShowLoss,
                                                         &ui.enableToShowCompleteVictory};
    for (int i = 0; i < 4; ++i)
      if (*screens[i]) (*screens[i])->SetActive(i == screen % 4);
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
