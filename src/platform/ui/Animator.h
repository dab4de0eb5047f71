#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

namespace engine {

enum class AnimatorUpdateMode {
  Normal,        ///< clips run on game time unless the clip itself is marked unscaled
  UnscaledTime,  ///< every clip runs on real time
};

/// Plays named clips on the UI below its object. Curves are applied each frame after the
/// updates; an event sends its message by name to the animator's object when the clip's time
/// passes it (messages are registered with Component::RegisterMessage). One clip plays at a time:
/// playing another one, or the same one again, starts it from the beginning.
class Animator : public Component {
 public:
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  /// Adds a clip, replacing one of the same name.
  AnimationClip& AddClip(AnimationClip clip);
  const AnimationClip* GetClip(std::string_view name) const;
  bool HasClip(std::string_view name) const { return GetClip(name) != nullptr; }
  /// Seconds the named clip lasts (0 for a clip it does not have).
  float GetClipLength(std::string_view name) const;

  /// Starts the named clip from its beginning and shows its first frame at once. An unknown
  /// name is logged and changes nothing.
  void Play(std::string_view name);
  /// Stops where it is; the properties keep their current values.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(std::string_view name) const;
  /// The clip last played ("" before any).
  std::string currentClipName() const;
  /// Seconds into the current clip.
  float time() const { return time_; }

  /// Advances the current clip by `seconds`: applies its curves, then fires the events passed.
  void Step(float seconds);
  void OnLateUpdate() override;

 private:
  void Apply(const AnimationClip& clip, float t);
  bool FireEvents(std::size_t clipIndex, float from, float to, bool includeFrom);
  std::vector<AnimationClip> clips_;
  std::size_t current_ = 0;
  bool hasCurrent_ = false;
  bool playing_ = false;
  bool firstStep_ = false;
  float time_ = 0.0f;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
