#pragma once
#include <string>

#include "cricket/Carousel.h"
#include "platform/core/Component.h"

class Toast;

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace cricket {

/// The cricket game's main menu: its panels, its choice carousels (the pitch with its name, the
/// difficulty, the overs), each choice with its own index and kept in the store, and its links.
class MainMenuScript : public engine::Component {
 public:
  using Panel = engine::Ref<engine::SceneObject>;
  using ImageRef = engine::Ref<engine::Image>;

  Panel Shop, Coin, Schedule, TeamSelection, CommingSoon, MatchDisplay, SettingPanel, Schedule2,
      TeamSchedule, MainPanel, Loading, ShopClose, CoinBox;
  Pictures DiffiArray;
  int index = 0;  ///< the pitch: its picture and its name
  int difficultyIndex = 1, oversIndex = 1;
  ImageRef Difficulty;
  Pictures OversArray;
  ImageRef Overs;
  ImageRef Pitch;
  Pictures pitchArray;
  ImageRef PitchText;
  Pictures pitchTextArray;
  /// The RESULTS panel's list, filled from the store each time the panel opens.
  engine::Ref<engine::Text> resultsText;
  /// Where an advert button says that there is no advert to show.
  engine::Ref<Toast> toast;
  static constexpr const char* NO_RESULTS = "No results yet: play a tournament!";
  static constexpr const char* NO_VIDEO_MESSAGE = "No video is ready right now.";

  // The addresses the links open, from the publisher's settings (links.json); a link without
  // one opens nothing, and its button is not shown.
  std::string moreGamesUrl;
  std::string rateUsUrl;
  std::string otherCricketGameUrl;
  std::string streamingUrl;
  std::string scheduleUrl;
  std::string privacyPolicyUrl;

  void OnStart() override;

  // Panels.
  void Play();
  void Quick();
  void TeamSelectionPanel();
  void Setting();
  void SettingPanelOpen();
  void SettingPanelClose();
  void CommingSoonPanel();
  void CommingSoonPanelClose();
  void ShopPanel();
  void ShopClosefun();
  void CoinPanel();
  void SchedulePanel();
  void SchedulePanelClose();
  void TeamSchedulePanel();
  void TeamSchedulePanelClose();
  void Schedule2Panel();
  void Schedule2PanelClose();
  void CoinAndTeamSelectionClose();
  // Opens the coin box for a limited time, unlike the panels that wait for a close call.
  void CoinBOxFunc();
  void CoinBOxOff();
  void MainPanelShow();
  void LoadingFalse();
  // Shows an advert, then loads scene 1.
  void LoadScene();
  void RemoveADs();
  void ShowInterstitial();
  void ShowVideo();

  // The carousels.
  void PitchNext();
  void PitchPrevious();
  void PitchTextNext();
  void PitchtextPrevious();
  void NextSelect();
  void PreviousSelect();
  void NextSelectOvers();
  void PreviousSelectOvers();

  // Links.
  void MoreGames();
  void RateUs();
  void OtherCricketGame();
  void OnLineStreaming();
  void OnlineSchedule();
  void PP();

 private:
  void Show(const Panel& panel, bool on);
  void StepPitch(int step);
  void Step(const Pictures& pictures, int& choice, int step, const ImageRef& image);
  void SaveChoices() const;
  void ShowAdvertOrSayNone();
};

}  // namespace cricket
