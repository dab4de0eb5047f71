#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "profile/AvatarsList.h"
#include "profile/PlayerAvatar.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class SceneObject;
class Sprite;
class Text;
}  // namespace engine

// One player's panel of the pre-game screen: name and avatar, and the winner's mark at the end.
// While no opponent is known the opponent's panel shuffles through the avatars with a tick.
//
// An online wait that goes on too long ends in a match against the computer. That fallback is set
// up once per wait and called off when the wait ends or the panel is put away, so an opponent who
// turns up in time never loses the match to it; when it does run it first leaves the networked
// game, so no half-open match is left behind. A LAN host waits for a person until its player
// presses Back, and a device that joined a host waits for that host's word (its loss ends in the
// disconnection pop-up): for neither can the computer stand in.
class MatchMakerPlayerUI : public engine::Component {
 public:
  // How long a wait lasts before the computer takes the opponent's place.
  static constexpr float WAIT_FOR_OPPONENT_SECONDS = 6.0f;
  // The scene of the match against the computer in the build's list.
  static constexpr int FALLBACK_SCENE_INDEX = 5;
  // How long the player is told what comes before the match against the computer opens.
  static constexpr float FALLBACK_NOTICE_SECONDS = 3.0f;
  static constexpr const char* NO_OPPONENT_NOTICE = "No opponent found: you play the computer.";
  static constexpr const char* NO_SERVER_NOTICE =
      "The match server did not answer: you play the computer.";

  engine::Ref<engine::Image> avatarImg;
  engine::Ref<engine::Text> nameTxt;
  std::vector<engine::Ref<engine::SceneObject>> winningElements;
  engine::Ref<engine::SceneObject> prizeHolder;
  engine::Ref<engine::Text> prizeValueTxt;
  AvatarsList avatarsList;
  std::shared_ptr<engine::AudioClip> tickSound;
  std::shared_ptr<engine::AudioClip> matchFoundSound;
  engine::Ref<engine::AudioSource> audioSrc;
  std::vector<PlayerAvatar> availableAvatars;
  bool animRunning = false;

  void OnCreate() override;
  void OnDisable() override;

  void Init(const std::string& name, std::shared_ptr<engine::Sprite> avatar);
  void SetName(const std::string& name);
  void SetAvatar(std::shared_ptr<engine::Sprite> sprite);
  void StartFindAnim();
  void StopFindAnim();
  void MarkWinner(const std::string& prizeTxt);
  void SetPrizeText(const std::string& txt);
  void EnableWinningElements(bool enable);
  // The wait ran out: leave the networked game, say so with the computer on the opponent's
  // panel, then a match against the computer.
  void LOADGAMEPLAY();
  int GetRandomAvatarIdx() const;
  void PlayTickSound();
  void PlayMatchFoundSound();

  bool IsFallbackPending() const;
  // Calls off a fallback set up or under way (the player left first).
  void CancelFallback();
  // Whether a match against the computer may stand in for the opponent now.
  static bool FallbackCanServe();

 private:
  engine::Sequence FindMatchAnimCo(float minInterval, float maxInterval);
  void ShowComputer();
  static void OpenComputerMatch();

  engine::ScheduleId fallback_ = 0;
  engine::ScheduleId fallbackLoad_ = 0;
};
