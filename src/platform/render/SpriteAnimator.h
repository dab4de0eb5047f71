#pragma once
// Plays named sprite animations on its object's SpriteRenderer: each clip is a list of frames at
// a frame rate, played once from its first frame; a clip's frame events send a message by name
// to the components of the object as that frame comes up (a bowler's release, a bat meeting the
// ball). When a clip ends the animator goes back to its resting clip, or holds the last frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Sprite;

struct SpriteAnimation {
  struct FrameEvent {
    int frame = 0;
    std::string message;
  };
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;
  float framesPerSecond = 12.0f;
  std::vector<FrameEvent> events;
  /// Optional: where each frame stands, from the place the object stood when first shown (a
  /// run-up); frames without one stand there.
  std::vector<Vec3> offsets;
};

class SpriteAnimator : public Component {
 public:
  std::vector<SpriteAnimation> animations;
  /// Shown while no clip plays, and after a clip ends; empty: the last frame stays.
  std::string restingAnimation;

  /// Plays the clip from its first frame (restarting it if it is playing). An unknown name is
  /// logged and changes nothing.
  void Play(const std::string& name);
  bool Has(const std::string& name) const;
  /// The clip playing (or resting), and its frame.
  const std::string& current() const { return current_; }
  int frame() const { return frame_; }
  bool playing() const { return playing_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  const SpriteAnimation* Find(const std::string& name) const;
  void Enter(const SpriteAnimation& clip, int frame);
  void Show(const SpriteAnimation& clip, int frame);

  std::string current_;
  Vec3 origin_{0.0f};
  bool originKnown_ = false;
  int frame_ = 0;
  float clock_ = 0.0f;
  bool playing_ = false;
  unsigned generation_ = 0;  // counts Play calls, so a frame event that restarts a clip wins
};

}  // namespace engine
