/*
 * Runs one clip at a time: Play selects it and shows its start, and OnLateUpdate turns frame time
 * into a Step. Step moves the clock, writes the curve values to the objects found by path, then
 * sends the events passed. Event handlers may call back into the animator, so a generation
 * counter, raised by Play and Stop, tells a step in progress that its remaining events are void.
 */
#include "platform/ui/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Takes one child name per slash: "Panel/Title" finds Panel, then Title below it. An empty path
// gives the root itself, and a name that is not found gives null, which makes Apply skip the
// curve.
SceneObject* FindPath(SceneObject& root, std::string_view path) {
  Transform* t = &root.transform();
  while (!path.empty() && t) {
    std::size_t slash = path.find('/');
    std::string name(path.substr(0, slash));
    t = t->Find(name);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return t ? &t->sceneObject() : nullptr;
}

void SetProperty(SceneObject& target, AnimProperty property, float v) {
  RectTransform* rt = target.GetComponent<RectTransform>();
  Graphic* graphic = target.GetComponent<Graphic>();
  Transform& t = target.transform();
  // Read first so that driving one axis keeps the others.
  Vec3 scale = t.localScale();
  switch (property) {
    case AnimProperty::AnchoredPositionX:
      if (rt) rt->anchoredPosition.x = v;
      break;
    case AnimProperty::AnchoredPositionY:
      if (rt) rt->anchoredPosition.y = v;
      break;
    case AnimProperty::SizeDeltaX:
      if (rt) rt->sizeDelta.x = v;
      break;
    case AnimProperty::SizeDeltaY:
      if (rt) rt->sizeDelta.y = v;
      break;
    case AnimProperty::Scale:
      t.SetLocalScale(Vec3(v, v, scale.z));
      break;
    case AnimProperty::ScaleX:
      t.SetLocalScale(Vec3(v, scale.y, scale.z));
      break;
    case AnimProperty::ScaleY:
      t.SetLocalScale(Vec3(scale.x, v, scale.z));
      break;
    case AnimProperty::ColorR:
      if (graphic) graphic->color.r = v;
      break;
    case AnimProperty::ColorG:
      if (graphic) graphic->color.g = v;
      break;
    case AnimProperty::ColorB:
      if (graphic) graphic->color.b = v;
      break;
    case AnimProperty::ColorAlpha:
      if (graphic) graphic->color.a = v;
      break;
    case AnimProperty::GroupAlpha:
      if (CanvasGroup* g = target.GetComponent<CanvasGroup>()) g->alpha = v;
      break;
    case AnimProperty::FillAmount:
      if (Image* image = target.GetComponent<Image>()) image->fillAmount = v;
      break;
    case AnimProperty::Active: {
      bool on = v > 0.5f;
      // Called only on a change, as the curve is applied on every step.
      if (target.activeSelf() != on) target.SetActive(on);
      break;
    }
  }
}

}  // namespace

AnimationClip& Animator::AddClip(AnimationClip clip) {
  // Replacing in place keeps the clip's index, so `current_` still points to the same slot.
  for (AnimationClip& existing : clips_)
    if (existing.name == clip.name) return existing = std::move(clip);
  // Growing the vector may move the clips, so references and pointers handed out earlier do not
  // outlast this.
  clips_.push_back(std::move(clip));
  return clips_.back();
}

const AnimationClip* Animator::GetClip(std::string_view name) const {
  for (const AnimationClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

float Animator::GetClipLength(std::string_view name) const {
  const AnimationClip* c = GetClip(name);
  return c ? c->length() : 0.0f;
}

void Animator::Play(std::string_view name) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != name) continue;
    ++generation_;
    current_ = i;
    hasCurrent_ = true;
    playing_ = true;
    // Lets the first Step include events at time 0; Play itself applies curves but fires nothing.
    firstStep_ = true;
    time_ = 0.0f;
    Apply(clips_[i], 0.0f);
    return;
  }
  Log::Warn(Str("Animator on '", sceneObject().name, "' has no clip '", name, "'"));
}

void Animator::Stop() {
  playing_ = false;
  // Also cancels events that a running FireEvents has yet to send.
  ++generation_;
}

bool Animator::IsPlaying(std::string_view name) const {
  return playing_ && hasCurrent_ && clips_[current_].name == name;
}

std::string Animator::currentClipName() const {
  return hasCurrent_ ? clips_[current_].name : std::string();
}

void Animator::Apply(const AnimationClip& clip, float t) {
  for (const ClipCurve& c : clip.curves)
    if (SceneObject* target = FindPath(sceneObject(), c.path))
      SetProperty(*target, c.property, c.curve.Evaluate(t));
}

// Returns false when a handler destroyed the animator or called Play or Stop; the caller must then
// leave the step without touching members.
bool Animator::FireEvents(std::size_t clipIndex, float from, float to, bool includeFrom) {
  // Names are copied out before any is sent, because a handler may change the clips being read.
  std::vector<std::string> due;
  clips_[clipIndex].EventsIn(from, to, includeFrom,
                             [&](const AnimationEvent& e) { due.push_back(e.functionName); });
  std::uint64_t generation = generation_;
  Ref<Animator> self(this);
  for (const std::string& message : due) {
    sceneObject().SendMessage(message);
    // A handler may play another clip, stop this one or destroy the object: the rest is void.
    if (!self || generation_ != generation) return false;
  }
  return true;
}

void Animator::Step(float seconds) {
  if (!playing_ || !hasCurrent_) return;
  std::size_t index = current_;
  const float length = clips_[index].length();
  // A clip of zero length cannot loop, since taking off its length would never bring `to` down.
  const bool loop = clips_[index].loop && length > 0.0f;
  float from = time_;
  bool includeFrom = firstStep_;
  firstStep_ = false;
  // A negative step, such as from a negative speed, counts as zero, so clips do not run backwards.
  float to = from + std::max(0.0f, seconds);
  if (loop) {
    // Each pass over the end fires the rest of that lap; a long frame may cover several laps.
    int laps = 0;
    // With length 1, time 0.75 and a step of 1.5, `to` is 2.25: the passes fire (0.75, 1] and [0,
    // 1], leaving 0.25. Landing exactly on the end does not wrap until the next step that moves
    // on.
    while (to > length && laps++ < 1000) {
      if (!FireEvents(index, from, length, includeFrom)) return;
      to -= length;
      from = 0.0f;
      // A new lap starts at 0, so events there fire again.
      includeFrom = true;
    }
    // The cap matters when the lap limit ended the loop with time left over.
    time_ = std::min(to, length);
    Apply(clips_[index], time_);
    FireEvents(index, from, time_, includeFrom);
    return;
  }
  if (to >= length) {
    to = length;
    // Cleared before the events go out, so a handler that calls Play for a follow-up clip is not
    // undone.
    playing_ = false;
  }
  time_ = to;
  Apply(clips_[index], time_);
  // Comes last: handlers see the applied values, and nothing is read from the animator after one
  // may have destroyed it.
  FireEvents(index, from, to, includeFrom);
}

void Animator::OnLateUpdate() {
  if (!playing_ || !hasCurrent_) return;
  bool unscaled = updateMode == AnimatorUpdateMode::UnscaledTime || clips_[current_].unscaledTime;
  Step((unscaled ? Time::unscaledDeltaTime : Time::deltaTime) * speed);
}

}  // namespace engine
