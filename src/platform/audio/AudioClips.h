#pragma once
// The game's sounds, synthesised in code (no sound files): each made once, on first use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class AudioClips {
 public:
  static std::shared_ptr<AudioClip> BallClick();    ///< two balls meeting: a sharp clack
  static std::shared_ptr<AudioClip> CushionThud();  ///< a ball against a cushion: duller, lower
  static std::shared_ptr<AudioClip>
  PocketDrop();                                   ///< a ball falling into a pocket and rolling away
  static std::shared_ptr<AudioClip> CueHit();     ///< the cue's leather tip on the cue ball
  static std::shared_ptr<AudioClip> ClockTick();  ///< the shot timer running low
  static std::shared_ptr<AudioClip> ButtonClick();   ///< a soft press
  static std::shared_ptr<AudioClip> Swoosh();        ///< a panel sliding away
  static std::shared_ptr<AudioClip> Rack();          ///< the balls racked together
  static std::shared_ptr<AudioClip> FoulBuzz();      ///< a foul
  static std::shared_ptr<AudioClip> MatchFound();    ///< an opponent was found: a bright chime
  static std::shared_ptr<AudioClip> RollingLoop();   ///< balls rolling down the return tray (loops)
  static std::shared_ptr<AudioClip> BatOnBall();     ///< a cricket bat meeting the ball
  static std::shared_ptr<AudioClip> StumpsRattle();  ///< the ball breaking the stumps
  static std::shared_ptr<AudioClip> CrowdCheer();    ///< the crowd on a boundary

  /// By name: "ballClick", "cushion", "pocket", "cueHit", "tick", "button", "swoosh", "rack",
  /// "foul", "matchFound", "rolling", "batHit", "stumps", "crowd". None for another name.
  static std::shared_ptr<AudioClip> Get(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace engine
