#pragma once
#include <string>
#include <vector>

#include "platform/ui/AnimationCurve.h"

namespace engine {

/// The UI properties an animation clip can drive.
enum class AnimProperty {
  AnchoredPositionX,
  AnchoredPositionY,
  SizeDeltaX,
  SizeDeltaY,
  Scale,  ///< x and y together
  ScaleX,
  ScaleY,
  ColorR,
  ColorG,
  ColorB,
  ColorAlpha,  ///< the graphic's colour alpha
  GroupAlpha,  ///< a canvas group's alpha (fades a whole panel)
  FillAmount,  ///< an image's fill amount
  Active,      ///< the object's active flag: on while the curve is above 0.5
};

/// One curve of a clip: which object (a path of child names below the animator's object,
/// "" for the object itself, "Panel/Title" for a grandchild) and which of its properties.
struct ClipCurve {
  std::string path;
  AnimProperty property = AnimProperty::ColorAlpha;
  AnimationCurve curve;
};

/// A message sent by name to the animator's object when the clip reaches `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
};

/// A named animation: curves on UI properties and timed events. A clip marked `unscaledTime`
/// plays on real time, so it runs while the game is paused (fades, the pause screen, pop-ups).
class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name) : name(std::move(name)) {}

  std::string name;
  std::vector<ClipCurve> curves;
  std::vector<AnimationEvent> events;
  bool loop = false;
  bool unscaledTime = false;

  AnimationClip& Curve(std::string path, AnimProperty property, AnimationCurve curve);
  AnimationClip& Event(float time, std::string functionName);
  /// The clip ends at its last key or event, unless a length was set.
  AnimationClip& Length(float seconds);
  float length() const;

  /// Calls `fire(event)` for every event with a time in (from, to], or [from, to] when
  /// `includeFrom` is set (the first step after the clip starts), in time order.
  template <class F>
  void EventsIn(float from, float to, bool includeFrom, F&& fire) const {
    for (const AnimationEvent& e : SortedEvents()) {
      bool after = includeFrom ? e.time >= from : e.time > from;
      if (after && e.time <= to) fire(e);
    }
  }

 private:
  std::vector<AnimationEvent> SortedEvents() const;
  float length_ = -1.0f;
};

}  // namespace engine
